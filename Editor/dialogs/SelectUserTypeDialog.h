// The start-up dialog: Administrator, Advanced User or Basic User, the password of the first two, then Online
// (the device selection follows) or Offline. Exit, the close button and Escape reject it; with no other
// window shown the event loop then ends.
#pragma once

#include <QDialog>

class IEditorWindow;
class Ui_SelectUserTypeDialog;

class SelectUserTypeDialog : public QDialog
{
    Q_OBJECT

public:
    // locked: a setup file named on the command line was opened as Administrator; the choice stays there.
    SelectUserTypeDialog(IEditorWindow* window, bool locked);
    ~SelectUserTypeDialog() override;

    void accept() override;
    // A desktop file-open request while the dialog is up: Administrator, chosen at once and locked.
    void forceAdministrator();

public slots:
    void updateUserType();
    void online();
    void offline();

private:
    Ui_SelectUserTypeDialog* m_pUi;
    IEditorWindow* m_pWindow;
    bool m_online = false;
};
