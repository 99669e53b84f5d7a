#include "MonitorMatrixSettingsTab.h"

MonitorMatrixSettingsTab::MonitorMatrixSettingsTab(QWidget* parent, EditorWindow* /*window*/,
                                                   VeskMemAPI* /*memAPI*/)
    : QWidget(parent)
{
    resize(1360, 663);
}
