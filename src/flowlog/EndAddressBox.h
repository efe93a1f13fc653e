#pragma once
// The download dialog's end-address box: four hexadecimal digits from 0200 to 7FFF.
// Keys other than 0-9, A-F, Backspace and Enter (at four characters) are dropped
// with a beep; a key typed while the box holds an address out of range, and every
// change that leaves it out of range, shows the range message and puts the data log
// pointer back (Enter too). The view passes keys and changes in and shows Text().

#include <QObject>
#include <QString>

class OperatorDialogs;

class EndAddressBox : public QObject
{
    Q_OBJECT
public:
    static constexpr int First = 0x0200;
    static constexpr int Last = 0x7FFF;

    EndAddressBox(OperatorDialogs &dialogs, QObject *parent = nullptr);

    // The dialog's load: the box shows the data log pointer, checked as any change.
    void Load(qint32 dataLogPointer);

    enum class Key { Character, Backspace, Enter, Other };
    // Whether a typed key goes into the box (`character` for Key::Character).
    bool TakeKey(Key key, QChar character = {});
    // The box's text has changed, however (typed, pasted, cut).
    void Changed(const QString &text);

    QString Text() const { return text_; }
    // The address the box holds, read as hexadecimal.
    int Value() const;
    static bool InRange(const QString &text);

signals:
    // The program has put a text into the box (the reset to the pointer).
    void TextShown(const QString &text);

private:
    void resetToPointer();

    OperatorDialogs &dialogs_;
    QString pointerText_;
    QString text_;
};
