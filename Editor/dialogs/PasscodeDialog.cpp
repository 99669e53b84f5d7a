#include "PasscodeDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

PasscodeDialog::PasscodeDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PasscodeDialog"));
    setWindowTitle(tr("Passcode"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Passcode"), this));
    m_pPasscodeEdit = new QLineEdit(this);
    m_pPasscodeEdit->setObjectName(QStringLiteral("m_pPasscodeEdit"));
    m_pPasscodeEdit->setEchoMode(QLineEdit::Password);
    // A protocol token: printable ASCII without blanks.
    m_pPasscodeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[!-~]{0,16}")), m_pPasscodeEdit));
    layout->addWidget(m_pPasscodeEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString PasscodeDialog::passcode() const
{
    return m_pPasscodeEdit->text();
}
