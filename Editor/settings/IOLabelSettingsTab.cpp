#include "IOLabelSettingsTab.h"

IOLabelSettingsTab::IOLabelSettingsTab(QWidget* parent, EditorWindow* /*window*/, VeskMemAPI* /*memAPI*/)
    : QWidget(parent)
{
    resize(1360, 663);
}
