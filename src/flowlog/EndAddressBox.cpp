/*
 * Guards the hexadecimal end address an operator types. The view asks TakeKey before a key goes in
 * and reports the resulting text to Changed; both judge the box by InRange. Load sets
 * pointerText_, the text that Changed and Enter fall back to, and TextShown tells the view of that
 * reset.
 */
#include "flowlog/EndAddressBox.h"

#include "common/NumberText.h"
#include "common/OperatorDialogs.h"

namespace {
const QString RangeMessage = QStringLiteral("The value of the parameter is out of\r permissible range [200h-7FFFh] Try again!");
constexpr int BoxLength = 4;

} // namespace

EndAddressBox::EndAddressBox(OperatorDialogs &dialogs, QObject *parent) : QObject(parent), dialogs_(dialogs) {}

bool EndAddressBox::InRange(const QString &text)
{
    const qint32 value = NumberText::HexValue(text);
    return value >= First && value <= Last;
}

int EndAddressBox::Value() const
{
    return NumberText::HexValue(text_);
}

void EndAddressBox::Load(qint32 dataLogPointer)
{
    // Set before the check, because a reset inside Changed already needs it.
    pointerText_ = NumberText::HexAddress(dataLogPointer);
    Changed(pointerText_);
}

bool EndAddressBox::TakeKey(Key key, QChar character)
{
    switch (key) {
    case Key::Backspace: return true;
    case Key::Character:
        if (!NumberText::IsUpperHexDigit(character)) break;
        // Judges the text before this key is added; the text with the key is checked by Changed.
        if (InRange(text_)) return true;
        dialogs_.Inform(RangeMessage);
        return false;
    case Key::Enter:
        if (text_.size() != BoxLength) break;
        // Enter only checks the box; it never starts a download.
        if (!InRange(text_)) {
            dialogs_.Inform(RangeMessage);
            resetToPointer();
        }
        return false;
    case Key::Other: break;
    }
    dialogs_.Beep();
    return false;
}

void EndAddressBox::Changed(const QString &text)
{
    text_ = text;
    if (InRange(text_)) return;
    dialogs_.Inform(RangeMessage);
    resetToPointer();
}

void EndAddressBox::resetToPointer()
{
    // The reset itself is not checked again: a pointer out of range stays in the box.
    text_ = pointerText_;
    emit TextShown(text_);
}
