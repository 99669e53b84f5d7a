// Input rules and messages of the login dialogs, built once when the program starts and shared by every
// dialog instance.
#pragma once

#include <QRegExp>
#include <QString>

class DialogInputRules
{
public:
    // ASCII letters and digits, at most 16: the user-type passwords.
    static const QRegExp& password();
    // Digits, at most 4: the processor passcode.
    static const QRegExp& passcode();
    static const QString& incorrectPassword();
    static const QString& incorrectPasscode();
    static const QString& failedToConnect();
};
