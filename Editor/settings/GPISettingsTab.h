// The "GPI" page of the global settings: 16 GPI input rows (trigger, function, parameter) and 10 GPI output
// rows (function, parameter, behaviour). Function and parameter pull-downs are unbound; the tab draws them
// from the function codes (function number << 16 | parameter index) of items 78 and 75 and the triggers of
// item 77, and writes the user's choices back. The behaviour pull-downs bind themselves to item 76. A
// right-button drag down the input function, trigger, output function or behaviour column sets several rows
// at once.
//
// Redraws hold the change handlers off, so only the user's own choice writes a function code, once. A code
// the lists cannot show (function or index out of range) stays stored, drawn with a blank caption, until the
// user chooses. The one exception is the trigger: a redraw corrects a stored trigger its function does not
// allow. All operations run on the GUI thread except updateValue, which may be called on any thread.
#pragma once

#include <QList>
#include <QWidget>

#include "ColumnSelection.h"
#include "IMemAPIValueObserver.h"
#include "SettingsTabToolkit.h"

class EditorWindow;
class IMemAPI;
class PullDownButtonController;
class Ui_GPISettingsTab;
class VeskMemAPI;

extern const char* const g_gpiInFunctionNames[16];
extern const char* const g_gpiOutFunctionNames[21];
extern const QString g_noAssignText;

class GPISettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // window only sends interrupted(); memAPI must outlive the tab.
    GPISettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    // The same on any memory interface; window may be null (tests).
    GPISettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~GPISettingsTab() override;
    GPISettingsTab(const GPISettingsTab&) = delete;
    GPISettingsTab& operator=(const GPISettingsTab&) = delete;

    enum TriggerType { NoTrigger = 0, EdgeOnly = 1, LevelAndEdge = 2 };

    void updateGPIOIn(int row);
    int getGPIInTriggerType(int row) const;
    void changeGPIOInFunction(int row);
    void changeGPIOInParameter(int row);
    void changeGPIOInTrigger(int row);
    void updateGPIOOut(int row);
    void changeGPIOOutFunction(int row);
    void changeGPIOOutParameter(int row);

    const Ui_GPISettingsTab* ui() const { return m_pUi; }
    const ColumnSelection& selection() const { return m_selection; }

signals:
    void _updateValue(int address, int addressX, int addressY);

protected slots:
    void updateValue(int address, int addressX, int addressY) override;

private slots:
    // clang-format off
    void changeGPIOInFunction1() { changeGPIOInFunction(0); }
    void changeGPIOInFunction2() { changeGPIOInFunction(1); }
    void changeGPIOInFunction3() { changeGPIOInFunction(2); }
    void changeGPIOInFunction4() { changeGPIOInFunction(3); }
    void changeGPIOInFunction5() { changeGPIOInFunction(4); }
    void changeGPIOInFunction6() { changeGPIOInFunction(5); }
    void changeGPIOInFunction7() { changeGPIOInFunction(6); }
    void changeGPIOInFunction8() { changeGPIOInFunction(7); }
    void changeGPIOInFunction9() { changeGPIOInFunction(8); }
    void changeGPIOInFunction10() { changeGPIOInFunction(9); }
    void changeGPIOInFunction11() { changeGPIOInFunction(10); }
    void changeGPIOInFunction12() { changeGPIOInFunction(11); }
    void changeGPIOInFunction13() { changeGPIOInFunction(12); }
    void changeGPIOInFunction14() { changeGPIOInFunction(13); }
    void changeGPIOInFunction15() { changeGPIOInFunction(14); }
    void changeGPIOInFunction16() { changeGPIOInFunction(15); }
    void changeGPIOInParameter1() { changeGPIOInParameter(0); }
    void changeGPIOInParameter2() { changeGPIOInParameter(1); }
    void changeGPIOInParameter3() { changeGPIOInParameter(2); }
    void changeGPIOInParameter4() { changeGPIOInParameter(3); }
    void changeGPIOInParameter5() { changeGPIOInParameter(4); }
    void changeGPIOInParameter6() { changeGPIOInParameter(5); }
    void changeGPIOInParameter7() { changeGPIOInParameter(6); }
    void changeGPIOInParameter8() { changeGPIOInParameter(7); }
    void changeGPIOInParameter9() { changeGPIOInParameter(8); }
    void changeGPIOInParameter10() { changeGPIOInParameter(9); }
    void changeGPIOInParameter11() { changeGPIOInParameter(10); }
    void changeGPIOInParameter12() { changeGPIOInParameter(11); }
    void changeGPIOInParameter13() { changeGPIOInParameter(12); }
    void changeGPIOInParameter14() { changeGPIOInParameter(13); }
    void changeGPIOInParameter15() { changeGPIOInParameter(14); }
    void changeGPIOInParameter16() { changeGPIOInParameter(15); }
    void changeGPIOInTrigger1() { changeGPIOInTrigger(0); }
    void changeGPIOInTrigger2() { changeGPIOInTrigger(1); }
    void changeGPIOInTrigger3() { changeGPIOInTrigger(2); }
    void changeGPIOInTrigger4() { changeGPIOInTrigger(3); }
    void changeGPIOInTrigger5() { changeGPIOInTrigger(4); }
    void changeGPIOInTrigger6() { changeGPIOInTrigger(5); }
    void changeGPIOInTrigger7() { changeGPIOInTrigger(6); }
    void changeGPIOInTrigger8() { changeGPIOInTrigger(7); }
    void changeGPIOInTrigger9() { changeGPIOInTrigger(8); }
    void changeGPIOInTrigger10() { changeGPIOInTrigger(9); }
    void changeGPIOInTrigger11() { changeGPIOInTrigger(10); }
    void changeGPIOInTrigger12() { changeGPIOInTrigger(11); }
    void changeGPIOInTrigger13() { changeGPIOInTrigger(12); }
    void changeGPIOInTrigger14() { changeGPIOInTrigger(13); }
    void changeGPIOInTrigger15() { changeGPIOInTrigger(14); }
    void changeGPIOInTrigger16() { changeGPIOInTrigger(15); }
    void changeGPIOOutFunction1() { changeGPIOOutFunction(0); }
    void changeGPIOOutFunction2() { changeGPIOOutFunction(1); }
    void changeGPIOOutFunction3() { changeGPIOOutFunction(2); }
    void changeGPIOOutFunction4() { changeGPIOOutFunction(3); }
    void changeGPIOOutFunction5() { changeGPIOOutFunction(4); }
    void changeGPIOOutFunction6() { changeGPIOOutFunction(5); }
    void changeGPIOOutFunction7() { changeGPIOOutFunction(6); }
    void changeGPIOOutFunction8() { changeGPIOOutFunction(7); }
    void changeGPIOOutFunction9() { changeGPIOOutFunction(8); }
    void changeGPIOOutFunction10() { changeGPIOOutFunction(9); }
    void changeGPIOOutParameter1() { changeGPIOOutParameter(0); }
    void changeGPIOOutParameter2() { changeGPIOOutParameter(1); }
    void changeGPIOOutParameter3() { changeGPIOOutParameter(2); }
    void changeGPIOOutParameter4() { changeGPIOOutParameter(3); }
    void changeGPIOOutParameter5() { changeGPIOOutParameter(4); }
    void changeGPIOOutParameter6() { changeGPIOOutParameter(5); }
    void changeGPIOOutParameter7() { changeGPIOOutParameter(6); }
    void changeGPIOOutParameter8() { changeGPIOOutParameter(7); }
    void changeGPIOOutParameter9() { changeGPIOOutParameter(8); }
    void changeGPIOOutParameter10() { changeGPIOOutParameter(9); }
    // clang-format on
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int readValue(int address, int x) const;
    void writeValue(int address, int x, int y, int value);
    int triggerTypeOfCode(int code) const;
    void setTriggerGreying(int startType);
    void restoreTriggerColours();
    void applyChoice(int column, int top, int bottom, int value, int startType);

    Ui_GPISettingsTab* m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    QList<PullDownButtonController*> m_GPIInFunctionList;
    QList<PullDownButtonController*> m_GPIInParameterList;
    QList<PullDownButtonController*> m_GPIInTriggerList;
    QList<PullDownButtonController*> m_GPIOutFunctionList;
    QList<PullDownButtonController*> m_GPIOutParameterList;
    QList<PullDownButtonController*> m_GPIOutBehaviorList;
    // The running multi-selection: column 0 none, 1 input functions, 2 input triggers, 3 output functions,
    // 4 output behaviours; start and current row as the toolkit keeps them.
    ColumnSelection m_selection;
    // True while a redraw sets pull-downs: their change handlers then write nothing.
    bool m_redrawing = false;
    SettingsTabToolkit::ObserverRegistrations m_registrations;
};
