#pragma once
// The Device Properties dialog without its widgets: what each box, list, option group
// and the totalizer frame show, and what happens when the operator commits. Every
// commit takes the field's address, byte count, range and range text from the
// DeviceParameterMap, writes through the verified write, and counts only when the
// meter confirms it: then the configuration copy and ConfirmedValues take the new
// value; otherwise the dialog shows the confirmed value again. Each outcome is told
// in a line of its own (which parameter, and whether the meter confirmed it); a value
// refused by its range stays in its box, marked, until the box is changed, and OK
// does not close over it.
//
// The view mirrors the form: it passes the operator's edits in (Edit, Enter,
// SelectIndex, SelectOption, Ok, ResetTotalizer) and shows what the signals say.
// A verified write waits for the meter with events running; while it does, every
// operator action is ignored, so no second write starts inside the first.

#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class ConfirmedValues;
class MemoryAccess;
class OperatorDialogs;
struct MeterCopy;

class DeviceProperties : public QObject
{
    Q_OBJECT
public:
    using OutputFlag = DeviceEncoding::OutputFlag;
    // Reads the meter's display reading for the totalizer reset.
    using DisplayReader = std::function<QString()>;

    DeviceProperties(MeterCopy &meter, ConfirmedValues &confirmed, MemoryAccess &memory, OperatorDialogs &dialogs,
                     DisplayReader readDisplay, QObject *parent = nullptr);

    // The text boxes in page order, which is also the order OK commits them in.
    static const QList<Param> &TextFields();
    // The unit and time-base lists.
    static const QList<Param> &ListFields();

    // Fills every field from the configuration copy and records it all in
    // ConfirmedValues. Sends nothing to the meter.
    void ShowValues();

    // What the form shows.
    QString Text(Param id) const { return text_[static_cast<int>(id)]; }
    int Index(Param id) const { return index_[static_cast<int>(id)]; }
    bool Option(OutputFlag flag) const { return option_[slot(flag)]; }
    QString Total() const { return total_; }
    QString TotalCaption() const { return totalCaption_; }
    // The box's length limit as set at the opening (Maximum Flow: 9 in TenthsMode).
    // The characters it holds: its designed length, or the length of the value
    // the meter held at the opening when that is longer (a Time Out of 200 in a box
    // of two), so that the box always shows the whole value.
    int MaxLength(Param id) const;
    // The dialog control of a text field as it was at the opening.
    const DialogField &Field(Param id) const;

    // Whether the box takes this typed character. The Maximum Flow box's mode is that
    // of the configuration copy now; the Data Log Pointer box beeps at what it drops.
    bool TakeKey(Param id, QChar character);

    // The operator's actions; each is ignored while a write is under way.
    void Edit(Param id, const QString &text); // the box's text changed (typed, pasted)
    void Enter(Param id);                     // Enter in the box
    void SelectIndex(Param id, int index);    // a list entry chosen
    void SelectOption(OutputFlag flag, bool set); // an option chosen
    // Commits every pending box in order; true when the dialog is to close: false
    // while a write is under way, or when a box holds a refused value (it stays
    // marked, and the dialog open for it to be mended or the dialog cancelled).
    bool Ok();
    void ResetTotalizer();

    // A write to the meter is under way.
    bool Busy() const { return busy_; }
    // The box holds a value that was refused; it stays marked until it is changed.
    bool Marked(Param id) const { return marked_[static_cast<int>(id)]; }
    // The first marked box in page order, if any.
    std::optional<Param> FirstMarked() const;

signals:
    // The program changed what a control shows (the views update their widgets).
    void TextShown(Param id, const QString &text);
    void IndexShown(Param id, int index);
    void OptionShown(DeviceEncoding::OutputFlag flag, bool set);
    void TotalShown(const QString &total, const QString &caption);
    // The named field is being written (or the display read) and the dialog waits
    // for the meter; an empty name: that exchange has ended.
    void Writing(const QString &field);
    // An operator action that talks to the meter has begun / ended.
    void BusyChanged(bool busy);
    // A box's refused value is marked, or the mark ends.
    void MarkShown(Param id, bool marked);
    // The outcome of the last commit: "Time Out written; the meter confirmed it."
    void ResultShown(const QString &line);

private:
    class BusyScope;
    static int slot(OutputFlag flag) { return flag == OutputFlag::PulseFromMInterval ? 0 : 1; }

    void announce(const QString &field);
    bool write(Param id, const QString &data, const QString &field);
    void showText(Param id, const QString &text);
    void restore(Param id);
    void refuse(const QString &rangeText);
    void refuse(Param id, const QString &rangeText);
    void setMark(Param id, bool marked);
    void confirmedWrite(const QString &field);
    void failedWrite(const QString &field);
    bool pending(Param id) const;
    // The box's field in the mode given, as long as the box is.
    DialogField boxField(Param id, bool tenths) const;
    void commitNumber(Param id);
    void commitPointer(bool fromOk);
    void commitUserUnit();
    QString what(Param id) const;

    MeterCopy &meter_;
    ConfirmedValues &confirmed_;
    MemoryAccess &memory_;
    OperatorDialogs &dialogs_;
    DisplayReader readDisplay_;

    std::array<QString, ParamCount> text_;
    std::array<int, ParamCount> boxLength_{};
    std::array<int, ParamCount> index_{};
    std::array<bool, 2> option_{};
    std::array<bool, ParamCount> marked_{};
    QString total_;
    QString totalCaption_ = QStringLiteral("%FS");
    bool tenthsAtOpening_ = false;
    bool busy_ = false;
    bool announced_ = false;
};
