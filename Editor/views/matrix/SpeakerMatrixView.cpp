#include "SpeakerMatrixView.h"

SpeakerMatrixView::SpeakerMatrixView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("SpeakerMatrixView"));
    setPlaceholderCaption(tr("Speaker Matrix"));
}

void SpeakerMatrixView::updateMatrixController() { }
