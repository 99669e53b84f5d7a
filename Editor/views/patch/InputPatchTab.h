// The input patch tab: the source of every input-side patch point in 90 rows of six groups (monitor matrix
// inputs, channel strip inputs A and B, speaker matrix inputs, direct speaker sends, talkback inputs). A left
// click opens a row's routing menu; a right-button drag over rows of one group patches the range from one
// menu. The tab labels the monitor matrix inputs with their monitor or cue source, disables the rows a user
// other than the Administrator may not repatch, and hides the upper rows at the two highest sample rates.
//
// Threads: the memory may call updateValue on a device task; there it only emits the queued _updateValue.
// Everything else runs on the GUI thread.
#pragma once

#include <QList>
#include <QWidget>

#include "AbstractMenuModule.h"
#include "IMemAPIValueObserver.h"
#include "PatchRangeSelect.h"

class ColorPushButtonController;
class EditorWindow;
class IMemAPI;
class QLabel;
class Ui_InputPatchTab;

class InputPatchTab : public QWidget,
                      public IMemAPIValueObserver,
                      public AbstractMenuModule,
                      public PatchRangeSelect
{
    Q_OBJECT

public:
    // Row groups of the range selection; None while no selection is in progress.
    enum Group {
        None = 0,
        MonitorMatrixIn,
        ChannelStripInA,
        ChannelStripInB,
        SpeakerMatrixIn,
        AltSpeakerSend,
        TalkbackMicIn,
        GroupCount
    };
    static constexpr int kRowPitch = 17;

    // window may be null (then every user counts as the Administrator); memAPI is not owned.
    InputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~InputPatchTab() override;
    InputPatchTab(const InputPatchTab&) = delete;
    InputPatchTab& operator=(const InputPatchTab&) = delete;

    void updateMonitorMatrixInType(int row);
    void updateSpeakerMatrixInEnable(int row);
    void updateAltSpeakerSendEnable();

    Ui_InputPatchTab* form() const { return m_pUi; }
    // The source buttons of a group, row 0 first (empty for None).
    const QList<ColorPushButtonController*>& sources(int group) const override;
    int multiSelectCurrent() const { return m_multiSelectCurrent; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Any thread.
    void updateValue(int address, int x, int y) override;
    void selectMonitorMatrixIn1Source();
    void selectMonitorMatrixIn2Source();
    void selectMonitorMatrixIn3Source();
    void selectMonitorMatrixIn4Source();
    void selectMonitorMatrixIn5Source();
    void selectMonitorMatrixIn6Source();
    void selectMonitorMatrixIn7Source();
    void selectMonitorMatrixIn8Source();
    void selectMonitorMatrixIn9Source();
    void selectMonitorMatrixIn10Source();
    void selectMonitorMatrixIn11Source();
    void selectMonitorMatrixIn12Source();
    void selectMonitorMatrixIn13Source();
    void selectMonitorMatrixIn14Source();
    void selectMonitorMatrixIn15Source();
    void selectMonitorMatrixIn16Source();
    void selectMonitorMatrixIn17Source();
    void selectMonitorMatrixIn18Source();
    void selectMonitorMatrixIn19Source();
    void selectMonitorMatrixIn20Source();
    void selectMonitorMatrixIn21Source();
    void selectMonitorMatrixIn22Source();
    void selectMonitorMatrixIn23Source();
    void selectMonitorMatrixIn24Source();
    void selectMonitorMatrixIn25Source();
    void selectMonitorMatrixIn26Source();
    void selectMonitorMatrixIn27Source();
    void selectMonitorMatrixIn28Source();
    void selectMonitorMatrixIn29Source();
    void selectMonitorMatrixIn30Source();
    void selectMonitorMatrixIn31Source();
    void selectMonitorMatrixIn32Source();
    void selectChannelStripIn1ASource();
    void selectChannelStripIn2ASource();
    void selectChannelStripIn3ASource();
    void selectChannelStripIn4ASource();
    void selectChannelStripIn5ASource();
    void selectChannelStripIn6ASource();
    void selectChannelStripIn7ASource();
    void selectChannelStripIn8ASource();
    void selectChannelStripIn1BSource();
    void selectChannelStripIn2BSource();
    void selectChannelStripIn3BSource();
    void selectChannelStripIn4BSource();
    void selectChannelStripIn5BSource();
    void selectChannelStripIn6BSource();
    void selectChannelStripIn7BSource();
    void selectChannelStripIn8BSource();
    void selectSpeakerMatrixIn1Source();
    void selectSpeakerMatrixIn2Source();
    void selectSpeakerMatrixIn3Source();
    void selectSpeakerMatrixIn4Source();
    void selectSpeakerMatrixIn5Source();
    void selectSpeakerMatrixIn6Source();
    void selectSpeakerMatrixIn7Source();
    void selectSpeakerMatrixIn8Source();
    void selectSpeakerMatrixIn9Source();
    void selectSpeakerMatrixIn10Source();
    void selectSpeakerMatrixIn11Source();
    void selectSpeakerMatrixIn12Source();
    void selectSpeakerMatrixIn13Source();
    void selectSpeakerMatrixIn14Source();
    void selectSpeakerMatrixIn15Source();
    void selectSpeakerMatrixIn16Source();
    void selectSpeakerMatrixIn17Source();
    void selectSpeakerMatrixIn18Source();
    void selectSpeakerMatrixIn19Source();
    void selectSpeakerMatrixIn20Source();
    void selectSpeakerMatrixIn21Source();
    void selectSpeakerMatrixIn22Source();
    void selectSpeakerMatrixIn23Source();
    void selectSpeakerMatrixIn24Source();
    void selectSpeakerMatrixIn25Source();
    void selectSpeakerMatrixIn26Source();
    void selectSpeakerMatrixIn27Source();
    void selectSpeakerMatrixIn28Source();
    void selectSpeakerMatrixIn29Source();
    void selectSpeakerMatrixIn30Source();
    void selectSpeakerMatrixIn31Source();
    void selectSpeakerMatrixIn32Source();
    void selectAltSpeakerSend1Source();
    void selectAltSpeakerSend2Source();
    void selectAltSpeakerSend3Source();
    void selectAltSpeakerSend4Source();
    void selectAltSpeakerSend5Source();
    void selectAltSpeakerSend6Source();
    void selectTalkbackMicIn11Source();
    void selectTalkbackMicIn12Source();
    void selectTalkbackMicIn21Source();
    void selectTalkbackMicIn22Source();
    void cancelMultiSelect();

signals:
    void _updateValue(int address, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Connects each source button's clicked() to its row slot, groups and rows in order.
    void connectRowSlots();
    int userType() const;
    bool isAdministrator() const { return userType() == 0; }
    // The number of direct speaker outputs the unprocessed speaker sets take; their sends are protected.
    int directSpeakerCount() const;
    void applyEnableRules();
    void updateSampleRate();
    void updateAllSources();
    void updateSource(int group, int row);
    bool pressRight(QObject* watched) override;
    // Protected sends end no range; protected speaker matrix inputs are skipped by the writer instead.
    bool canEndRange(int group, int row) const override;
    void openRangeMenu(int group, int first, int count, ColorPushButtonController* button) override;

    Ui_InputPatchTab* m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    QList<ColorPushButtonController*> m_monitorMatrixInSources;
    QList<QLabel*> m_monitorMatrixInTypes;
    QList<ColorPushButtonController*> m_channelStripInASources;
    QList<ColorPushButtonController*> m_channelStripInBSources;
    QList<ColorPushButtonController*> m_speakerMatrixInSources;
    QList<ColorPushButtonController*> m_altSpeakerSendSources;
    QList<ColorPushButtonController*> m_talkbackMicInSources;
};
