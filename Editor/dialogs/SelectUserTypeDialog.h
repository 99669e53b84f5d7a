// The start-up dialog: choose Administrator, Advanced User or Basic User, give the password of that user
// type, and go Online or Offline. On success it sets the window's user type and shows the window.
#pragma once

#include <QDialog>

class EditorWindow;
class QButtonGroup;
class QLineEdit;
class QPushButton;

class SelectUserTypeDialog : public QDialog
{
    Q_OBJECT

public:
    SelectUserTypeDialog(EditorWindow* window, bool lockAdministrator);
    ~SelectUserTypeDialog() override;

    // Selects Administrator, locks the choice and makes the window's user type Administrator.
    void forceAdministrator();

    int chosenUserType() const;

public slots:
    void reject() override;

private:
    void confirm(bool online);

    EditorWindow* m_pWindow;
    QButtonGroup* m_pUserTypeGroup;
    QLineEdit* m_pPasswordEdit;
    QPushButton* m_pOnlineButton;
    QPushButton* m_pOfflineButton;
};
