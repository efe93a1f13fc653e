#pragma once
// The memory write panel without its widgets: raw bytes written anywhere in the
// meter's memory by a service user behind the back door. Three boxes (byte count,
// start address, data) take hexadecimal digits only, lower case taken as upper case;
// Write checks them in order and writes through the verified write, as the
// operator's turn in the conversation with the meter. Read shows what the count of
// bytes at the address holds, to look before and after a write.

#include "calibration/ServiceAccess.h"

#include <QObject>
#include <QString>
#include <optional>

class Conversation;
class MemoryAccess;
class OperatorDialogs;

class MemoryWrite : public QObject
{
    Q_OBJECT
public:
    enum class Box { NumByte, SAddress, WData, WriteButton };

    // The highest address of the meter's memory a write may reach.
    static constexpr int LastAddress = 0x7FFF;

    // `codeHash` is the stored form of the service access code; `prompt` shows the
    // back-door dialog.
    MemoryWrite(MemoryAccess &memory, Conversation &conversation, OperatorDialogs &dialogs,
                ServiceAccess::Prompt prompt, const QString &codeHash, QObject *parent = nullptr);

    // The boxes' key filter: "0" to "9" and "A" to "F" (Backspace and Enter are the
    // view's). Everything else is refused with a beep.
    static bool TakesCharacter(QChar character);
    // Text typed or pasted into a box as the box takes it: "a" to "f" as "A" to "F",
    // the rest as it is (for the filter to judge).
    static QString AsTyped(const QString &text);
    // The boxes' lengths: count 2, address 4, data unlimited (0).
    static int MaxLength(Box box);
    // Enter in a box: where the focus goes when the box is complete, nothing (a beep)
    // when it is not.
    static std::optional<Box> NextOnEnter(Box box, const QString &text);

    // The checks of Write, in order: the first that fails, with its message.
    struct Refusal
    {
        Box box;
        QString message;
    };
    static std::optional<Refusal> Check(const QString &count, const QString &address, const QString &data);
    // The checks of Read: the count and the address as Write checks them.
    static std::optional<Refusal> CheckPlace(const QString &count, const QString &address);

    // The BackDoor command: the panel hides, the back-door dialog asks for the service
    // access code, and the panel shows again only when it was given.
    void BackDoor();
    // The panel's Cancel: the boxes are emptied, the panel hides and a new service
    // access is needed to show it again.
    void Cancel();
    bool Granted() const { return granted_; }

    // The Write button: the checks, then the verified write in the operator's turn.
    void Write(const QString &count, const QString &address, const QString &data);
    // The Read button: the count and address checked, then the bytes read in the
    // operator's turn and shown by Read.
    void Read(const QString &count, const QString &address);

signals:
    // The focus goes into this box (a refused check, or the next write after a
    // confirmed one).
    void Focus(MemoryWrite::Box box);
    // A write was confirmed: the three boxes are emptied.
    void Cleared();
    void Shown(bool visible);
    // What a read found: the bytes, two digits a byte in ascending address order.
    void ReadDone(const QString &data);

private:
    void read(const QString &count, const QString &address);
    void write(const QString &count, const QString &address, const QString &data);

    MemoryAccess &memory_;
    Conversation &conversation_;
    OperatorDialogs &dialogs_;
    ServiceAccess::Prompt prompt_;
    const QString &codeHash_;
    bool granted_ = false;
};
