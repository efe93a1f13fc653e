#pragma once
// The two password checks in front of the functions that can damage the meter's
// calibration: the back door to the memory write panel, compared with the program's
// service access code, and the rescale access, compared with the meter's own password.
//
// The service access code is a secret: it is compared by its salted hash only, and
// neither the code nor an entry is kept, shown or logged. The dialogs that take the
// entries are views; a command hands this check a Prompt that shows one and reports
// how it closed.

#include <QString>
#include <QtGlobal>
#include <functional>

class OperatorDialogs;

namespace ServiceAccess {

enum class Result { Granted, Cancelled, Refused };

// Accepted entries: the back door takes exactly five characters that are the service
// access code (exact and case-sensitive, by the hash), the rescale exactly three
// whose leading number equals the meter's password ("007" and "7  " for 7).
bool BackDoorAccepts(const QString &entry, const QString &codeHash);
bool RescaleAccepts(const QString &entry, qint32 devicePassword);

// How a password dialog closed: granted by OK or Enter on an accepted entry,
// cancelled by Cancel; neither when it closed any other way (a wrong entry, the
// window frame).
struct DialogEnd
{
    bool granted = false;
    bool cancelled = false;
};
// Shows a password dialog that grants access when `accepts` takes its entry, and
// waits until it has closed.
using Prompt = std::function<DialogEnd(const std::function<bool(const QString &)> &accepts)>;

QString BackDoorRefusal();
QString RescaleRefusal();

// The BackDoor command's check and RescaleAccessCheck: the dialog, then the refusal
// message when it neither granted nor was cancelled.
Result BackDoorCheck(const Prompt &prompt, const QString &codeHash, OperatorDialogs &dialogs);
Result RescaleAccessCheck(const Prompt &prompt, qint32 devicePassword, OperatorDialogs &dialogs);

} // namespace ServiceAccess
