// The first view. Stands empty until the main view with its channel strips replaces it; it keeps what the
// window hands it so that the window's side can be checked.
#pragma once

#include <array>

#include "EditorView.h"
#include "EditorWindow.h"

class MainView : public EditorView
{
    Q_OBJECT

public:
    MainView(EditorWindow* window, VeskMemAPI* memAPI);

    void channelCopy();
    void channelPaste();
    void initCUE58Button();
    void selectStrip(int channel);
    void setLockSPLLevel(bool lock);
    void setShowVoiceOver(int channel, bool show);
    void setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior);
    void showVoiceOver();

    int selectedStrip() const { return m_selectedStrip; }
    bool lockSPLLevel() const { return m_lockSPLLevel; }
    bool showsVoiceOver(int channel) const;
    EditorWindow::TalkbackButtonBehavior talkbackButtonBehavior() const { return m_talkbackBehavior; }

signals:
    void channelCopied();
    void channelPasted();

private:
    int m_selectedStrip = 0;
    bool m_lockSPLLevel = false;
    std::array<bool, 8> m_voiceOver {};
    EditorWindow::TalkbackButtonBehavior m_talkbackBehavior = EditorWindow::Latch;
};
