#include "SelectUserTypeDialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "EditorWindow.h"

SelectUserTypeDialog::SelectUserTypeDialog(EditorWindow* window, bool lockAdministrator)
    : QDialog(nullptr)
    , m_pWindow(window)
{
    setObjectName(QStringLiteral("SelectUserTypeDialog"));
    setWindowTitle(window->windowTitle());
    auto* layout = new QVBoxLayout(this);
    m_pUserTypeGroup = new QButtonGroup(this);
    const QString names[] = {tr("Administrator"), tr("Advanced User"), tr("Basic User")};
    for (int type = EditorWindow::Administrator; type <= EditorWindow::BasicUser; ++type) {
        auto* button = new QRadioButton(names[type], this);
        m_pUserTypeGroup->addButton(button, type);
        layout->addWidget(button);
    }
    m_pUserTypeGroup->button(window->userType())->setChecked(true);
    layout->addWidget(new QLabel(tr("Password"), this));
    m_pPasswordEdit = new QLineEdit(this);
    m_pPasswordEdit->setObjectName(QStringLiteral("m_pPasswordEdit"));
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_pPasswordEdit);
    auto* buttons = new QHBoxLayout;
    m_pOnlineButton = new QPushButton(tr("Online"), this);
    m_pOfflineButton = new QPushButton(tr("Offline"), this);
    m_pOnlineButton->setObjectName(QStringLiteral("m_pOnlineButton"));
    m_pOfflineButton->setObjectName(QStringLiteral("m_pOfflineButton"));
    buttons->addWidget(m_pOnlineButton);
    buttons->addWidget(m_pOfflineButton);
    layout->addLayout(buttons);
    connect(m_pOnlineButton, &QPushButton::clicked, this, [this] { confirm(true); });
    connect(m_pOfflineButton, &QPushButton::clicked, this, [this] { confirm(false); });
    if (lockAdministrator) {
        forceAdministrator();
    }
    window->setSelectingUserType(true);
}

SelectUserTypeDialog::~SelectUserTypeDialog() = default;

void SelectUserTypeDialog::forceAdministrator()
{
    m_pUserTypeGroup->button(EditorWindow::Administrator)->setChecked(true);
    for (QAbstractButton* button : m_pUserTypeGroup->buttons()) {
        button->setEnabled(false);
    }
    m_pWindow->setUserType(EditorWindow::Administrator);
}

int SelectUserTypeDialog::chosenUserType() const
{
    return m_pUserTypeGroup->checkedId();
}

void SelectUserTypeDialog::confirm(bool online)
{
    const auto type = EditorWindow::UserType(chosenUserType());
    const QString password = m_pPasswordEdit->text();
    const bool passed =
        type == EditorWindow::BasicUser ||
        (type == EditorWindow::Administrator && m_pWindow->checkAdministratorPassword(password)) ||
        (type == EditorWindow::AdvancedUser && m_pWindow->checkAdvancedUserPassword(password));
    if (!passed) {
        QMessageBox::critical(this, windowTitle(), tr("The password is incorrect."));
        m_pPasswordEdit->clear();
        return;
    }
    accept();
    m_pWindow->setUserType(type);
    m_pWindow->setSelectingUserType(false);
    m_pWindow->show();
    if (online) {
        m_pWindow->showSelectDevice();
    }
}

void SelectUserTypeDialog::reject()
{
    QDialog::reject();
    // Closed without a choice before the window was ever shown: nothing is left on screen, so end the run
    // rather than leave an invisible process behind.
    if (!m_pWindow->isVisible()) {
        QCoreApplication::quit();
    }
}
