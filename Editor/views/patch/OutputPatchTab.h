// The output patch tab: the source of each of the processor's 88 outputs (Dante Out 1-64, AES/EBU Out 1-16,
// Analog Out 1-8), with the output's lock and label. A left click opens an output's routing menu; a
// right-button drag over outputs of one group patches the range from one menu. Locked outputs (set in the
// system settings) are disabled and show their padlock; Dante rows beyond the sample rate's port count hide.
//
// Threads: the memory may call updateValue on a device task; there it only emits the queued _updateValue.
// Everything else runs on the GUI thread.
#pragma once

#include <QList>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "AbstractMenuModule.h"
#include "IMemAPIValueObserver.h"
#include "PatchRangeSelect.h"

class ColorPushButtonController;
class EditorWindow;
class IMemAPI;
class Ui_OutputPatchTab;

class OutputPatchTab : public QWidget,
                       public IMemAPIValueObserver,
                       public AbstractMenuModule,
                       public PatchRangeSelect
{
    Q_OBJECT

public:
    // Output groups of the range selection; None while no selection is in progress.
    enum Group { None = 0, DanteOut, AESEBUOut, AnalogOut, GroupCount };
    static constexpr int kRowPitch = 17;
    // The first row of the right-hand Dante column.
    static constexpr int kDanteRightColumn = 32;

    // window may be null; memAPI is not owned.
    OutputPatchTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~OutputPatchTab() override;
    OutputPatchTab(const OutputPatchTab&) = delete;
    OutputPatchTab& operator=(const OutputPatchTab&) = delete;

    // The lock display rule on one row: the source button is enabled and the padlock hidden exactly while
    // the output is unlocked. Rows outside the group are ignored.
    void updateDanteOutLock(int row);
    void updateAESEBUOutLock(int row);
    void updateAnalogOutLock(int row);

    Ui_OutputPatchTab* form() const { return m_pUi; }
    // The source buttons and lock icons of a group, row 0 first (empty for None).
    const QList<ColorPushButtonController*>& sources(int group) const override;
    const QList<QWidget*>& locks(int group) const;
    int multiSelectEnd() const { return m_multiSelectCurrent; }
    // The outlines the range frame draws now, in tab coordinates (none, one or two).
    QVector<QRect> selectionFrames() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Any thread.
    void updateValue(int address, int x, int y) override;
    void selectDanteOut1Source();
    void selectDanteOut2Source();
    void selectDanteOut3Source();
    void selectDanteOut4Source();
    void selectDanteOut5Source();
    void selectDanteOut6Source();
    void selectDanteOut7Source();
    void selectDanteOut8Source();
    void selectDanteOut9Source();
    void selectDanteOut10Source();
    void selectDanteOut11Source();
    void selectDanteOut12Source();
    void selectDanteOut13Source();
    void selectDanteOut14Source();
    void selectDanteOut15Source();
    void selectDanteOut16Source();
    void selectDanteOut17Source();
    void selectDanteOut18Source();
    void selectDanteOut19Source();
    void selectDanteOut20Source();
    void selectDanteOut21Source();
    void selectDanteOut22Source();
    void selectDanteOut23Source();
    void selectDanteOut24Source();
    void selectDanteOut25Source();
    void selectDanteOut26Source();
    void selectDanteOut27Source();
    void selectDanteOut28Source();
    void selectDanteOut29Source();
    void selectDanteOut30Source();
    void selectDanteOut31Source();
    void selectDanteOut32Source();
    void selectDanteOut33Source();
    void selectDanteOut34Source();
    void selectDanteOut35Source();
    void selectDanteOut36Source();
    void selectDanteOut37Source();
    void selectDanteOut38Source();
    void selectDanteOut39Source();
    void selectDanteOut40Source();
    void selectDanteOut41Source();
    void selectDanteOut42Source();
    void selectDanteOut43Source();
    void selectDanteOut44Source();
    void selectDanteOut45Source();
    void selectDanteOut46Source();
    void selectDanteOut47Source();
    void selectDanteOut48Source();
    void selectDanteOut49Source();
    void selectDanteOut50Source();
    void selectDanteOut51Source();
    void selectDanteOut52Source();
    void selectDanteOut53Source();
    void selectDanteOut54Source();
    void selectDanteOut55Source();
    void selectDanteOut56Source();
    void selectDanteOut57Source();
    void selectDanteOut58Source();
    void selectDanteOut59Source();
    void selectDanteOut60Source();
    void selectDanteOut61Source();
    void selectDanteOut62Source();
    void selectDanteOut63Source();
    void selectDanteOut64Source();
    void selectAESEBUOut1Source();
    void selectAESEBUOut2Source();
    void selectAESEBUOut3Source();
    void selectAESEBUOut4Source();
    void selectAESEBUOut5Source();
    void selectAESEBUOut6Source();
    void selectAESEBUOut7Source();
    void selectAESEBUOut8Source();
    void selectAESEBUOut9Source();
    void selectAESEBUOut10Source();
    void selectAESEBUOut11Source();
    void selectAESEBUOut12Source();
    void selectAESEBUOut13Source();
    void selectAESEBUOut14Source();
    void selectAESEBUOut15Source();
    void selectAESEBUOut16Source();
    void selectAnalogOut1Source();
    void selectAnalogOut2Source();
    void selectAnalogOut3Source();
    void selectAnalogOut4Source();
    void selectAnalogOut5Source();
    void selectAnalogOut6Source();
    void selectAnalogOut7Source();
    void selectAnalogOut8Source();
    void cancelMultiSelect();

signals:
    void _updateValue(int address, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void connectRowSlots();
    void updateLock(int group, int row);
    bool isLocked(int group, int row) const;
    void updateSource(int group, int row);
    void updateAllSources();
    void updateSampleRate();
    bool pressRight(QObject* watched) override;
    void openRangeMenu(int group, int first, int count, ColorPushButtonController* button) override;

    Ui_OutputPatchTab* m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    QList<ColorPushButtonController*> m_danteOutSourceButtons;
    QList<QWidget*> m_danteOutLocks;
    QList<ColorPushButtonController*> m_aesebuOutSourceButtons;
    QList<QWidget*> m_aesebuOutLocks;
    QList<ColorPushButtonController*> m_analogOutSourceButtons;
    QList<QWidget*> m_analogOutLocks;
};
