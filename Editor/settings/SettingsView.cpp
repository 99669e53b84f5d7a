#include "SettingsView.h"

SettingsView::SettingsView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("SettingsView"));
    setPlaceholderCaption(tr("Settings"));
}

void SettingsView::setShowVoiceOver(int channel, bool show)
{
    if (channel >= 0 && channel < int(m_voiceOver.size())) {
        m_voiceOver[channel] = show;
    }
}

bool SettingsView::showsVoiceOver(int channel) const
{
    return channel >= 0 && channel < int(m_voiceOver.size()) && m_voiceOver[channel];
}

void SettingsView::setMISCNonSelect()
{
    emit sceneListRebuilt();
}

void SettingsView::updateMISCSelect()
{
    emit sceneSelectionUpdated();
}
