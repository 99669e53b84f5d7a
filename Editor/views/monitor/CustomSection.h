// The panel of the 35 user-assignable keys on the main view. Each key is a control bound to address 200
// with x = key index: it shows its function's lamp and executes the function when pressed. The panel
// decides per key, from its function code and the parameters that function depends on, whether the key is
// shown, accepts presses, shows its own colour or the grey look, and latches or acts only while held.
// All refresh work runs on the GUI thread; updateValue and onUpdateList may be called on any thread.
#pragma once

#include <QList>
#include <QWidget>
#include <string>

#include "IMemAPIValueObserver.h"
#include "ISnapshotListObserver.h"
#include "UserKeyRules.h"

class ColorPushButtonController;
class EditorWindow;
class IMemAPI;
class ISceneManager;
class Ui_CustomSection;
class VeskMemAPI;

class CustomSection : public QWidget, public IMemAPIValueObserver, public ISnapshotListObserver
{
    Q_OBJECT

public:
    // The editor's talkback key behaviour: talkback destination keys latch or act while held.
    enum TalkbackButtonBehavior { Latch = 0, Momentary = 1 };

    static constexpr int kKeys = 35;

    // The window is not used by the panel.
    CustomSection(QWidget* parent, EditorWindow* window, VeskMemAPI* api);
    // scenes gives the current scene's snapshot library; both must outlive the panel.
    CustomSection(QWidget* parent, IMemAPI* api, ISceneManager* scenes);
    ~CustomSection() override;
    CustomSection(const CustomSection&) = delete;
    CustomSection& operator=(const CustomSection&) = delete;

    // Refreshes one key; keys outside 0..34 are ignored.
    void updateUserAssignable(int key);
    void setTalkbackButtonBehavior(TalkbackButtonBehavior behavior);
    TalkbackButtonBehavior talkbackButtonBehavior() const { return m_talkback; }
    ColorPushButtonController* key(int index) const;

signals:
    void _updateValue(int address, int x, int y);
    void _onUpdateList();

public slots:
    void updateValue(int address, int x, int y) override;
    void onUpdateList() override;

private:
    enum class Refresh { None, Key, All };

    void registerAll(bool on);
    // Keys 0 to 34 in order, each parameter that several keys share read once.
    void refreshAll();
    Refresh refreshFor(int address) const;
    bool snapshotExists(int index) const;
    void setSnapshotObserver(bool on);

    Ui_CustomSection* m_ui;
    IMemAPI* m_api;
    ISceneManager* m_scenes;
    UserKeyRules m_rules;
    QList<ColorPushButtonController*> m_keys;
    TalkbackButtonBehavior m_talkback = Latch;
    int m_function, m_label, m_colour;
    // Parameters whose change may alter any key, in registration order: (address, x count).
    QList<QPair<int, int>> m_shared;
};
