/*
 * Changes the processor passcode through VeskMemAPI. Each field accepts up to four digits. OK
 * succeeds only if the new entry matches its confirmation, the current passcode checks out and the
 * new one is stored; otherwise the dialog stays open with an error.
 */
#include "ChangePasscodeDialog.h"

#include <QMessageBox>
#include <QRegExpValidator>

#include "DialogInputRules.h"
#include "VeskMemAPI.h"
#include "ui_ChangePasscodeDialog.h"

ChangePasscodeDialog::ChangePasscodeDialog(QWidget* parent, VeskMemAPI* memAPI)
    : QDialog(parent)
    , m_pUi(new Ui_ChangePasscodeDialog)
    , m_pMemAPI(memAPI)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pUi->setupUi(this);
    auto* validator = new QRegExpValidator(DialogInputRules::passcode(), this);
    for (QLineEdit* edit :
         {m_pUi->m_pCurrentPasscodeEdit, m_pUi->m_pNewPasscodeEdit, m_pUi->m_pConfirmNewPasscodeEdit}) {
        edit->setValidator(validator);
        edit->setMaxLength(4);
    }
}

ChangePasscodeDialog::~ChangePasscodeDialog()
{
    delete m_pUi;
}

void ChangePasscodeDialog::accept()
{
    // Short-circuit order matters: a mismatched confirmation never reaches the device, and
    // setPasscode runs only after checkPasscode passes.
    const QString newPasscode = m_pUi->m_pNewPasscodeEdit->text();
    // The three failures share one message: nothing tells which part was wrong.
    const bool changed =
        newPasscode == m_pUi->m_pConfirmNewPasscodeEdit->text() &&
        m_pMemAPI->checkPasscode(m_pUi->m_pCurrentPasscodeEdit->text().toLocal8Bit().toStdString()) &&
        m_pMemAPI->setPasscode(newPasscode.toLocal8Bit().toStdString());
    if (changed) {
        QDialog::accept();
        return;
    }
    QMessageBox::critical(this, windowTitle(), DialogInputRules::incorrectPasscode(), QMessageBox::Ok);
}
