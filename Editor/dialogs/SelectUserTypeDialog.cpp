/*
 * Lets the user pick a user type and, for an administrator or advanced user, a password that the
 * editor window checks. On success it sets the window's user type, shows its widget and, if Online
 * was pressed, opens device selection. The constructor marks the window as selecting a user type
 * and a successful accept clears that mark. The combo box index is used directly as
 * IEditorWindow::UserType, so the items must stay in that enum's order.
 */
#include "SelectUserTypeDialog.h"

#include <QMessageBox>
#include <QRegExpValidator>
#include <QWidget>

#include "DialogInputRules.h"
#include "IEditorWindow.h"
#include "ui_SelectUserTypeDialog.h"

SelectUserTypeDialog::SelectUserTypeDialog(IEditorWindow* window, bool locked)
    : QDialog(nullptr)
    , m_pUi(new Ui_SelectUserTypeDialog)
    , m_pWindow(window)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pUi->setupUi(this);
    // Fixed texts: the names of the user types are not translated.
    m_pUi->m_pUserTypeComboBox->addItem(QStringLiteral("Administrator"));
    m_pUi->m_pUserTypeComboBox->addItem(QStringLiteral("Advanced User"));
    m_pUi->m_pUserTypeComboBox->addItem(QStringLiteral("Basic User"));
    m_pUi->m_pUserTypeComboBox->setEnabled(!locked);
    m_pUi->m_pPasswordEdit->setValidator(new QRegExpValidator(DialogInputRules::password(), this));
    // A locked box stays disabled on its first added item.
    if (!locked) {
        // A stored type outside the list leaves the box without a selection.
        m_pUi->m_pUserTypeComboBox->setCurrentIndex(m_pWindow->userType());
    }
    // Called once by hand because the change signal is only connected below.
    updateUserType();
    m_pWindow->setSelectingUserType(true);
    connect(m_pUi->m_pUserTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SelectUserTypeDialog::updateUserType);
    connect(m_pUi->m_pOnlineButton, &QPushButton::clicked, this, &SelectUserTypeDialog::online);
    connect(m_pUi->m_pOfflineButton, &QPushButton::clicked, this, &SelectUserTypeDialog::offline);
}

SelectUserTypeDialog::~SelectUserTypeDialog()
{
    delete m_pUi;
}

void SelectUserTypeDialog::updateUserType()
{
    // Cleared on every change, so a password typed for one type is never checked against another.
    m_pUi->m_pPasswordEdit->clear();
    m_pUi->m_pPasswordEdit->setEnabled(m_pUi->m_pUserTypeComboBox->currentIndex() !=
                                       IEditorWindow::BasicUser);
}

void SelectUserTypeDialog::online()
{
    m_online = true;
    accept();
}

void SelectUserTypeDialog::offline()
{
    m_online = false;
    accept();
}

void SelectUserTypeDialog::accept()
{
    const int index = m_pUi->m_pUserTypeComboBox->currentIndex();
    // Rejects an empty selection (index -1) and any stored value outside the enum.
    if (index < IEditorWindow::Administrator || index > IEditorWindow::BasicUser) {
        return;
    }
    const QString password = m_pUi->m_pPasswordEdit->text();
    bool passed = true;
    // A basic user has no password check and always passes.
    if (index == IEditorWindow::Administrator) {
        passed = m_pWindow->checkAdministratorPassword(password);
    } else if (index == IEditorWindow::AdvancedUser) {
        passed = m_pWindow->checkAdvancedUserPassword(password);
    }
    if (!passed) {
        QMessageBox::critical(this, windowTitle(), DialogInputRules::incorrectPassword(), QMessageBox::Ok);
        // The dialog stays open with an empty field for another try.
        m_pUi->m_pPasswordEdit->clear();
        return;
    }
    QDialog::accept();
    m_pWindow->setUserType(static_cast<IEditorWindow::UserType>(index));
    m_pWindow->setSelectingUserType(false);
    m_pWindow->widget()->show();
    // m_online was set by whichever button called accept.
    if (m_online) {
        m_pWindow->showSelectDevice();
    }
}

void SelectUserTypeDialog::forceAdministrator()
{
    m_pUi->m_pUserTypeComboBox->setCurrentIndex(IEditorWindow::Administrator);
    m_pUi->m_pUserTypeComboBox->setEnabled(false);
    m_pWindow->setUserType(IEditorWindow::Administrator);
}
