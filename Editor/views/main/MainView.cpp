#include "MainView.h"

MainView::MainView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
{
    setObjectName(QStringLiteral("MainView"));
    setPlaceholderCaption(tr("Main"));
}

void MainView::channelCopy()
{
    emit channelCopied();
}

void MainView::channelPaste()
{
    emit channelPasted();
}

void MainView::initCUE58Button() { }

void MainView::selectStrip(int channel)
{
    m_selectedStrip = channel;
}

void MainView::setLockSPLLevel(bool lock)
{
    m_lockSPLLevel = lock;
}

void MainView::setShowVoiceOver(int channel, bool show)
{
    if (channel >= 0 && channel < int(m_voiceOver.size())) {
        m_voiceOver[channel] = show;
    }
}

bool MainView::showsVoiceOver(int channel) const
{
    return channel >= 0 && channel < int(m_voiceOver.size()) && m_voiceOver[channel];
}

void MainView::setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior)
{
    m_talkbackBehavior = behavior;
}

void MainView::showVoiceOver() { }
