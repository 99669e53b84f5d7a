#include "SpeakerMatrixSettingsTab.h"

SpeakerMatrixSettingsTab::SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow* /*window*/,
                                                   VeskMemAPI* /*memAPI*/)
    : QWidget(parent)
{
    resize(1360, 663);
}
