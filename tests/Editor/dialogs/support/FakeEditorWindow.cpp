/*
 * Records the dialogs' calls in public counters and flags, and keeps password hashes made by
 * createPasswordHash, so a password check compares the hash of the input with the stored hash.
 */
#include "FakeEditorWindow.h"

#include "EditorStyle.h"

FakeEditorWindow::FakeEditorWindow()
{
    setWindowTitle(QStringLiteral("Vesk Editor"));
}

void FakeEditorWindow::setUserType(UserType type)
{
    ++setUserTypeCalls;
    // Stored before the signal, so slots reading userType() see the new value.
    m_userType.store(type);
    emit userTypeChanged();
}

bool FakeEditorWindow::checkAdministratorPassword(const QString& password) const
{
    return createPasswordHash(password) == administratorHash;
}

bool FakeEditorWindow::checkAdvancedUserPassword(const QString& password) const
{
    return createPasswordHash(password) == advancedUserHash;
}

void FakeEditorWindow::setAdministratorPassword(const QString& password)
{
    administratorHash = createPasswordHash(password);
}

void FakeEditorWindow::setAdvancedUserPassword(const QString& password)
{
    advancedUserHash = createPasswordHash(password);
}

void FakeEditorWindow::offline()
{
    ++offlineCalls;
    // online is cleared before the hook runs, so onOffline already sees the window offline.
    online = false;
    if (onOffline) {
        onOffline();
    }
}

void FakeEditorWindow::setOnline(bool value)
{
    if (!value) {
        // Only switches to offline are counted; true just sets the flag.
        ++setOnlineFalseCalls;
    }
    online = value;
}

QMetaObject::Connection FakeEditorWindow::onUserTypeChanged(QObject* context, std::function<void()> slot)
{
    return connect(this, &FakeEditorWindow::userTypeChanged, context, std::move(slot));
}
