/*
 * Places a view on the fixed area below the title bar, hidden.
 */
#include "EditorView.h"

#include "EditorWindow.h"

EditorView::EditorView(EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(window)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    setGeometry(kX, kY, kWidth, kHeight);
    hide();
}
