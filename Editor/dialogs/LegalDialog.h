// The licence text dialog opened by "Legal" on the device information view: a note on Qt's licences followed
// by the complete texts of the GNU GPL 3 and LGPL 3.
#pragma once

#include <QDialog>

class Ui_LegalDialog;

class LegalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LegalDialog(QWidget* parent = nullptr);
    ~LegalDialog() override;
    LegalDialog(const LegalDialog&) = delete;
    LegalDialog& operator=(const LegalDialog&) = delete;

    // The text shown, before translation.
    static QString licenseText();

private:
    Ui_LegalDialog* m_pUi;
};
