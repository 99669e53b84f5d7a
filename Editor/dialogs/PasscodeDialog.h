// Asks for the processor's passcode after the processor refused the one the editor sent.
#pragma once

#include <QDialog>
#include <QString>

class Ui_PasscodeDialog;

class PasscodeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PasscodeDialog(QWidget* parent);
    ~PasscodeDialog() override;

    QString passcode() const;

private:
    Ui_PasscodeDialog* m_pUi;
};
