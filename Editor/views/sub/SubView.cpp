#include "SubView.h"

SubView::SubView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("SubView"));
    setPlaceholderCaption(tr("Sub"));
}

void SubView::moveSelectSnap() { }

void SubView::setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior)
{
    m_talkbackBehavior = behavior;
}
