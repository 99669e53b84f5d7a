// The second view. Stands empty until the sub view with the snapshots replaces it.
#pragma once

#include "EditorView.h"
#include "EditorWindow.h"

class SubView : public EditorView
{
    Q_OBJECT

public:
    SubView(EditorWindow* window, VeskMemAPI* memAPI);

    // Selected snapshot row, -1 for none.
    int m_selectSnapIndex = -1;

    void moveSelectSnap();
    void setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior);
    EditorWindow::TalkbackButtonBehavior talkbackButtonBehavior() const { return m_talkbackBehavior; }

private:
    EditorWindow::TalkbackButtonBehavior m_talkbackBehavior = EditorWindow::Latch;
};
