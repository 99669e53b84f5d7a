// What the connection and login dialogs use of the main window. EditorWindow implements it; the tests give
// the dialogs a small stand-in. Everything is called on the GUI thread except userType(), which the device
// dialog also calls on a device's "SCPDeviceIdle" task when a connection completes.
#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>

class QObject;
class QWidget;

class IEditorWindow
{
public:
    enum UserType { Administrator = 0, AdvancedUser = 1, BasicUser = 2 };

    virtual UserType userType() const = 0;
    virtual void setUserType(UserType type) = 0;
    virtual bool checkAdministratorPassword(const QString& password) const = 0;
    virtual bool checkAdvancedUserPassword(const QString& password) const = 0;
    virtual void setAdministratorPassword(const QString& password) = 0;
    virtual void setAdvancedUserPassword(const QString& password) = 0;
    // Set while the start-up user-type dialog is up.
    virtual void setSelectingUserType(bool selecting) = 0;
    // Opens the device selection 100 ms later; returns at once.
    virtual void showSelectDevice() = 0;
    // Offline without a message.
    virtual void offline() = 0;
    // Offline with "Connection to Vesk has been lost." as the window decides.
    virtual void setOnline(bool online) = 0;
    // The window as a widget: parent of its dialogs, shown when the user type is chosen.
    virtual QWidget* widget() = 0;
    // Calls slot (in context's thread) whenever the user type changes.
    virtual QMetaObject::Connection onUserTypeChanged(QObject* context, std::function<void()> slot) = 0;

protected:
    ~IEditorWindow() = default;
};
