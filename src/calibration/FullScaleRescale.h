#pragma once
// The full-scale rescale without its widgets: the Rescale command (warning, the
// meter's password, the old values), and the panel's Rescale and Cancel. A rescale
// moves the meter's full-scale point to a new maximum flow and changes the factor in
// the same proportion; it writes first the factor and then the maximum flow, each
// verified by read-back, the maximum only after a confirmed factor.
//
// While the panel is open the main window's commands that could talk to the meter
// behind the rescale's back are locked (Shown). Every step that talks to the meter
// runs as the operator's turn in the conversation, so a Rescale or Cancel clicked
// while a poll or a write is under way waits for it instead of nesting inside it.

#include "calibration/ServiceAccess.h"
#include "device/DeviceParameterMap.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Conversation;
class DeviceSync;
class MemoryAccess;
class OperatorDialogs;
class StatusLine;
struct MeterCopy;

class FullScaleRescale : public QObject
{
    Q_OBJECT
public:
    FullScaleRescale(MeterCopy &meter, MemoryAccess &memory, Conversation &conversation,
                     OperatorDialogs &dialogs, StatusLine &status, ServiceAccess::Prompt prompt,
                     DeviceSync &sync, QObject *parent = nullptr);

    // The Rescale command, run in the operator's turn: the warning, a synchronisation
    // when the meter's configuration was never read, the password, then the panel.
    void Command();
    // cmdRescale and cmdCancelRescale; each waits for its turn with the meter.
    void Rescale();
    void Cancel();

    // What the panel shows.
    bool IsOpen() const { return open_; }
    QString MaxFlowOld() const { return maxFlowOld_; }           // lblMaxFlowOld
    QString ScaleFactorOld() const { return scaleFactorOld_; }   // lblScaleFactorOld
    QString MaxFlowNew() const { return maxFlowNew_; }           // txtMaxFlowNew
    std::optional<QString> NewFactor() const { return newFactor_; } // lblSFNew, when shown
    static constexpr int MaxFlowNewLength = 6;

    // The operator changed the text of txtMaxFlowNew.
    void EditMaxFlowNew(const QString &text) { maxFlowNew_ = text; }

    static QString Warning();

signals:
    // The panel opens (and the locked commands go off) or closes (and they come back).
    void Shown(bool open);
    // A text of the panel changed.
    void Changed();
    // The focus goes into txtMaxFlowNew.
    void FocusMaxFlowNew();
    // The meter confirmed a new factor or maximum flow: DeviceConfig has it.
    void ConfigChanged();

private:
    void rescale();
    void close();
    // The verified write of a 4-byte parameter; the data written when confirmed.
    std::optional<QString> write(Param param, qint32 value);
    bool portGone() const;
    // True when the old factor has been written back and confirmed.
    bool offerOldFactorBack(qint32 oldFactor, qint32 newFactor);
    QString maxFlowText(qint32 count) const;

    MeterCopy &meter_;
    MemoryAccess &memory_;
    Conversation &conversation_;
    OperatorDialogs &dialogs_;
    StatusLine &status_;
    ServiceAccess::Prompt prompt_;
    DeviceSync &sync_;

    bool open_ = false;
    QString maxFlowOld_;
    QString scaleFactorOld_;
    QString maxFlowNew_;
    std::optional<QString> newFactor_;
};
