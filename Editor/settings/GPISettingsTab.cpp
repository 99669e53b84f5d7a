#include "GPISettingsTab.h"

GPISettingsTab::GPISettingsTab(QWidget* parent, EditorWindow* /*window*/, VeskMemAPI* /*memAPI*/)
    : QWidget(parent)
{
    resize(1360, 663);
}
