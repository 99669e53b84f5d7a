#include "SystemSettingsTab.h"

SystemSettingsTab::SystemSettingsTab(QWidget* parent, EditorWindow* /*window*/, VeskMemAPI* /*memAPI*/)
    : QWidget(parent)
{
    resize(1360, 663);
}
