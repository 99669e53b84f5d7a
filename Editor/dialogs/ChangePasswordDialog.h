// Changes the password of the Administrator or the Advanced User after checking the current one.
#pragma once

#include <QDialog>

#include "IEditorWindow.h"

class Ui_ChangePasswordDialog;

class ChangePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    ChangePasswordDialog(QWidget* parent, IEditorWindow* window, IEditorWindow::UserType userType);
    ~ChangePasswordDialog() override;

    void accept() override;

private:
    Ui_ChangePasswordDialog* m_pUi;
    IEditorWindow* m_pWindow;
    IEditorWindow::UserType m_userType;
};
