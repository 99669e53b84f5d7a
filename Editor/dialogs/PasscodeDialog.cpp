/*
 * A dialog with one line edit whose input is limited by DialogInputRules::passcode(); passcode()
 * returns the edit's current text.
 */
#include "PasscodeDialog.h"

#include <QRegExpValidator>

#include "DialogInputRules.h"
#include "ui_PasscodeDialog.h"

PasscodeDialog::PasscodeDialog(QWidget* parent)
    : QDialog(parent)
    , m_pUi(new Ui_PasscodeDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pUi->setupUi(this);
    m_pUi->m_pPasscodeEdit->setValidator(new QRegExpValidator(DialogInputRules::passcode(), this));
}

PasscodeDialog::~PasscodeDialog()
{
    delete m_pUi;
}

QString PasscodeDialog::passcode() const
{
    return m_pUi->m_pPasscodeEdit->text();
}
