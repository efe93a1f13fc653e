/*
 * Decides whether a password entry opens a service function and tells the operator when it does
 * not. Each check hands its prompt a test for the entry, waits for the dialog to end and lets
 * Conclude turn that end into a Result. The test runs inside the dialog, so the entry itself does
 * not come back here.
 */
#include "calibration/ServiceAccess.h"

#include "program/ServiceAccessCode.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"

namespace ServiceAccess {

namespace {
constexpr int BackDoorLength = 5;
constexpr int RescaleLength = 3;

// Only an end that is neither cancelled nor granted brings up the refusal message.
Result Conclude(const DialogEnd &end, const QString &refusal, OperatorDialogs &dialogs)
{
    if (end.cancelled) return Result::Cancelled;
    if (end.granted) return Result::Granted;
    dialogs.Inform(refusal);
    return Result::Refused;
}
} // namespace

bool BackDoorAccepts(const QString &entry, const QString &codeHash)
{
    return entry.size() == BackDoorLength && ServiceAccessCode::Matches(entry, codeHash);
}

bool RescaleAccepts(const QString &entry, qint32 devicePassword)
{
    // The length counts as well as the number: for password 7, "007" passes but "7" and "07" do
    // not.
    return entry.size() == RescaleLength && NumberText::LeadingNumber(entry) == double(devicePassword);
}

QString BackDoorRefusal()
{
    return QStringLiteral("Password is not correct. Can not open\r Back Door! Try again");
}

QString RescaleRefusal()
{
    return QStringLiteral("Password is not correct. Can not open\r Access to Rescale! Try again.");
}

Result BackDoorCheck(const Prompt &prompt, const QString &codeHash, OperatorDialogs &dialogs)
{
    const DialogEnd end = prompt([&codeHash](const QString &entry) { return BackDoorAccepts(entry, codeHash); });
    return Conclude(end, BackDoorRefusal(), dialogs);
}

Result RescaleAccessCheck(const Prompt &prompt, qint32 devicePassword, OperatorDialogs &dialogs)
{
    const DialogEnd end = prompt([devicePassword](const QString &entry) { return RescaleAccepts(entry, devicePassword); });
    return Conclude(end, RescaleRefusal(), dialogs);
}

} // namespace ServiceAccess
