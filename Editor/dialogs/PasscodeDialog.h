// Asks for the processor's passcode.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

class PasscodeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PasscodeDialog(QWidget* parent);

    QString passcode() const;

private:
    QLineEdit* m_pPasscodeEdit;
};
