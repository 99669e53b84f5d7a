// The sub view: the 20 snapshots of the current scene (store, recall, copy, paste, delete, naming, locking)
// beside the monitor and cue trims, the cue and studio speaker output trims and MUTE keys, lip-sync delay,
// the LFE switches, the oscillator and the talkback keys and mic trims. The form binds every control to its
// parameter; this class adds the snapshot rows and their selection frame, the snapshot commands, and the
// rules that enable, colour and show the controls from the memory.
//
// Sources: SubView.cpp (snapshot list and commands), SubViewRules.cpp (enabling rules of the controls).
// Threads: GUI thread only, except updateValue and onUpdateList, which a device task may call; called there
// they only emit their queued private signal.
#pragma once

#include <QPoint>
#include <QString>
#include <vector>

#include "EditorView.h"
#include "EditorWindow.h"
#include "IMemAPIValueObserver.h"
#include "ISnapshotListObserver.h"

class ColorPushButtonController;
class KnobController;
class QLabel;
class SnapShotView;
class Ui_SubView;

class SubView : public EditorView, public IMemAPIValueObserver, public ISnapshotListObserver
{
    Q_OBJECT

public:
    static constexpr int kSnapshots = 20;
    static constexpr int kColumns = 8;

    SubView(EditorWindow* window, VeskMemAPI* memAPI);
    ~SubView() override;
    SubView(const SubView&) = delete;
    SubView& operator=(const SubView&) = delete;

    // Places the selection frame on m_selectedSnap and refreshes Store and Recall.
    void moveSelectSnap();
    void setupSnapList();
    void updateStoreRecall();
    // Re-reads the selected slot's lock flag into its row.
    void updateLockPart();
    QString getDeleteSnapMessage() const;
    void showMenu(const QPoint& globalPos);
    void setTalkbackButtonBehavior(EditorWindow::TalkbackButtonBehavior behavior);
    EditorWindow::TalkbackButtonBehavior talkbackButtonBehavior() const { return m_talkbackBehavior; }

    Ui_SubView* ui() const { return m_pUi; }
    SnapShotView* row(int index) const;
    // The selection frame's bars: top, bottom, left, right.
    QWidget* selectionBar(int side) const;

    // Library index 0..19 of the selected slot; the main window resets it to 0 (then moveSelectSnap).
    int m_selectedSnap = 0;

signals:
    void _onUpdateList();
    void _updateValue(int address, int x, int y);

public slots:
    void onStore();
    void onRecall();
    void subCopy();
    void subPaste();
    void subDelete();
    void subRename();
    void updateValue(int address, int x, int y) override;
    void onUpdateList() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Memory addresses the rules follow, resolved by name once.
    struct Addresses
    {
        int sourceFormat, cueSourceFormat, cueOutFormat, slsOutFormat, slsAutoCut, spMtrxInType, gpiInFunc,
            gpiInTrig, fsInfo, userAssignFunction;
    };

    QWidget* createBarWidget(const QRect& rect);
    bool isBusy() const;
    // Asks with Ok and Cancel (default Cancel); true for Ok.
    bool confirm(const QString& text);

    // Enabling rules (SubViewRules.cpp).
    void registerObservers(bool on);
    void applyAllRules();
    void enableMonitorKnob(int x);
    void enableCueTrimKnob(int x);
    void enableCueOutputKnob(int x);
    void enableSlsKnob(int x);
    void enableSlsAutoCutLabel(int x);
    void enableTbButton(int x);
    void enableLFEButton();
    void enableButton(ColorPushButtonController* button, int index, int gpiType, bool enable,
                      bool muteColours);
    int value(int address, int x) const;

    Ui_SubView* m_pUi;
    QWidget* m_pSelectTopBar;
    QWidget* m_pSelectBottomBar;
    QWidget* m_pSelectLeftBar;
    QWidget* m_pSelectRightBar;
    std::vector<SnapShotView*> m_snapShotViews;
    int m_updatingList = 0;
    Addresses m_address;
    std::vector<KnobController*> m_trimKnobs, m_cueTrimKnobs, m_cueSendKnobs, m_slsSendKnobs;
    std::vector<ColorPushButtonController*> m_cueMuteButtons, m_slsMuteButtons, m_talkbackButtons;
    std::vector<QLabel*> m_autoCutLabels;
    EditorWindow::TalkbackButtonBehavior m_talkbackBehavior = EditorWindow::Latch;
};
