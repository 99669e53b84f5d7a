#include "MonitorMatrixView.h"

MonitorMatrixView::MonitorMatrixView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("MonitorMatrixView"));
    setPlaceholderCaption(tr("Monitor Matrix"));
}
