// A stand-in main window for the dialog tests: keeps the user type and password hashes as the real window
// does and records what the dialogs ask of it.
#pragma once

#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>

#include "IEditorWindow.h"

class FakeEditorWindow : public QWidget, public IEditorWindow
{
    Q_OBJECT

public:
    FakeEditorWindow();

    UserType userType() const override { return static_cast<UserType>(m_userType.load()); }
    void setUserType(UserType type) override;
    bool checkAdministratorPassword(const QString& password) const override;
    bool checkAdvancedUserPassword(const QString& password) const override;
    void setAdministratorPassword(const QString& password) override;
    void setAdvancedUserPassword(const QString& password) override;
    void setSelectingUserType(bool selecting) override { m_selecting = selecting; }
    void showSelectDevice() override { ++showSelectDeviceCalls; }
    void offline() override;
    void setOnline(bool online) override;
    QWidget* widget() override { return this; }
    QMetaObject::Connection onUserTypeChanged(QObject* context, std::function<void()> slot) override;

    // A stored type outside 0..2, as a damaged preference would give.
    void forceUserTypeValue(int value) { m_userType.store(value); }
    bool selecting() const { return m_selecting; }

    QString administratorHash;
    QString advancedUserHash;
    int setUserTypeCalls = 0;
    int showSelectDeviceCalls = 0;
    int offlineCalls = 0;
    int setOnlineFalseCalls = 0;
    bool online = false;
    // Runs inside offline(), after it is counted.
    std::function<void()> onOffline;

signals:
    void userTypeChanged();

private:
    std::atomic<int> m_userType{Administrator};
    bool m_selecting = false;
};
