// Changes the connected processor's passcode after checking the current one.
#pragma once

#include <QDialog>

class Ui_ChangePasscodeDialog;
class VeskMemAPI;

class ChangePasscodeDialog : public QDialog
{
    Q_OBJECT

public:
    ChangePasscodeDialog(QWidget* parent, VeskMemAPI* memAPI);
    ~ChangePasscodeDialog() override;

    void accept() override;

private:
    Ui_ChangePasscodeDialog* m_pUi;
    VeskMemAPI* m_pMemAPI;
};
