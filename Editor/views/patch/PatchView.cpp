#include "PatchView.h"

PatchView::PatchView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("PatchView"));
    setPlaceholderCaption(tr("Patch"));
}
