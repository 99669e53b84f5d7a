// The "MISC" page of the scene settings: the scene library (20 rows; store, copy, paste, delete, rename), the
// sample rate and audio options, and the monitor and speaker matrix output tables with their derived type and
// speaker-set columns. The audio controls and output labels bind themselves by address name; this class adds
// the scene operations with their questions, the sample-rate checks, the derived columns, the visibility of
// rows 17 to 32 and the hand-over of observer calls to the GUI thread.
// All operations run on the GUI thread except updateValue and onUpdateList, which may be called on any
// thread. Scene operations: MISCSettingsTabScenes.cpp; audio and output tables: MISCSettingsTabAudio.cpp.
#pragma once

#include <QList>
#include <QWidget>
#include <string>

#include "IMemAPIValueObserver.h"
#include "ISceneListObserver.h"
#include "SettingsTabToolkit.h"

class EditorWindow;
class ISceneManager;
class QLabel;
class QMouseEvent;
class QRegExpValidator;
class TextEditController;
class Ui_MISCSettingsTab;
class VeskMemAPI;

class MISCSettingsTab : public QWidget, public IMemAPIValueObserver, public ISceneListObserver
{
    Q_OBJECT

public:
    static constexpr int kSceneCount = 20;

    // window may be null (no recent scene, store confirmation on, never busy); memAPI must outlive the tab.
    MISCSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~MISCSettingsTab() override;
    MISCSettingsTab(const MISCSettingsTab&) = delete;
    MISCSettingsTab& operator=(const MISCSettingsTab&) = delete;

    // Rebuilds the 20 scene rows from the library. Never passes a name to the library: the rows only show it.
    void setupSceneList();
    // setupSceneList(), then the selection frame around the selected row.
    void setMISCNonSelect();

    void settingSceneManegement();
    // The row index 0..19 of a row widget, -1 for anything else.
    int focusInSceneManegement(QObject* watched) const;
    void moveSelectScene();
    void showSceneMenu(QMouseEvent* event);
    // Passes the edited name of row index to the library, unless a rebuild is running.
    void changedSceneName(int index);

    void updateMonitorMatrixOutType();
    void updateSpeakerMatrixOutSpeakerSet();

    int selectedScene() const { return m_selectedScene; }
    const Ui_MISCSettingsTab* ui() const { return m_pUi; }

    // Scene names are stored as local 8-bit bytes; these are the tab's only conversions.
    static QString decodeSceneName(const std::string& bytes);
    static std::string encodeSceneName(const QString& name);

signals:
    // Test hooks: after setupSceneList has rebuilt the rows, and after the selection frame is placed.
    void sceneListRebuilt();
    void selectionPlaced();

    void _onUpdateList();
    void _updateValue(int address, int x, int y);

public slots:
    void onUpdateList() override;
    void updateValue(int address, int x, int y) override;
    void onStore();
    void scnCopy();
    void scnPaste();
    void scnDelete();
    void scnRename();
    void updateSampleRate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parameters the tab itself observes or writes (the form's controls bind their own by name).
    enum : int {
        kMainMonitorFormat = 5, // SMD_ITEM_UID_MonMtrxMainMonOutFormat
        kCueOutFormat = 10, // SMD_ITEM_UID_MonMtrxCueOutFormat, x = cue output
        kSlsOutFormat = 11, // SMD_ITEM_UID_MonMtrxSlsOutFormat, x = studio speaker output
        kSpFormat = 123, // SMD_ITEM_UID_SpProcFormat, x = speaker set
        kSpProcess = 124, // SMD_ITEM_UID_SpProcProcess, x = speaker set
        kSceneRecentNum = 174, // SMD_ITEM_UID_DevSceneRecentNum
        kFsInfo = 177, // SMD_ITEM_UID_DevFsInfo, the sample-rate index
    };

    ISceneManager* scenes() const;
    bool isBusy() const;
    // The Ok and Cancel question about the selected slot ("Store to Scene 3?"); true for Ok.
    bool confirmSceneAction(const char* action);
    void setSampleRateSelect(int index);
    void initializeOutputTables();

    Ui_MISCSettingsTab* m_pUi;
    EditorWindow* m_pWindow;
    VeskMemAPI* m_pMemAPI;
    int m_selectedScene = 0;
    QList<QWidget*> m_sceneWidgets;
    QList<TextEditController*> m_sceneNameEdits;
    QList<QLabel*> m_fsLabels;
    QList<QLabel*> m_monitorMatrixOutTypeLabels;
    QList<QLabel*> m_speakerMatrixOutSpeakerSetLabels;
    QRegExpValidator* m_pValidator = nullptr;
    bool m_listUpdating = false; // the changed-name path is held off
    bool m_rebuilding = false;
    bool m_sceneObserver = false;
    SettingsTabToolkit::ObserverRegistrations m_registrations;
    SettingsTabToolkit::ObserverRegistrations m_recentRegistration;
};
