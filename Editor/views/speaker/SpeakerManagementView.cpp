#include "SpeakerManagementView.h"

SpeakerManagementView::SpeakerManagementView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("SpeakerManagementView"));
    setPlaceholderCaption(tr("Speaker Management"));
}
