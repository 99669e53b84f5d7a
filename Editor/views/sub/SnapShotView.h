// One row of the sub view's snapshot list: the slot's number, its name and its lock box. The row writes the
// two edits made inside it (a typed name, the lock flag) straight into the current scene's snapshot library;
// the sub view fills the row and owns the selection. GUI thread only.
#pragma once

#include <QWidget>
#include <string>

class ColorPushButtonController;
class EditorWindow;
class QLabel;
class TextEditController;
class VeskMemAPI;

class SnapShotView : public QWidget
{
    Q_OBJECT

public:
    SnapShotView(int index, const QRect& rect, QWidget* parent, QWidget* subView, EditorWindow* window,
                 VeskMemAPI* api);

    // Shows one slot as the library holds it. Never writes: the name cell is filled without a rename.
    void setSnapInfo(bool exists, const std::string& name, bool lock);
    void setEnable(bool enable);
    void setEditDisable();
    void setBlankEnable();
    // Opens the inline name editor.
    void subRename();

    int index() const { return m_index; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    QLabel* numberLabel() const { return m_pNumberLabel; }
    TextEditController* nameEdit() const { return m_pSnapNameEdit; }
    QLabel* lockBackground() const { return m_pLockBackground; }
    ColorPushButtonController* lockBox() const { return m_pLockBox; }

public slots:
    void changedSnapName();
    void locked();

private:
    QWidget* m_pSubView;
    int m_index;
    bool m_locked = false;
    // Set while setSnapInfo fills the name cell, whose change signal must not become a rename.
    bool m_showing = false;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    QLabel* m_pNumberLabel;
    TextEditController* m_pSnapNameEdit;
    QLabel* m_pLockBackground;
    ColorPushButtonController* m_pLockBox;
};
