// The "Speaker Matrix" page of the scene settings: the 32 speaker matrix inputs (source shown, channel type,
// process type, change to IIR, filter, cut-off, slope) and the allocation of the speaker sets A to D to the
// matrix or to direct outputs.
//
// The channel types bind themselves by address name. Which parameter each of the other row controls edits,
// which choices it offers and whether it can be opened follow from the input's channel type, process type,
// filter and cut-off; updateSpeakerMatrix rebinds them whenever one of those changes. A right-button drag
// down a column sets one choice on a run of inputs. The allocation controls are unbound: the tab shows the
// stored values, and writes the user's choice itself after the channel budget and the snapshot question.
// Values the tab sets itself (stored values, list rebuilds, set-backs) never run a handler. The allocation
// section is disabled while the editor is online; inputs 17 to 32 are hidden at sample-rate index 4 and
// above. All operations run on the GUI thread except updateValue, which may be called on any thread.
#pragma once

#include <QList>
#include <QWidget>

#include "ColumnSelection.h"
#include "IMemAPIValueObserver.h"
#include "SettingsTabToolkit.h"

class AbstractController;
class ColorPushButtonController;
class EditorWindow;
class PullDownButtonController;
class TextLabelController;
class Ui_SpeakerMatrixSettingsTab;
class VeskMemAPI;

// Puts a dependent pull-down of an input row into a neutral state before it is bound again: unbound, the
// single entry "---", and one of three looks: applicable and editable (active, enabled), applicable but fixed
// by the other settings (active, not enabled), not applicable (not active: disabled, black).
void setSpeakerMatrixPullDownButtonState(PullDownButtonController* control, bool active, bool enabled);

class SpeakerMatrixSettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // window may be null (then nothing ends a selection from outside and the section stays enabled); memAPI
    // must outlive the tab.
    SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    ~SpeakerMatrixSettingsTab() override;
    SpeakerMatrixSettingsTab(const SpeakerMatrixSettingsTab&) = delete;
    SpeakerMatrixSettingsTab& operator=(const SpeakerMatrixSettingsTab&) = delete;

    // Rebinds and restyles the process type, change-to-IIR, filter, cut-off and slope controls of input
    // 0 to 31 from its channel type, process type, filter and cut-off.
    void updateSpeakerMatrix(int input);
    // Rebuilds the four format lists for the sets' pools; writes nothing.
    void updateSpeakerAllocations();
    // The user's change of set 0 to 3's matrix check box or format: budget, question, write.
    void updateSpeakerAllocationMatrix(int set);
    void updateSpeakerAllocationFormat(int set);

    const Ui_SpeakerMatrixSettingsTab* ui() const { return m_pUi; }
    // The running multi-selection: column 1 channel type, 2 process type, 3 filter, 4 cut-off, 5 slope.
    const ColumnSelection& selection() const { return m_selection; }
    int multiSelectAddress() const { return m_multiSelectAddress; }

signals:
    void _updateValue(int address, int addressX, int addressY);

protected slots:
    void updateValue(int address, int addressX, int addressY) override;

private slots:
    // clang-format off
    void updateSpeakerAllocationSpeakerAMatrix() { updateSpeakerAllocationMatrix(0); }
    void updateSpeakerAllocationSpeakerBMatrix() { updateSpeakerAllocationMatrix(1); }
    void updateSpeakerAllocationSpeakerCMatrix() { updateSpeakerAllocationMatrix(2); }
    void updateSpeakerAllocationSpeakerDMatrix() { updateSpeakerAllocationMatrix(3); }
    void updateSpeakerAllocationSpeakerAFormat() { updateSpeakerAllocationFormat(0); }
    void updateSpeakerAllocationSpeakerBFormat() { updateSpeakerAllocationFormat(1); }
    void updateSpeakerAllocationSpeakerCFormat() { updateSpeakerAllocationFormat(2); }
    void updateSpeakerAllocationSpeakerDFormat() { updateSpeakerAllocationFormat(3); }
    // clang-format on
    void updateOnline();
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The window's online state; a seam for tests that have no main window.
    virtual bool isEditorOnline() const;

private:
    int value(int address, int x) const;
    void showValue(AbstractController* control, int value);
    void setFormatList(int set, int fsIndex);
    void endMultiSelect();
    void finishMultiSelect();
    const QList<PullDownButtonController*>& columnList(int column) const;

    Ui_SpeakerMatrixSettingsTab* m_pUi;
    EditorWindow* m_pEditorWindow;
    VeskMemAPI* m_pMemAPI;
    bool m_updatingAllocations = false;
    QList<TextLabelController*> m_sourceList;
    QList<PullDownButtonController*> m_channelTypeList;
    QList<PullDownButtonController*> m_processTypeList;
    QList<QWidget*> m_changeToIIRBaseList;
    QList<ColorPushButtonController*> m_changeToIIRButtonList;
    QList<PullDownButtonController*> m_filterList;
    QList<PullDownButtonController*> m_cutOffList;
    QList<PullDownButtonController*> m_slopeList;
    QList<ColorPushButtonController*> m_speakerMatrixButtonList;
    QList<PullDownButtonController*> m_speakerFormatList;
    // Column, start and end of the multi-selection, and the address its start control was bound to (-1
    // while none runs).
    ColumnSelection m_selection;
    int m_multiSelectAddress = -1;
    // True while the tab sets an allocation control itself (a shown value or a set-back).
    bool m_showing = false;
    SettingsTabToolkit::ObserverRegistrations m_registrations;
};
