/*
 * Keeps the texts, list indexes and option states a dialog shows and turns each operator commit
 * into a checked write to the meter. ShowValues must run first: it fills the shown state and the
 * confirmed entries from the configuration copy, and later commits compare the two to tell whether
 * there is anything to send. An edit only changes the shown state; Enter, Ok, a list choice or an
 * option choice then checks the value, encodes it and passes it to write. A confirmed write
 * updates both the confirmed entry and the configuration copy, while a failed one puts the
 * confirmed value back on show. The busy_ flag spans each such action, and signals carry every
 * change to the view.
 */
#include "properties/DeviceProperties.h"

#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/MeterCopy.h"
#include "device/DialogValues.h"
#include "device/Units.h"
#include "device/ConfirmedValues.h"
#include "properties/EntryRules.h"
#include "properties/TotalizerReset.h"
#include "link/MemoryAccess.h"

// Marks the dialog busy for one operator action. The view hears of it only once a
// meter exchange begins (announce), and hears when the action has ended.
class DeviceProperties::BusyScope
{
public:
    // Scopes must not nest, because the destructor clears busy_ whatever it was before. Each
    // action therefore tests busy_ and returns before it creates one.
    explicit BusyScope(DeviceProperties &owner) : owner_(owner) { owner_.busy_ = true; }
    ~BusyScope()
    {
        // Cleared before the signal goes out, so a slot that reacts to BusyChanged(false) already
        // finds Busy() false and can start another action.
        owner_.busy_ = false;
        // An action that ended before any exchange, such as a value refused by its range, never
        // announced itself and so sends no closing signal either.
        if (owner_.announced_) {
            owner_.announced_ = false;
            emit owner_.BusyChanged(false);
        }
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    DeviceProperties &owner_;
};

DeviceProperties::DeviceProperties(MeterCopy &meter, ConfirmedValues &confirmed, MemoryAccess &memory,
                                   OperatorDialogs &dialogs, DisplayReader readDisplay, QObject *parent)
    : QObject(parent), meter_(meter), confirmed_(confirmed), memory_(memory), dialogs_(dialogs),
      readDisplay_(std::move(readDisplay))
{
}

const QList<Param> &DeviceProperties::TextFields()
{
    return DeviceParameterMap::DialogBoxes();
}

const QList<Param> &DeviceProperties::ListFields()
{
    return DeviceParameterMap::DialogLists();
}

// Uses the mode recorded by ShowValues, so the answer stays the same while the dialog is open even
// if a commit changes the mode. The lookup is dereferenced unchecked: id must be one the map has a
// dialog entry for.
const DialogField &DeviceProperties::Field(Param id) const
{
    return *DeviceParameterMap::Dialog(id, tenthsAtOpening_);
}

int DeviceProperties::MaxLength(Param id) const
{
    return std::max(Field(id).maxLength, boxLength_[static_cast<int>(id)]);
}

// Works on a copy, since the map's entry is const and shared. Unlike Field it takes the mode from
// the caller, and it widens the length as MaxLength does, so checks made with it use the limit the
// box really has.
DialogField DeviceProperties::boxField(Param id, bool tenths) const
{
    DialogField field = *DeviceParameterMap::Dialog(id, tenths);
    field.maxLength = std::max(field.maxLength, boxLength_[static_cast<int>(id)]);
    return field;
}

void DeviceProperties::ShowValues()
{
    const DeviceConfig &config = meter_.Device;
    // Recorded before anything is shown, because Field and MaxLength depend on it and a slot may
    // call them during the signals below.
    tenthsAtOpening_ = TenthsMode(config);

    // The confirmed entries first: showing them is then no change to commit.
    for (Param id : ListFields()) {
        const int code = DeviceParameterMap::Value(config, id);
        // A view that answers IndexShown by calling SelectIndex finds the index equal to the
        // confirmed one, and that call returns without writing.
        confirmed_.SetIndex(id, code);
        index_[static_cast<int>(id)] = code;
        emit IndexShown(id, code);
    }

    for (Param id : TextFields()) {
        const QString text = DialogValues::Shown(config, id);
        confirmed_.SetText(id, text);
        // The length is stored before the text is shown, so a slot that asks for MaxLength already
        // gets room for the whole value.
        boxLength_[static_cast<int>(id)] = static_cast<int>(text.size());
        showText(id, text);
    }

    for (const OutputFlagOption &group : DeviceParameterMap::OutputFlagOptions()) {
        const auto flag = static_cast<OutputFlag>(group.bit);
        const bool set = DeviceEncoding::HasFlag(config.OutputFlags, flag);
        confirmed_.SetOption(flag, set);
        option_[slot(flag)] = set;
        emit OptionShown(flag, set);
    }

    // A multiplier code the caption table does not know leaves the designed caption.
    if (const auto caption = Units::TotalizerCaption(config.TotalMultiplierCode, meter_.EngUnitName))
        totalCaption_ = *caption;
    total_ = config.TotalText;
    emit TotalShown(total_, totalCaption_);
}

bool DeviceProperties::TakeKey(Param id, QChar character)
{
    const DialogField *field = DeviceParameterMap::Dialog(id, TenthsMode(meter_.Device));
    if (!field) return false;
    switch (EntryRules::FilterKey(field->entry, character)) {
    case EntryRules::Key::Insert: return true;
    case EntryRules::Key::Discard: return false;
    case EntryRules::Key::DiscardWithBeep: dialogs_.Beep(); return false;
    }
    return false;
}

void DeviceProperties::showText(Param id, const QString &text)
{
    text_[static_cast<int>(id)] = text;
    emit TextShown(id, text);
}

void DeviceProperties::restore(Param id)
{
    showText(id, confirmed_.Text(id));
}

void DeviceProperties::refuse(const QString &rangeText)
{
    dialogs_.Inform(EntryRules::RangeMessage(rangeText));
}

// Marks the box and reports the result before the message is raised. The text itself is left
// alone, so the operator can correct it; contrast restore, which is for writes the meter did not
// confirm.
void DeviceProperties::refuse(Param id, const QString &rangeText)
{
    setMark(id, true);
    emit ResultShown(what(id) + QStringLiteral(" not written: the value is outside its range."));
    refuse(rangeText);
}

void DeviceProperties::setMark(Param id, bool marked)
{
    if (marked_[static_cast<int>(id)] == marked) return;
    marked_[static_cast<int>(id)] = marked;
    emit MarkShown(id, marked);
}

std::optional<Param> DeviceProperties::FirstMarked() const
{
    for (Param id : TextFields())
        if (Marked(id)) return id;
    return std::nullopt;
}

void DeviceProperties::confirmedWrite(const QString &field)
{
    emit ResultShown(field + QStringLiteral(" written; the meter confirmed it."));
}

void DeviceProperties::failedWrite(const QString &field)
{
    emit ResultShown(field + QStringLiteral(" not written: the meter did not confirm it."));
}

// Makes a name for messages out of the control's caption, or its frame title when it has none. A
// caption "&Time Out:" would give "Time Out".
QString DeviceProperties::what(Param id) const
{
    const DialogField &field = Field(id);
    QString name = field.caption.isEmpty() ? QString(field.frame) : QString(field.caption);
    name.remove(u'&');
    name.remove(u':');
    return name.simplified();
}

// BusyChanged(true) goes out once per action, however many writes follow; BusyScope sends the
// matching false. Writing goes out for every exchange.
void DeviceProperties::announce(const QString &field)
{
    if (!announced_) {
        announced_ = true;
        emit BusyChanged(true);
    }
    emit Writing(field);
}

bool DeviceProperties::write(Param id, const QString &data, const QString &field)
{
    announce(field);
    const ParameterInfo &info = DeviceParameterMap::Info(id);
    // Confirmation means that the returned text equals the sent text exactly, so data must already
    // be in the form WriteRamData gives back.
    const bool confirmed = memory_.WriteRamData(info.CountText(), info.AddressText(), data) == data;
    emit Writing(QString());
    return confirmed;
}

void DeviceProperties::Edit(Param id, const QString &text)
{
    if (busy_) {
        // Typed while the meter is being written: the box keeps what it showed.
        emit TextShown(id, Text(id));
        return;
    }
    // Nothing is checked or sent here. The mark belongs to the refused text, so it ends as soon as
    // that text changes.
    text_[static_cast<int>(id)] = text;
    setMark(id, false);
}

void DeviceProperties::Enter(Param id)
{
    if (busy_) return;
    BusyScope scope(*this);
    // These two are sent as characters rather than as an encoded integer, so they need their own
    // commit. An id that is not a text box does nothing.
    if (id == Param::DataLogPointer) commitPointer(false);
    else if (id == Param::UserEUString) commitUserUnit();
    else if (TextFields().contains(id)) commitNumber(id);
}

// Checks run from cheapest to final: unchanged text, form, range, equal value, storage width. Only
// then is the meter written, and the confirmed entry and configuration copy change only after the
// write has succeeded.
void DeviceProperties::commitNumber(Param id)
{
    // The mode is the configuration copy's now: a new AF Correction counts at once.
    const bool tenths = TenthsMode(meter_.Device);
    const DialogField field = boxField(id, tenths);
    const ParameterInfo &info = DeviceParameterMap::Info(id);
    const QString text = Text(id);

    // A box the operator has not changed holds what the meter holds: nothing to
    // commit, nothing to check (its value may stand outside what may be typed).
    if (text == confirmed_.Text(id)) return;
    if (!EntryRules::WellFormed(text, field)) return refuse(id, field.rangeText);
    const double value = EntryRules::TextValue(text, field.entry);
    double otherBox = 0;
    // Some limits depend on another box. Its text is taken as now shown, not as confirmed, so an
    // edit there that is not yet committed counts.
    if (field.range->lessThan) {
        const Param other = *field.range->lessThan;
        otherBox = EntryRules::TextValue(Text(other), DeviceParameterMap::Dialog(other, tenths)->entry);
    }
    if (!field.range->Accepts(value, otherBox)) return refuse(id, field.rangeText);
    if (value == EntryRules::TextValue(confirmed_.Text(id), field.entry)) return; // the meter holds it

    // Decimal entries travel as whole tenths: 12.34 gives 123, which is also what the
    // configuration copy receives further down.
    const qint64 stored = field.entry == EntryKind::DecimalNumber ? EntryRules::TenthsOf(text)
                                                                   : static_cast<qint64>(value);
    // The value must fit the bytes the parameter has: with 2 bytes the limit is 65536, so 65535
    // passes and 65536 is refused.
    if (stored >= (qint64(1) << (8 * info.bytes))) return refuse(id, field.rangeText);
    const QString data = DeviceEncoding::EncodeInteger(stored, info.bytes);

    if (!write(id, data, what(id))) {
        failedWrite(what(id));
        return restore(id);
    }
    if (const std::optional<Param> copy = DeviceParameterMap::CopyWrittenAfter(id)) {
        // The measurement interval counts only with its copy; the data log
        // interval's copy is written without looking at the result.
        const bool copied = write(*copy, data, what(id));
        if (!copied && id != Param::LogInterval) {
            failedWrite(what(id));
            return restore(id);
        }
    }
    // A decimal entry is stored in tenths: the box shows what the meter now holds
    // (12.34 becomes 12.3), not more digits than it kept.
    const QString shown = field.entry == EntryKind::DecimalNumber ? Units::FormatFlowValue(stored / 10.0) : text;
    confirmed_.SetText(id, shown);
    if (shown != text) showText(id, shown);
    DeviceParameterMap::SetValue(meter_.Device, id, static_cast<qint32>(stored));
    confirmedWrite(what(id));
}

// The text is sent just as typed, so its length must match the field exactly and leading zeros
// matter.
void DeviceProperties::commitPointer(bool fromOk)
{
    const Param id = Param::DataLogPointer;
    const DialogField &field = Field(id);
    const QString text = Text(id);
    if (text.size() != field.maxLength) {
        // Enter in a box still being typed only beeps; OK says why the edit is not
        // written before the dialog closes.
        if (fromOk) refuse(id, field.rangeText);
        else dialogs_.Beep();
        return;
    }
    if (!EntryRules::WellFormed(text, field)) return refuse(id, field.rangeText);
    const double value = EntryRules::TextValue(text, field.entry);
    if (!field.range->Accepts(value)) return refuse(id, field.rangeText);
    if (value == EntryRules::TextValue(confirmed_.Text(id), field.entry)) return;

    if (!write(id, text, what(id))) {
        failedWrite(what(id));
        return restore(id);
    }
    confirmed_.SetText(id, text);
    DeviceParameterMap::SetValue(meter_.Device, id, static_cast<qint32>(value));
    confirmedWrite(what(id));
}

void DeviceProperties::commitUserUnit()
{
    const Param id = Param::UserEUString;
    const DialogField &field = Field(id);
    const QString text = Text(id);
    // An incomplete or unchanged text returns with no message and no mark.
    if (text.size() < field.maxLength || text == confirmed_.Text(id)) return;
    // A character the meter cannot hold in one byte (pasted) is not sent.
    if (!EntryRules::WellFormed(text, field)) {
        dialogs_.Beep();
        return;
    }
    const QString data = DeviceEncoding::EncodeCharacters(text, DeviceParameterMap::Info(id).bytes);
    if (!write(id, data, what(id))) {
        failedWrite(what(id));
        return restore(id);
    }
    confirmed_.SetText(id, text);
    // Set directly because this field is text, whereas SetValue takes a number.
    meter_.Device.UserEUString = text;
    confirmedWrite(what(id));
}

void DeviceProperties::SelectIndex(Param id, int index)
{
    if (busy_) {
        emit IndexShown(id, Index(id));
        return;
    }
    if (!ListFields().contains(id)) return;
    // The choice is stored before the comparison, so going back to the confirmed entry leaves the
    // shown state right and sends nothing.
    index_[static_cast<int>(id)] = index;
    if (index == confirmed_.Index(id)) return;

    BusyScope scope(*this);
    const DialogField &field = Field(id);
    // A list does not keep a refused choice the way a box does: refusal and failed write both
    // return it to the confirmed entry, without a mark.
    auto showConfirmed = [&] {
        index_[static_cast<int>(id)] = confirmed_.Index(id);
        emit IndexShown(id, confirmed_.Index(id));
    };
    if (!field.range->Accepts(index)) {
        refuse(field.rangeText);
        return showConfirmed();
    }
    if (!write(id, DeviceEncoding::EncodeInteger(index, DeviceParameterMap::Info(id).bytes), what(id))) {
        failedWrite(what(id));
        return showConfirmed();
    }
    confirmed_.SetIndex(id, index);
    DeviceParameterMap::SetValue(meter_.Device, id, index);
    confirmedWrite(what(id));
}

void DeviceProperties::SelectOption(OutputFlag flag, bool set)
{
    if (busy_) {
        emit OptionShown(flag, Option(flag));
        return;
    }
    option_[slot(flag)] = set;
    if (set == confirmed_.Option(flag)) return;

    BusyScope scope(*this);
    // The frame title names the option in the signals. It has to be found in the map, because an
    // empty name passed to Writing means that the exchange has ended.
    QString groupName;
    for (const OutputFlagOption &group : DeviceParameterMap::OutputFlagOptions())
        if (group.bit == static_cast<int>(flag)) groupName = group.frame;
    // The flags share one word, so the whole word is sent, built from the configuration copy with
    // just this bit changed.
    const QString data = EntryRules::FlagsWithBit(meter_.Device.OutputFlags, static_cast<int>(flag), set);
    // The copy is written only if the first write was confirmed; both must succeed for the option
    // to count.
    const bool confirmed = write(Param::OutputFlags, data, groupName) && write(Param::OutputFlagsCopy, data, groupName);
    if (!confirmed) {
        failedWrite(groupName);
        option_[slot(flag)] = confirmed_.Option(flag);
        emit OptionShown(flag, confirmed_.Option(flag));
        return;
    }
    confirmed_.SetOption(flag, set);
    // Read back from the text that was sent, so the next option change starts from the word the
    // meter confirmed.
    meter_.Device.OutputFlags = static_cast<qint16>(NumberText::HexValue(data));
    confirmedWrite(groupName);
}

// Compares by text first and then by value: if "010" is well formed in a box confirmed as "10", it
// is not pending.
bool DeviceProperties::pending(Param id) const
{
    if (Text(id) == confirmed_.Text(id)) return false; // untouched, whatever the mode now
    const DialogField field = boxField(id, TenthsMode(meter_.Device));
    // Text the box cannot commit is pending too: OK then says why it is not written.
    return !EntryRules::WellFormed(Text(id), field)
        || EntryRules::TextValue(Text(id), field.entry) != EntryRules::TextValue(confirmed_.Text(id), field.entry);
}

bool DeviceProperties::Ok()
{
    if (busy_) return false;
    BusyScope scope(*this);
    // A refused box does not stop the loop, so later boxes are still committed. Order matters,
    // since a commit updates the configuration copy from which later boxes take their mode.
    for (Param id : TextFields()) {
        if (id == Param::DataLogPointer) {
            // One zero is put in front of a short entry. With a length of 4, "123" becomes "0123"
            // and can be committed; "12" becomes "012", is still short, and is refused and marked.
            if (Text(id).size() < Field(id).maxLength) showText(id, u'0' + Text(id));
            if (Text(id) != confirmed_.Text(id)) commitPointer(true);
        } else if (id == Param::UserEUString) {
            if (Text(id) != confirmed_.Text(id)) commitUserUnit();
        } else if (pending(id)) {
            commitNumber(id);
        }
    }
    // A refused value is never dropped by closing: the dialog stays with it marked.
    return !FirstMarked();
}

void DeviceProperties::ResetTotalizer()
{
    if (busy_) return;
    BusyScope scope(*this);
    // The callback translates the reset's progress into the dialog's signals: a name announces an
    // exchange, and an empty one ends it without marking the dialog busy.
    TotalizerReset reset(meter_, memory_, dialogs_, readDisplay_, [this](const QString &exchange) {
        if (exchange.isEmpty()) emit Writing(QString());
        else announce(exchange);
    });
    if (reset.Run() != TotalizerReset::Outcome::Reset) return;
    total_ = meter_.Device.TotalText;
    // A multiplier code with no known caption keeps the caption already on show.
    totalCaption_ = Units::TotalizerCaption(meter_.Device.TotalMultiplierCode, meter_.EngUnitName).value_or(totalCaption_);
    emit TotalShown(total_, totalCaption_);
}
