/*
 * Changes the Administrator or Advanced User password held by the main window. The three fields
 * share one validator allowing up to 16 ASCII letters and digits. OK picks the check and store
 * functions that match the user type given at construction.
 */
#include "ChangePasswordDialog.h"

#include <QMessageBox>
#include <QRegExpValidator>

#include "DialogInputRules.h"
#include "ui_ChangePasswordDialog.h"

ChangePasswordDialog::ChangePasswordDialog(QWidget* parent, IEditorWindow* window,
                                           IEditorWindow::UserType userType)
    : QDialog(parent)
    , m_pUi(new Ui_ChangePasswordDialog)
    , m_pWindow(window)
    , m_userType(userType)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pUi->setupUi(this);
    auto* validator = new QRegExpValidator(DialogInputRules::password(), this);
    m_pUi->m_pCurrentPasswordEdit->setValidator(validator);
    m_pUi->m_pNewPasswordEdit->setValidator(validator);
    m_pUi->m_pConfirmNewPasswordEdit->setValidator(validator);
}

ChangePasswordDialog::~ChangePasswordDialog()
{
    delete m_pUi;
}

void ChangePasswordDialog::accept()
{
    // Member-function pointers choose the pair once, so the check-and-store path below is shared
    // by both user types.
    bool (IEditorWindow::*check)(const QString&) const = nullptr;
    void (IEditorWindow::*store)(const QString&) = nullptr;
    switch (m_userType) {
    case IEditorWindow::Administrator:
        check = &IEditorWindow::checkAdministratorPassword;
        store = &IEditorWindow::setAdministratorPassword;
        break;
    case IEditorWindow::AdvancedUser:
        check = &IEditorWindow::checkAdvancedUserPassword;
        store = &IEditorWindow::setAdvancedUserPassword;
        break;
    default:
        QDialog::accept(); // no password to change
        return;
    }
    // The current password is checked before the new pair is compared. The store runs only when
    // both hold; otherwise the dialog stays open with the error.
    if ((m_pWindow->*check)(m_pUi->m_pCurrentPasswordEdit->text()) &&
        m_pUi->m_pNewPasswordEdit->text() == m_pUi->m_pConfirmNewPasswordEdit->text()) {
        (m_pWindow->*store)(m_pUi->m_pNewPasswordEdit->text());
        QDialog::accept();
        return;
    }
    QMessageBox::critical(this, windowTitle(), DialogInputRules::incorrectPassword(), QMessageBox::Ok);
}
