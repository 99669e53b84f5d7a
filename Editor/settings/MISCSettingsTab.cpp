#include "MISCSettingsTab.h"

MISCSettingsTab::MISCSettingsTab(QWidget* parent, EditorWindow* /*window*/, VeskMemAPI* /*memAPI*/)
    : QWidget(parent)
{
    resize(1360, 663);
}

void MISCSettingsTab::setupSceneList()
{
    emit sceneListRebuilt();
}

void MISCSettingsTab::setMISCNonSelect()
{
    setupSceneList();
    emit selectionPlaced();
}
