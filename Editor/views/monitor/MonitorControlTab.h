// The "Monitor Control" page of the centre section: what the main monitor or the headphone plays (eight
// monitor sources, several at once with SUM, or one of eight cue mixes), the monitor, dim and SPL levels,
// DIM, MUTE, DOWN MIX and the REF button that recalls (short press) or stores (2 s hold) a reference level.
// The form's controls read and write their own parameters; this class rebinds them by monitor type, enables
// and captions them from the formats and handles source clicks, the cue page and REF.
// All operations run on the GUI thread except updateValue, which may be called on any thread.
#pragma once

#include <QColor>
#include <QWidget>

#include "IMemAPIValueObserver.h"

class ColorPushButtonController;
class EditorWindow;
class IMemAPI;
class Ui_MonitorControlTab;

class MonitorControlTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // The window is not used by the page; the memory interface must outlive it.
    MonitorControlTab(QWidget* parent, EditorWindow* window, IMemAPI* api);
    ~MonitorControlTab() override;
    MonitorControlTab(const MonitorControlTab&) = delete;
    MonitorControlTab& operator=(const MonitorControlTab&) = delete;

    // The "LockSPLLevel" preference: the SPL controls are masked while it is on in main-monitor type.
    void setLockSPLLevel(bool lock);
    // After File New: both monitor types show cues 1-4 again.
    void initCUE58Button();

    void setObserver(bool on);
    void updateSPLLevelColor();
    void enableMonitorButton(int index);
    void updateButtonString(ColorPushButtonController* button, int labelAddress, int index);
    void enableCueButton(int cue);
    void changeCUEButtonAddress();
    void setupButtonLabel();
    void enableSumButton();
    void enableDownmixButton();
    // functionType 8 ("Main Monitor Dim") locks DIM, any other (7, "Main Monitor Mute") locks MUTE.
    void setFremeTickMuteDimButton(int functionType);
    ColorPushButtonController* getMonitorSourceButton(int index) const;
    void updateMonitorButton(int address, int index);
    void onMonitorSourcButton(int index);

    // 0 main monitor, 1 headphone: the value of the mode button group.
    int monitorType() const;
    // Ids of the REF timers (0 when stopped), so that tests can deliver their expiry.
    int holdTimerId() const { return m_holdTimer; }
    int blinkTimerId() const { return m_blinkTimer; }

    static constexpr int kHoldMs = 2000;
    static constexpr int kBlinkMs = 250;
    static const QColor kSplLow;
    static const QColor kSplInRange;
    static const QColor kSplHigh;

signals:
    void _updateValue(int address, int x, int y);

public slots:
    void onMonitor1Button();
    void onMonitor2Button();
    void onMonitor3Button();
    void onMonitor4Button();
    void onMonitor5Button();
    void onMonitor6Button();
    void onMonitor7Button();
    void onMonitor8Button();
    void releasedREFButton();
    void pressedREFButton();
    void changeMonitorType();
    void onCUE58Button();
    void updateValue(int address, int x, int y) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Addresses
    {
        int sourceSel, hpSourceSel, sourceLabel, sourceFormat, cueSel, hpCueSel, cueOutFormat;
        int sumForGui, hpSum, outLevel, hpLevel, outLevelForRecall, refLevel, splOffset;
        int dimOnForTb, onCommonForGui, hpOn, gpiInFunc, gpiInTrig;
    };

    bool isMain() const { return monitorType() == 0; }
    int value(int address, int x = 0) const;
    bool gpiLockOut(int functionType) const;
    ColorPushButtonController* cueButton(int k) const;
    int cuePage() const;
    void setHighlight(const QColor& colour);
    void stopBlink();

    Ui_MonitorControlTab* m_ui;
    IMemAPI* m_api;
    Addresses m_addr;
    int m_mainCuePage = 0;
    int m_phoneCuePage = 0;
    int m_holdTimer = 0;
    int m_blinkTimer = 0;
    int m_blinkCount = 0;
    QColor m_savedHighlight;
    bool m_splLock = false;
};
