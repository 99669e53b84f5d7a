/*
 * Keeps the passcode in memory and mirrors it into QtKeychain while a Secret Service is reachable;
 * otherwise the value lasts only as long as the object. The constructor either moves a passcode
 * found in the settings into the store, or starts one asynchronous read whose answer emits
 * loaded(). A failed write, or a read failing with anything but a missing entry, turns
 * m_persistent off for good, and m_setLocally keeps a late read from overwriting a value set
 * meanwhile.
 */
#include "PasscodeStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSettings>
#include <qt5keychain/keychain.h>

const QString PasscodeStore::kNoPasscode = QStringLiteral("    ");
const QString PasscodeStore::kKey = QStringLiteral("Passcode");
const QString PasscodeStore::kService = QStringLiteral("Vesk Editor");
bool PasscodeStore::s_sessionOnly = false;

namespace {
const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
}

PasscodeStore::PasscodeStore(QSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_passcode(kNoPasscode)
{
    // s_sessionOnly is read only here, so setSessionOnly affects objects made afterwards, not
    // existing ones.
    m_persistent = !s_sessionOnly && secretServiceAvailable();
    if (m_settings.contains(kKey)) {
        // Left in the clear by an older version: still the stored passcode, but it moves out of the file.
        m_passcode = m_settings.value(kKey).toString();
        m_setLocally = true;
        // No read follows, so loaded() is not emitted and the value from the settings stands.
        write(m_passcode, true);
        return;
    }
    if (m_persistent) {
        // Without a store the passcode stays kNoPasscode and loaded() never fires.
        read();
    }
}

void PasscodeStore::setSessionOnly(bool sessionOnly)
{
    s_sessionOnly = sessionOnly;
}

bool PasscodeStore::secretServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return false;
    }
    QDBusConnectionInterface* dbus = bus.interface();
    // A synchronous D-Bus call; a failed reply reads as false.
    if (dbus->isServiceRegistered(kSecretService).value()) {
        return true;
    }
    // A service the bus can start on demand also counts.
    const QDBusReply<QStringList> activatable = dbus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kSecretService);
}

void PasscodeStore::setPasscode(const QString& passcode)
{
    m_passcode = passcode;
    m_setLocally = true;
    write(passcode, false);
}

void PasscodeStore::read()
{
    auto* job = new QKeychain::ReadPasswordJob(kService, this);
    // The job frees itself after finished, so the captured pointer is used only inside the
    // handler.
    job->setAutoDelete(true);
    // With no insecure fallback, a missing store fails the job instead of writing the secret to a
    // plain file.
    job->setInsecureFallback(false);
    job->setKey(kKey);
    connect(job, &QKeychain::Job::finished, this, [this, job] {
        if (job->error() == QKeychain::NoError) {
            if (!m_setLocally) {
                m_passcode = job->textData();
            }
        } else if (job->error() != QKeychain::EntryNotFound) {
            // The store refused or is gone: keep what we have for this session.
            m_persistent = false;
        }
        // Emitted on success, on a missing entry and on error alike.
        emit loaded();
    });
    job->start();
}

void PasscodeStore::write(const QString& passcode, bool removeFromSettings)
{
    if (!m_persistent) {
        if (removeFromSettings) {
            m_settings.remove(kKey);
            m_settings.sync();
        }
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(kService, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kKey);
    job->setTextData(passcode);
    connect(job, &QKeychain::Job::finished, this, [this, job, removeFromSettings] {
        if (job->error() != QKeychain::NoError) {
            // Later writes skip the store; the in-memory value stays.
            m_persistent = false;
        }
        // The clear-text copy goes either way: the value now lives in the store or in this session.
        if (removeFromSettings) {
            m_settings.remove(kKey);
            m_settings.sync();
        }
    });
    job->start();
}
