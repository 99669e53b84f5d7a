// The "Talkback Destination" tab of the scene settings: for the destination chosen with the buttons 1 to 8,
// its talkback bus, the microphones of that bus and its send targets (8 cues, 8 studio speakers, up to 30 AUX
// outputs). Only the targets whose output exists are offered: a cue or studio speaker output with channels,
// and as many AUX outputs as the main monitor, cue and studio speaker outputs leave of the monitor matrix.
// The microphone boxes are unbound; the tab shows the destination's pattern on both pairs, enables the pair
// of its bus, and writes the pattern only when the user clicks a box.
// GUI thread only, except updateValue, which may be called on any thread.
#pragma once

#include <QList>
#include <QWidget>

#include "IMemAPIValueObserver.h"

class ColorPushButtonController;
class EditorWindow;
class Ui_TalkbackDestinationSettingsTab;
class VeskMemAPI;

class TalkbackDestinationSettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    static constexpr int kMainMonOutFormat = 5;
    static constexpr int kCueOutFormat = 10;
    static constexpr int kSlsOutFormat = 11;
    static constexpr int kTbDestBus = 70;
    static constexpr int kTbDestMic = 71;
    static constexpr int kTbDestSend = 72;
    static constexpr int kDevFsInfo = 177;
    static constexpr int kDestinations = 8;
    static constexpr int kOutputs = 8;
    static constexpr int kAuxTargets = 30;

    // The window is not used by this tab.
    TalkbackDestinationSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~TalkbackDestinationSettingsTab() override;
    TalkbackDestinationSettingsTab(const TalkbackDestinationSettingsTab&) = delete;
    TalkbackDestinationSettingsTab& operator=(const TalkbackDestinationSettingsTab&) = delete;

    int destination() const { return m_destination; }
    void updateMatrix();
    void updateMic();

signals:
    void _updateValue(int address, int x, int y);

public slots:
    void updateValue(int address, int x, int y) override;
    void changeDestination();
    void changeMic();

private:
    int read(int address, int x) const;
    QList<ColorPushButtonController*> micButtons() const;

    Ui_TalkbackDestinationSettingsTab* m_pUi;
    VeskMemAPI* m_pMemAPI;
    int m_destination = -1;
    QList<QWidget*> m_cueRows;
    QList<QWidget*> m_slsRows;
    QList<QWidget*> m_auxRows;
    QList<ColorPushButtonController*> m_cueButtons;
    QList<ColorPushButtonController*> m_slsButtons;
    QList<ColorPushButtonController*> m_auxButtons;
};
