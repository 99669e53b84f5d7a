// The processor passcode: kept in the platform credential store (the Secret Service through QtKeychain) when
// one runs, otherwise for this session only. It never goes into the settings file; a clear-text "Passcode"
// that an older version left there is moved to the credential store and removed.
//
// The credential store answers asynchronously; the passcode is read once at construction and cached, so
// passcode() never waits. GUI thread only.
#pragma once

#include <QObject>
#include <QString>

class QSettings;

class PasscodeStore : public QObject
{
    Q_OBJECT

public:
    // The protocol's form of "no passcode".
    static const QString kNoPasscode;
    static const QString kKey; // "Passcode"
    static const QString kService; // the credential store's service name

    PasscodeStore(QSettings& settings, QObject* parent = nullptr);

    QString passcode() const { return m_passcode; }
    void setPasscode(const QString& passcode);
    // True while the value lives in the platform credential store; false for the session-only fallback.
    bool isPersistent() const { return m_persistent; }

    // Forces the session-only store for every instance made later (tests, or a platform without a store).
    static void setSessionOnly(bool sessionOnly);
    // A Secret Service is running or can be started on the session bus.
    static bool secretServiceAvailable();

signals:
    // The stored passcode arrived from the credential store.
    void loaded();

private:
    void read();
    void write(const QString& passcode, bool removeFromSettings);

    QSettings& m_settings;
    QString m_passcode;
    bool m_persistent = false;
    // A value set before the first read answered wins over that answer.
    bool m_setLocally = false;
    static bool s_sessionOnly;
};
