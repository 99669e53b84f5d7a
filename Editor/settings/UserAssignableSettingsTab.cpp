#include "UserAssignableSettingsTab.h"

UserAssignableSettingsTab::UserAssignableSettingsTab(QWidget* parent, EditorWindow* /*window*/,
                                                     VeskMemAPI* /*memAPI*/)
    : QWidget(parent)
{
    resize(1360, 663);
}
