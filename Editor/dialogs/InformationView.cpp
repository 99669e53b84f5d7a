#include "InformationView.h"

InformationView::InformationView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("InformationView"));
    setPlaceholderCaption(tr("Information"));
}
