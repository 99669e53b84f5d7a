/*
 * Holds the validators and messages as file-scope constants and hands out references to them, so
 * every caller shares the same objects.
 */
#include "DialogInputRules.h"

namespace {

// Namespace-scope objects: constructed before main, like the value tables.
const QRegExp g_password(QStringLiteral("^[A-Za-z0-9]{0,16}$"), Qt::CaseSensitive, QRegExp::RegExp);
// Anchored, so over-long input fails; for example, "12345" has five digits and is rejected.
const QRegExp g_passcode(QStringLiteral("^[0-9]{0,4}$"), Qt::CaseSensitive, QRegExp::RegExp);
const QString g_incorrectPassword = QStringLiteral("Incorrect password");
const QString g_incorrectPasscode = QStringLiteral("Incorrect passcode");
const QString g_failedToConnect = QStringLiteral("Failed to connect to Vesk.");

} // namespace

const QRegExp& DialogInputRules::password()
{
    return g_password;
}
const QRegExp& DialogInputRules::passcode()
{
    return g_passcode;
}
const QString& DialogInputRules::incorrectPassword()
{
    return g_incorrectPassword;
}
const QString& DialogInputRules::incorrectPasscode()
{
    return g_incorrectPasscode;
}
const QString& DialogInputRules::failedToConnect()
{
    return g_failedToConnect;
}
