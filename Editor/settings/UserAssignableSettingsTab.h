// The "User Assignable" tab of the scene settings: each of the processor's 35 user keys gets a label, a
// colour, a function and the function's parameter. The keys show twice: as coloured cells on the place panel,
// five to a row, and as editor rows in two columns (keys 1 to 18, 19 to 35). The label editors bind
// themselves to item 172; the tab draws colour (173) and function code (171, type << 16 | parameter position)
// itself and writes the function code from its pull-downs. The colour comes from the colour pop-up, opened by
// a click on a colour button or by a right-button drag down the colour buttons; a drag down the function
// pull-downs gives a run of keys one function from a menu.
//
// Refreshes hold the change handlers off, so only the user's own choice writes a function code, once. A code
// the lists cannot show (type 1, a type above 20, a position beyond its list) stays stored: its pull-down
// shows a blank caption ("Custom Function" for type 1) until the user chooses. Everything runs on the GUI
// thread except updateValue, which may be called on any thread.
#pragma once

#include <QList>
#include <QPolygon>
#include <QWidget>
#include <array>
#include <atomic>

#include "ColumnSelection.h"
#include "IMemAPIValueObserver.h"
#include "SettingsTabToolkit.h"

class ColorPushButtonController;
class EditorWindow;
class IMemAPI;
class PullDownButtonController;
class QLabel;
class QPixmap;
class Ui_UserAssignableSettingsTab;
class UserAssignableColorPopup;
class VeskMemAPI;

// The display names of function types 0 to 20, and the type at each of the 20 positions of the function list
// (type 1 has a name but no position: it is never offered).
extern const char* const g_uaFunctionNames[21];
extern const int g_uaFunctionListTypes[20];

class UserAssignableSettingsTab : public QWidget, public IMemAPIValueObserver
{
    Q_OBJECT

public:
    // window only sends interrupted(); memAPI must outlive the tab.
    UserAssignableSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI);
    // The same on any memory interface; window may be null (tests). The colour pop-up brackets its writes
    // only on a VeskMemAPI.
    UserAssignableSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~UserAssignableSettingsTab() override;
    UserAssignableSettingsTab(const UserAssignableSettingsTab&) = delete;
    UserAssignableSettingsTab& operator=(const UserAssignableSettingsTab&) = delete;

    void updateUserAssignable(int index);
    void selectUserAssignable(int index);
    void changeFunction(int index);
    void changeParameter(int index);
    // Keys first..last (last -1: first alone), placed below key first's colour button on its screen.
    void openColorPalette(int first, int last);

    // The parameter list of a function type: "---" for a type without parameters or unknown.
    static QStringList parameterTexts(int type);
    // The outline around keys lo..hi on the place panel (panel coordinates), closed: the last point repeats
    // the first.
    static QPolygon placeOutline(int lo, int hi);
    // Where a pop-up of size goes for an anchor: on the screen, as near the anchor as it fits.
    static QPoint clampToScreen(const QPoint& anchor, const QSize& size, const QRect& screen);

    const Ui_UserAssignableSettingsTab* ui() const { return m_pUi; }
    const ColumnSelection& selection() const { return m_selection; }
    UserAssignableColorPopup* colorPalette() const { return m_pColorPalette; }

signals:
    void _updateValue(int address, int addressX, int addressY);
    void colorPaletteClosed();

protected slots:
    void updateValue(int address, int addressX, int addressY) override;

private slots:
    // clang-format off
    void openColorPalette1() { openColorPalette(0, -1); }
    void openColorPalette2() { openColorPalette(1, -1); }
    void openColorPalette3() { openColorPalette(2, -1); }
    void openColorPalette4() { openColorPalette(3, -1); }
    void openColorPalette5() { openColorPalette(4, -1); }
    void openColorPalette6() { openColorPalette(5, -1); }
    void openColorPalette7() { openColorPalette(6, -1); }
    void openColorPalette8() { openColorPalette(7, -1); }
    void openColorPalette9() { openColorPalette(8, -1); }
    void openColorPalette10() { openColorPalette(9, -1); }
    void openColorPalette11() { openColorPalette(10, -1); }
    void openColorPalette12() { openColorPalette(11, -1); }
    void openColorPalette13() { openColorPalette(12, -1); }
    void openColorPalette14() { openColorPalette(13, -1); }
    void openColorPalette15() { openColorPalette(14, -1); }
    void openColorPalette16() { openColorPalette(15, -1); }
    void openColorPalette17() { openColorPalette(16, -1); }
    void openColorPalette18() { openColorPalette(17, -1); }
    void openColorPalette19() { openColorPalette(18, -1); }
    void openColorPalette20() { openColorPalette(19, -1); }
    void openColorPalette21() { openColorPalette(20, -1); }
    void openColorPalette22() { openColorPalette(21, -1); }
    void openColorPalette23() { openColorPalette(22, -1); }
    void openColorPalette24() { openColorPalette(23, -1); }
    void openColorPalette25() { openColorPalette(24, -1); }
    void openColorPalette26() { openColorPalette(25, -1); }
    void openColorPalette27() { openColorPalette(26, -1); }
    void openColorPalette28() { openColorPalette(27, -1); }
    void openColorPalette29() { openColorPalette(28, -1); }
    void openColorPalette30() { openColorPalette(29, -1); }
    void openColorPalette31() { openColorPalette(30, -1); }
    void openColorPalette32() { openColorPalette(31, -1); }
    void openColorPalette33() { openColorPalette(32, -1); }
    void openColorPalette34() { openColorPalette(33, -1); }
    void openColorPalette35() { openColorPalette(34, -1); }
    void changeFunction1() { changeFunction(0); }
    void changeFunction2() { changeFunction(1); }
    void changeFunction3() { changeFunction(2); }
    void changeFunction4() { changeFunction(3); }
    void changeFunction5() { changeFunction(4); }
    void changeFunction6() { changeFunction(5); }
    void changeFunction7() { changeFunction(6); }
    void changeFunction8() { changeFunction(7); }
    void changeFunction9() { changeFunction(8); }
    void changeFunction10() { changeFunction(9); }
    void changeFunction11() { changeFunction(10); }
    void changeFunction12() { changeFunction(11); }
    void changeFunction13() { changeFunction(12); }
    void changeFunction14() { changeFunction(13); }
    void changeFunction15() { changeFunction(14); }
    void changeFunction16() { changeFunction(15); }
    void changeFunction17() { changeFunction(16); }
    void changeFunction18() { changeFunction(17); }
    void changeFunction19() { changeFunction(18); }
    void changeFunction20() { changeFunction(19); }
    void changeFunction21() { changeFunction(20); }
    void changeFunction22() { changeFunction(21); }
    void changeFunction23() { changeFunction(22); }
    void changeFunction24() { changeFunction(23); }
    void changeFunction25() { changeFunction(24); }
    void changeFunction26() { changeFunction(25); }
    void changeFunction27() { changeFunction(26); }
    void changeFunction28() { changeFunction(27); }
    void changeFunction29() { changeFunction(28); }
    void changeFunction30() { changeFunction(29); }
    void changeFunction31() { changeFunction(30); }
    void changeFunction32() { changeFunction(31); }
    void changeFunction33() { changeFunction(32); }
    void changeFunction34() { changeFunction(33); }
    void changeFunction35() { changeFunction(34); }
    void changeParameter1() { changeParameter(0); }
    void changeParameter2() { changeParameter(1); }
    void changeParameter3() { changeParameter(2); }
    void changeParameter4() { changeParameter(3); }
    void changeParameter5() { changeParameter(4); }
    void changeParameter6() { changeParameter(5); }
    void changeParameter7() { changeParameter(6); }
    void changeParameter8() { changeParameter(7); }
    void changeParameter9() { changeParameter(8); }
    void changeParameter10() { changeParameter(9); }
    void changeParameter11() { changeParameter(10); }
    void changeParameter12() { changeParameter(11); }
    void changeParameter13() { changeParameter(12); }
    void changeParameter14() { changeParameter(13); }
    void changeParameter15() { changeParameter(14); }
    void changeParameter16() { changeParameter(15); }
    void changeParameter17() { changeParameter(16); }
    void changeParameter18() { changeParameter(17); }
    void changeParameter19() { changeParameter(18); }
    void changeParameter20() { changeParameter(19); }
    void changeParameter21() { changeParameter(20); }
    void changeParameter22() { changeParameter(21); }
    void changeParameter23() { changeParameter(22); }
    void changeParameter24() { changeParameter(23); }
    void changeParameter25() { changeParameter(24); }
    void changeParameter26() { changeParameter(25); }
    void changeParameter27() { changeParameter(26); }
    void changeParameter28() { changeParameter(27); }
    void changeParameter29() { changeParameter(28); }
    void changeParameter30() { changeParameter(29); }
    void changeParameter31() { changeParameter(30); }
    void changeParameter32() { changeParameter(31); }
    void changeParameter33() { changeParameter(32); }
    void changeParameter34() { changeParameter(33); }
    void changeParameter35() { changeParameter(34); }
    // clang-format on
    void colorPaletteClose();
    void cancelMultiSelect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Mode { NoMode = 0, ColorMode = 1, FunctionMode = 2 };

    int readValue(int address, int x, int y = 0) const;
    bool mouseEvent(QWidget* control, QEvent* event);
    void runFunctionMenu(int lo, int hi);
    void resetMultiSelect();
    void setMarkersVisible(bool visible);
    void repaintSelection();

    Ui_UserAssignableSettingsTab* m_pUi;
    EditorWindow* m_pEditorWindow;
    IMemAPI* m_pMemAPI;
    QPixmap* m_pWhitePulldownPixmap = nullptr;
    QPixmap* m_pBlackPulldownPixmap = nullptr;
    QList<QWidget*> m_placeList;
    QList<QLabel*> m_placeLabelList;
    QList<QWidget*> m_rowList;
    QList<ColorPushButtonController*> m_colorList;
    QList<PullDownButtonController*> m_functionList;
    QList<PullDownButtonController*> m_parameterList;
    // The running multi-selection: column 1 the colour buttons, 2 the function pull-downs (the mode), with
    // the start and current key.
    ColumnSelection m_selection;
    UserAssignableColorPopup* m_pColorPalette = nullptr;
    // True while a refresh sets pull-downs: their change handlers then write nothing.
    bool m_redrawing = false;
    // Keys with a relayed refresh not yet run: further notices of such a key from another thread add no
    // second one, since the refresh reads the whole key when it runs.
    std::array<std::atomic<bool>, 35> m_refreshPending{};
    SettingsTabToolkit::ObserverRegistrations m_registrations;
};
