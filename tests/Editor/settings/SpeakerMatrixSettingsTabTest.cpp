// The Speaker Matrix tab on a real memory: the form against the layout rules, the meta-object's methods, the
// input rows' bindings and looks by channel type, process type, filter and cut-off, the speaker allocation
// (pools, snapshot question, values shown without writing) and the right-button multi-selection driven by
// hand-made mouse events.
#include <QApplication>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QRect>
#include <QTest>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "AbstractMenuModule.h"
#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "IMemAPIValueObserver.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "ModalResponder.h"
#include "PullDownButtonController.h"
#include "RecordingRegistrationsMemAPI.h"
#include "SettingsWindowFixture.h"
#include "SpeakerMatrixSettingsTab.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerMatrixSettingsTab.h"

namespace {

// The memory addresses the tab binds to, named as this test uses them. The x of a cell is the
// input index 0 to 31 for row addresses and the set index 0 to 3 for Process and Format.
enum : int {
    Format = 123,
    Process = 124,
    Type = 126,
    ChangeIIR = 128,
    Method = 129,
    Filter = 130,
    FilterLfe = 131,
    LpfFreq = 133,
    HpfSlope = 134,
    LpfSlope = 135,
    InPatch = 157,
    Fs = 177
};

// Records every stored change of the watched addresses, in order.
struct WriteSpy : IMemAPIValueObserver
{
    // Registers x 0 to 31 at y 0 for each address, so a write to any input or set of a watched
    // address is seen.
    WriteSpy(IMemAPI& api, std::vector<int> addresses)
        : api(api)
        , addresses(std::move(addresses))
    {
        for (int a : this->addresses) {
            for (int x = 0; x < 32; ++x) {
                api.registerValueObserver(this, a, x, 0);
            }
        }
    }
    // Withdraws exactly the cells registered above. Each spy is a local in a test, so it ends
    // before the fixture's memory.
    ~WriteSpy()
    {
        for (int a : addresses) {
            for (int x = 0; x < 32; ++x) {
                api.unregisterValueObserver(this, a, x, 0);
            }
        }
    }
    // Keeps only the address and x of each notice, in arrival order; y is ignored.
    void updateValue(int address, int x, int) override { writes.emplace_back(address, x); }
    IMemAPI& api;
    std::vector<int> addresses;
    std::vector<std::pair<int, int>> writes;
};

// Lets a test choose the online state through the online field instead of a real connection.
class OnlineTab : public SpeakerMatrixSettingsTab
{
public:
    using SpeakerMatrixSettingsTab::SpeakerMatrixSettingsTab;
    bool online = false;

protected:
    bool isEditorOnline() const override { return online; }
};

// numbers(6) gives "0" to "6", seven entries; numbers(32) gives 33.
QStringList numbers(int last)
{
    QStringList list;
    for (int k = 0; k <= last; ++k) {
        list << QString::number(k);
    }
    return list;
}

// Builds the event with both local and global positions and delivers it synchronously, so the
// tab's handling is done when this returns.
void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A right-button press on start and a move onto `to` (moves reach the start control, which holds the mouse).
void rightDrag(QWidget* tab, QWidget* start, QWidget* to)
{
    mouse(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    // The target point is (5, 5) inside `to`, mapped through the tab into the start control's
    // coordinates, because the start control receives the moves. It may lie outside the start
    // control's own rectangle.
    mouse(start, QEvent::MouseMove, start->mapFrom(tab, to->mapTo(tab, QPoint(5, 5))), Qt::NoButton,
          Qt::RightButton);
}

void rightRelease(QWidget* start)
{
    // No buttons are held after the release, which ends the drag.
    mouse(start, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
}

class SpeakerMatrixTab : public GuiTest
{
protected:
    void TearDown() override
    {
        // The tab is destroyed, and so withdraws its registrations, before the base class's
        // teardown and while the fixture's memory still exists.
        tab.reset();
        GuiTest::TearDown();
    }

    void build()
    {
        // Built without parent widgets, bound to the fixture's memory and shown, so that
        // visibility checks and mouse handling behave as in a window.
        tab = std::make_unique<OnlineTab>(nullptr, nullptr, &api);
        EditorWindow::setMemAPI(tab.get(), &api);
        tab->show();
    }
    // Input is zero-based while widget names count from 1: pull(0, "Filter") finds
    // m_pSpeakerMatrix1Filter.
    PullDownButtonController* pull(int input, const char* suffix) const
    {
        return tab->findChild<PullDownButtonController*>(
            QStringLiteral("m_pSpeakerMatrix%1%2").arg(input + 1).arg(QLatin1String(suffix)));
    }
    QWidget* widget(const QString& name) const { return tab->findChild<QWidget*>(name); }
    int stored(int address, int x) const { return api.getValue(address, x, 0, nullptr); }
    // Stores scene 0 and a snapshot in it, so snapshots() reports 1 and allocation writes ask the
    // snapshot question. The snapshot interface is owned and deleted by the unique_ptr.
    void storeSceneWithSnapshot()
    {
        ISceneManager* scenes = api.getSceneIF();
        ASSERT_TRUE(scenes->store(0));
        std::unique_ptr<ISnapshotManager>(scenes->getSnapshotIF())->store(0);
        ASSERT_EQ(snapshots(), 1);
    }
    int snapshots() const
    {
        // With no snapshot interface, 0 snapshots are reported.
        std::unique_ptr<ISnapshotManager> library(api.getSceneIF()->getSnapshotIF());
        return library ? library->getNumOfSnapshot() : 0;
    }
    // Formats are zeroed first and written last, so no set keeps an old format while its process
    // changes. ShownValuesNeverWrite shows that the memory itself clears a matrix format that no
    // longer fits.
    void setSets(const int (&process)[4], const int (&format)[4])
    {
        for (int k = 0; k < 4; ++k) {
            api.setValue(Format, k, 0, 0);
        }
        for (int k = 0; k < 4; ++k) {
            api.setValue(Process, k, 0, process[k]);
        }
        for (int k = 0; k < 4; ++k) {
            api.setValue(Format, k, 0, format[k]);
        }
    }
    // Set 0 is 'A': matrixBox(1) finds m_pSpeakerAllocationSpeakerBMatrixButton.
    ColorPushButtonController* matrixBox(int set) const
    {
        return tab->findChild<ColorPushButtonController*>(
            QStringLiteral("m_pSpeakerAllocationSpeaker%1MatrixButton").arg(QChar('A' + set)));
    }
    PullDownButtonController* formatMenu(int set) const
    {
        return tab->findChild<PullDownButtonController*>(
            QStringLiteral("m_pSpeakerAllocationSpeaker%1Format").arg(QChar('A' + set)));
    }

    VeskMemAPI api;
    ModalResponder boxes;
    std::unique_ptr<OnlineTab> tab;
};

// ---- Form -------------------------------------------------------------------------------------------------

// Every row widget against the row rule (pitch 17, column x, container offset), classes, parents, indexes,
// focus policies, images; the headers, the allocation section and the texts of the translation step.
TEST_F(SpeakerMatrixTab, FormFollowsTheLayoutRules)
{
    // The generated form alone, on a plain host widget, without the tab's logic or bindings.
    QWidget host;
    Ui_SpeakerMatrixSettingsTab form;
    form.setupUi(&host);
    EXPECT_EQ(host.objectName(), QStringLiteral("SpeakerMatrixSettingsTab"));
    EXPECT_EQ(host.size(), QSize(1360, 663));
    EXPECT_EQ(host.palette().color(QPalette::Window), QColor(135, 136, 136));
    EXPECT_EQ(host.font().family(), QStringLiteral("M+ 1c regular"));

    const QPixmap rowImage(QStringLiteral(":/Editor/Images/pulldown_77x16 .png"));
    const QPixmap setImage(QStringLiteral(":/Editor/Images/pulldown_71x16 .png"));
    ASSERT_EQ(rowImage.size(), QSize(77, 48));
    ASSERT_EQ(setImage.size(), QSize(71, 48));
    // x is given in tab coordinates; indexed means addressX() must equal the row index, and list
    // is the pull-down's expected entries.
    const struct
    {
        const char* suffix;
        const char* cls;
        int x, width;
        Qt::FocusPolicy focus;
        bool indexed;
        QStringList list;
    } columns[] = {
        {"Number", "QLabel", 17, 19, Qt::NoFocus, false, {}},
        {"Source", "TextLabelController", 37, 103, Qt::NoFocus, false, {}},
        {"ChannelType", "PullDownButtonController", 141, 77, Qt::ClickFocus, true, {"---", "Monitor", "LFE"}},
        {"ProcessType", "PullDownButtonController", 219, 77, Qt::ClickFocus, true, {"IIR", "FIR"}},
        {"ChangeToIIRBase", "QWidget", 297, 87, Qt::ClickFocus, false, {}},
        {"Filter", "PullDownButtonController", 385, 77, Qt::ClickFocus, true, {"HPF", "LPF", "THRU"}},
        {"CutOff", "PullDownButtonController", 463, 77, Qt::ClickFocus, true, {"80Hz", "120Hz"}},
        {"Slope", "PullDownButtonController", 541, 77, Qt::ClickFocus, true, {}},
    };
    for (int n = 1; n <= 32; ++n) {
        // Rows 17 to 32 sit in the container at (12, 381), so their expected geometry is the tab
        // position minus that origin. For example, row 17's Filter is at x 385 - 12 = 373 and y
        // 110 + 17 * 16 - 381 = 1.
        QWidget* parent = n <= 16 ? &host : form.m_pSpeakerMatrix17To32;
        const QPoint origin = n <= 16 ? QPoint(0, 0) : QPoint(12, 381);
        for (const auto& c : columns) {
            const QString name = QStringLiteral("m_pSpeakerMatrix%1%2").arg(n).arg(QLatin1String(c.suffix));
            auto* w = host.findChild<QWidget*>(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_EQ(w->parentWidget(), parent) << name.toStdString();
            EXPECT_STREQ(w->metaObject()->className(), c.cls) << name.toStdString();
            EXPECT_EQ(w->geometry(), QRect(c.x - origin.x(), 110 + 17 * (n - 1) - origin.y(), c.width, 16))
                << name.toStdString();
            EXPECT_EQ(w->focusPolicy(), c.focus) << name.toStdString();
            // Only controllers carry an addressX; the number label is skipped.
            if (auto* control = dynamic_cast<AbstractController*>(w)) {
                EXPECT_EQ(control->addressX(), c.indexed ? n - 1 : 0) << name.toStdString();
            }
            if (auto* menu = qobject_cast<PullDownButtonController*>(w)) {
                EXPECT_EQ(menu->textList(), c.list) << name.toStdString();
                EXPECT_EQ(menu->pixmaps().toImage(), rowImage.toImage()) << name.toStdString();
                EXPECT_EQ(menu->textRightMargin(), 10);
                // Of the row pull-downs, only ChannelType carries an address name.
                EXPECT_EQ(menu->addressName(), QLatin1String(c.suffix) == QLatin1String("ChannelType")
                                                   ? QStringLiteral("SMD_ITEM_UID_SpProcMtrxInType")
                                                   : QString());
            }
        }
        auto* number = host.findChild<QLabel*>(QStringLiteral("m_pSpeakerMatrix%1Number").arg(n));
        EXPECT_EQ(number->text(), QString::number(n));
        auto* box = host.findChild<ColorPushButtonController*>(
            QStringLiteral("m_pSpeakerMatrix%1ChangeToIIRButton").arg(n));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->parentWidget()->objectName(),
                  QStringLiteral("m_pSpeakerMatrix%1ChangeToIIRBase").arg(n));
        EXPECT_EQ(box->geometry(), QRect(37, 2, 13, 12));
        EXPECT_TRUE(box->isCheckable());
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(box->addressX(), n - 1);
        // Row boxes turn black when disabled, unlike the allocation boxes below, which turn (102,
        // 102, 102).
        EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Button), QColor(0, 0, 0));
    }
    EXPECT_EQ(form.m_pSpeakerMatrix17To32->geometry(), QRect(12, 381, 606, 272));
    EXPECT_EQ(form.m_pSpeakerMatrix17To32VerticalBar->geometry(), QRect(0, 0, 4, 272));
    EXPECT_EQ(form.m_pSpeakerMatrixVerticalBar->geometry(), QRect(12, 59, 4, 322));
    EXPECT_EQ(form.m_pSpeakerMatrixVerticalBar->palette().color(QPalette::Window), QColor(0, 104, 183));
    EXPECT_EQ(form.m_pSpeakerMatrixLabel->text(), QStringLiteral("Speaker Matrix"));
    const std::tuple<QLabel*, const char*, int> headers[] = {
        {form.m_pSpeakerMatrixSourceLabel, "Source", 37},
        {form.m_pSpeakerMatrixChannelTypeLabel, "CH Type", 141},
        {form.m_pSpeakerMatrixProcessTypeLabel, "Process Type", 219},
        {form.m_pSpeakerMatrixChangeToIIRLabel, "Change to IIR", 298},
        {form.m_pSpeakerMatrixFilterLabel, "Filter", 385},
        {form.m_pSpeakerMatrixCutOffLabel, "Cutoff", 463},
        {form.m_pSpeakerMatrixSlopeLabel, "IIR Slope", 541}};
    for (const auto& h : headers) {
        EXPECT_EQ(std::get<0>(h)->text(), QLatin1String(std::get<1>(h)));
        EXPECT_EQ(std::get<0>(h)->x(), std::get<2>(h));
        EXPECT_EQ(std::get<0>(h)->y(), 93);
    }

    // The allocation section: unbound controls without focus, one line every 17 pixels.
    EXPECT_EQ(form.m_pSpeakerAllocation->geometry(), QRect(638, 59, 176, 118));
    EXPECT_EQ(form.m_pSpeakerAllocationLabel->geometry(), QRect(13, -3, 141, 16));
    EXPECT_EQ(form.m_pSpeakerAllocationLabel->text(), QStringLiteral("Speaker Allocation"));
    EXPECT_EQ(form.m_pSpeakerAllocationSpeakerLabel->text(), QStringLiteral("Speaker"));
    EXPECT_EQ(form.m_pSpeakerAllocationMatrixLabel->text(), QStringLiteral("Matrix"));
    EXPECT_EQ(form.m_pSpeakerAllocationFormatLabel->text(), QStringLiteral("Format"));
    for (int k = 0; k < 4; ++k) {
        const QString set(QChar('A' + k));
        // One line every 17 pixels from y 51, so set D's line starts at y 102.
        const int y = 51 + 17 * k;
        auto* name = host.findChild<QLabel*>(QStringLiteral("m_pSpeakerAllocationSpeaker") + set);
        auto* base =
            host.findChild<QWidget*>(QStringLiteral("m_pSpeakerAllocationSpeaker%1MatrixBase").arg(set));
        auto* box = host.findChild<ColorPushButtonController*>(
            QStringLiteral("m_pSpeakerAllocationSpeaker%1MatrixButton").arg(set));
        auto* format = host.findChild<PullDownButtonController*>(
            QStringLiteral("m_pSpeakerAllocationSpeaker%1Format").arg(set));
        ASSERT_TRUE(name && base && box && format);
        EXPECT_EQ(name->text(), set);
        EXPECT_EQ(name->geometry(), QRect(5, y, 51, 16));
        EXPECT_EQ(base->geometry(), QRect(57, y, 47, 16));
        EXPECT_EQ(box->parentWidget(), base);
        EXPECT_EQ(box->geometry(), QRect(17, 2, 13, 12));
        EXPECT_EQ(format->geometry(), QRect(105, y, 71, 16));
        EXPECT_EQ(format->pixmaps().toImage(), setImage.toImage());
        // The allocation controls have no address name and x 0: the form does not bind them.
        for (AbstractController* c :
             {static_cast<AbstractController*>(box), static_cast<AbstractController*>(format)}) {
            EXPECT_TRUE(c->addressName().isEmpty());
            EXPECT_EQ(c->addressX(), 0);
        }
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(format->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Button), QColor(102, 102, 102));
    }

    // Creation order: header, rows 1-16 column by column, the container, the allocation section.
    QStringList order;
    // children() keeps creation order; non-widget children are skipped.
    for (QObject* child : host.children()) {
        if (child->isWidgetType()) {
            order << child->objectName();
        }
    }
    // 9 header widgets, 16 rows times 8 columns, then the container and the allocation section:
    // 139 widgets.
    ASSERT_EQ(order.size(), 9 + 16 * 8 + 2);
    // Rows 1 to 16 are made column by column: index 9 + 16 * 4 = 73 opens the fifth column, and 9
    // + 16 * 7 + 15 = 136 is row 16 of the last column.
    EXPECT_EQ(order.at(9), QStringLiteral("m_pSpeakerMatrix1Number"));
    EXPECT_EQ(order.at(9 + 16 * 4), QStringLiteral("m_pSpeakerMatrix1ChangeToIIRBase"));
    EXPECT_EQ(order.at(9 + 16 * 7 + 15), QStringLiteral("m_pSpeakerMatrix16Slope"));
    EXPECT_EQ(order.at(order.size() - 2), QStringLiteral("m_pSpeakerMatrix17To32"));
    EXPECT_EQ(order.last(), QStringLiteral("m_pSpeakerAllocation"));
}

TEST_F(SpeakerMatrixTab, MetaObjectMethodsInOrder)
{
    const QMetaObject& meta = SpeakerMatrixSettingsTab::staticMetaObject;
    const char* const signatures[] = {"_updateValue(int,int,int)",
                                      "updateValue(int,int,int)",
                                      "updateSpeakerAllocationSpeakerAMatrix()",
                                      "updateSpeakerAllocationSpeakerBMatrix()",
                                      "updateSpeakerAllocationSpeakerCMatrix()",
                                      "updateSpeakerAllocationSpeakerDMatrix()",
                                      "updateSpeakerAllocationSpeakerAFormat()",
                                      "updateSpeakerAllocationSpeakerBFormat()",
                                      "updateSpeakerAllocationSpeakerCFormat()",
                                      "updateSpeakerAllocationSpeakerDFormat()",
                                      "updateOnline()",
                                      "cancelMultiSelect()"};
    // methodOffset() skips the inherited methods, so exactly twelve methods belong to the tab
    // itself.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 12);
    for (int i = 0; i < 12; ++i) {
        const QMetaMethod m = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(m.methodSignature(), QByteArray(signatures[i])) << i;
        // Only the first method is a signal; the rest are slots.
        EXPECT_EQ(m.methodType(), i == 0 ? QMetaMethod::Signal : QMetaMethod::Slot) << i;
    }
    EXPECT_EQ(meta.method(meta.methodOffset()).access(), QMetaMethod::Public);
    EXPECT_EQ(meta.method(meta.methodOffset() + 1).access(), QMetaMethod::Protected);
    EXPECT_EQ(meta.method(meta.methodOffset() + 11).access(), QMetaMethod::Private);
}

using RecordingMemAPI = RecordingRegistrationsMemAPI<SpeakerMatrixSettingsTab>;

TEST_F(SpeakerMatrixTab, RegistersEachCellOnceInOrderAndRemovesThem)
{
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 32; ++i) {
        // Per input, six addresses in this order; then Process and Format per set; then Fs. That
        // gives 32 * 6 + 4 * 2 + 1 = 201 registrations.
        for (int a : {InPatch, Type, Method, Filter, FilterLfe, LpfFreq}) {
            expected.emplace_back(a, i);
        }
    }
    for (int k = 0; k < 4; ++k) {
        expected.emplace_back(Process, k);
        expected.emplace_back(Format, k);
    }
    expected.emplace_back(Fs, 0);
    RecordingMemAPI memory;
    // Built straight on the recording memory: construction alone registers everything.
    auto own = std::make_unique<SpeakerMatrixSettingsTab>(nullptr, nullptr, &memory);
    EXPECT_EQ(memory.registered.size(), 201u);
    EXPECT_EQ(memory.registered, expected);
    own.reset();
    // Withdrawn in the same order as made.
    EXPECT_EQ(memory.unregistered, expected);
}

// ---- Input rows -------------------------------------------------------------------------------------------

enum Look { Editable, Fixed, Off };
struct Expect
{
    // The address the control is bound to.
    int address; // -1 unbound
    QStringList list;
    Look look;
};

// Editable means enabled. Fixed is disabled with normal colours. Off is disabled with a black
// button and grey text, including the disabled text colour.
void expectLook(PullDownButtonController* c, const Expect& e, const std::string& where)
{
    EXPECT_EQ(c->address(), e.address) << where;
    EXPECT_EQ(c->textList(), e.list) << where;
    EXPECT_EQ(c->isEnabled(), e.look == Editable) << where;
    const QColor button = e.look == Off ? QColor(0, 0, 0) : QColor(102, 102, 102);
    const QColor text = e.look == Off ? QColor(153, 153, 153) : QColor(255, 255, 255);
    EXPECT_EQ(c->palette().color(QPalette::Active, QPalette::Button), button) << where;
    EXPECT_EQ(c->palette().color(QPalette::Active, QPalette::ButtonText), text) << where;
    EXPECT_EQ(c->palette().color(QPalette::Disabled, QPalette::ButtonText),
              e.look == Off ? QColor(153, 153, 153) : QColor(204, 204, 204))
        << where;
}

// Channel type x process type x filter x cut-off -> binding, list, enabled state and look of the dependent
// controls, set through the memory (as the processor or a setup file would).
TEST_F(SpeakerMatrixTab, RowControlsFollowTheirInput)
{
    build();
    const QStringList none{"---"};
    const QStringList iirFir{"IIR", "FIR"};
    const Expect processEditable{Method, iirFir, Editable};
    const Expect off{-1, none, Off};
    // Worked row: type 1, method 1 and filter 0 bind the slope to HpfSlope with four entries, fix
    // the cut-off at 80Hz and enable Change to IIR. With filter 1 and method 0, the slope moves to
    // LpfSlope and the box stays off.
    const struct
    {
        int type, method, filter, filterLfe, cutOff;
        Expect process, filterControl, cutOffControl, slope;
        bool changeToIIR;
    } cases[] = {
        {0, 1, 0, 0, 0, off, off, off, off, false},
        {1, 0, 2, 1, 0, processEditable, {Filter, {"HPF", "LPF", "THRU"}, Editable}, off, off, false},
        {1,
         1,
         0,
         1,
         0,
         processEditable,
         {Filter, {"HPF", "LPF", "THRU"}, Editable},
         {-1, {"80Hz"}, Fixed},
         {HpfSlope, {"12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"}, Editable},
         true},
        {1,
         0,
         1,
         1,
         1,
         processEditable,
         {Filter, {"HPF", "LPF", "THRU"}, Editable},
         {-1, {"80Hz"}, Fixed},
         {LpfSlope, {"24dB/Butt", "24dB/Link"}, Editable},
         false},
        {2,
         0,
         0,
         0,
         0,
         processEditable,
         {FilterLfe, {"LPF", "THRU"}, Editable},
         {LpfFreq, {"80Hz", "120Hz"}, Editable},
         {LpfSlope, {"24dB/Butt", "24dB/Link"}, Editable},
         false},
        {2,
         1,
         0,
         0,
         1,
         processEditable,
         {FilterLfe, {"LPF", "THRU"}, Editable},
         {LpfFreq, {"80Hz", "120Hz"}, Editable},
         {-1, {"48dB/Butt"}, Fixed},
         true},
        {2, 0, 1, 1, 0, processEditable, {FilterLfe, {"LPF", "THRU"}, Editable}, off, off, false},
    };
    // Input 0 lies in the upper block and input 20 in the container, so both parents are covered.
    for (int input : {0, 20}) {
        for (const auto& c : cases) {
            const std::string where = "input " + std::to_string(input) + " type " + std::to_string(c.type) +
                                      " method " + std::to_string(c.method) + " filter " +
                                      std::to_string(c.type == 2 ? c.filterLfe : c.filter);
            // Type is written last, so its notice finds every other value of the row already
            // stored.
            api.setValue(Method, input, 0, c.method);
            api.setValue(Filter, input, 0, c.filter);
            api.setValue(FilterLfe, input, 0, c.filterLfe);
            api.setValue(LpfFreq, input, 0, c.cutOff);
            api.setValue(Type, input, 0, c.type);
            expectLook(pull(input, "ProcessType"), c.process, where);
            expectLook(pull(input, "Filter"), c.filterControl, where);
            expectLook(pull(input, "CutOff"), c.cutOffControl, where);
            expectLook(pull(input, "Slope"), c.slope, where);
            auto* box = tab->findChild<ColorPushButtonController*>(
                QStringLiteral("m_pSpeakerMatrix%1ChangeToIIRButton").arg(input + 1));
            EXPECT_EQ(box->isEnabled(), c.changeToIIR) << where;
            EXPECT_EQ(box->parentWidget()->isEnabled(), c.changeToIIR) << where;
            EXPECT_EQ(box->address(), c.changeToIIR ? ChangeIIR : -1) << where;
            // The channel type's text follows the stored type as an index into its three entries.
            EXPECT_EQ(pull(input, "ChannelType")->text(), QStringList({"---", "Monitor", "LFE"}).at(c.type));
        }
    }
    // The fixed values show their single entry; a type outside 0..2 or an input past 31 changes nothing.
    EXPECT_EQ(pull(20, "CutOff")->text(), QStringLiteral("---"));
    // Input 3 becomes Monitor with filter HPF, so its fixed cut-off shows its single entry.
    api.setValue(Type, 3, 0, 1);
    api.setValue(Filter, 3, 0, 0);
    EXPECT_EQ(pull(3, "CutOff")->text(), QStringLiteral("80Hz"));
    // The input is past 31; the call is expected to change nothing.
    tab->updateSpeakerMatrix(40);
}

// The user's own process type choice through the pull-down's menu: the control is rebound while its own
// write notifies (run under AddressSanitizer), and the change-to-IIR box follows.
TEST_F(SpeakerMatrixTab, ProcessTypeChosenFromTheMenu)
{
    // Row 3 is Monitor before the tab exists, so its controls start from that state.
    api.setValue(Type, 2, 0, 1);
    build();
    PullDownButtonController* process = pull(2, "ProcessType");
    auto* box =
        tab->findChild<ColorPushButtonController*>(QStringLiteral("m_pSpeakerMatrix3ChangeToIIRButton"));
    EXPECT_FALSE(box->isEnabled());
    WriteSpy spy(api, {Method});
    // The menu answer is queued before the click because the menu is modal and runs inside the
    // click.
    boxes.chooseMenuAction(1);
    QTest::mouseClick(process, Qt::LeftButton);
    // The write may land only after the event loop runs, hence the wait.
    ASSERT_TRUE(waitFor([&] { return stored(Method, 2) == 1; }));
    // Exactly one write, although the control is rebound during its own notice.
    EXPECT_EQ(spy.writes, (std::vector<std::pair<int, int>>{{Method, 2}}));
    EXPECT_EQ(process->text(), QStringLiteral("FIR"));
    EXPECT_EQ(process->address(), Method);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->address(), ChangeIIR);
    // Now bound to ChangeIIR, so a click stores 1 for input 2.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(stored(ChangeIIR, 2), 1);
    boxes.chooseMenuAction(0);
    QTest::mouseClick(process, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stored(Method, 2) == 0; }));
    EXPECT_FALSE(box->isEnabled());
    // Back to IIR, the box is unbound again.
    EXPECT_EQ(box->address(), -1);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// A processor's notice arrives on a worker thread: the source text changes only once the event loop runs.
TEST_F(SpeakerMatrixTab, SourceNameFollowsAWorkerThreadNotice)
{
    build();
    auto* source = tab->findChild<TextLabelController*>(QStringLiteral("m_pSpeakerMatrix6Source"));
    const QString before = source->string();
    EXPECT_EQ(before, AbstractMenuModule::getSourceName(5, InPatch, &api, 0));
    // Searches for a patch value whose source name differs from the one shown, using input 31 as
    // scratch so input 5 stays untouched; the search gives up at 255.
    int id = 1;
    while (id < 255 && [&] {
        api.setValue(InPatch, 31, 0, id);
        return AbstractMenuModule::getSourceName(31, InPatch, &api, 0) == before;
    }()) {
        ++id;
    }
    ASSERT_LT(id, 255);
    const QString expected = AbstractMenuModule::getSourceName(31, InPatch, &api, 0);
    // The write happens on a foreign thread and is joined, so the check below sees only the
    // deferred hand-over.
    std::thread worker([&] { api.setValue(InPatch, 5, 0, id); });
    worker.join();
    EXPECT_EQ(source->string(), before);
    ASSERT_TRUE(waitFor([&] { return source->string() == expected; }));
}

// Every source cell runs its text 5 pixels in from either side and one pixel beyond top and bottom, through
// the widget's contents margins; the controller's own margins stay 0 so the text is not moved in twice.
TEST_F(SpeakerMatrixTab, SourceCellsTakeNegativeTopAndBottomMargins)
{
    build();
    for (int n = 1; n <= 32; ++n) {
        auto* source =
            tab->findChild<TextLabelController*>(QStringLiteral("m_pSpeakerMatrix%1Source").arg(n));
        ASSERT_TRUE(source) << n;
        EXPECT_EQ(source->contentsMargins(), QMargins(5, -1, 5, -1)) << n;
        // A 103 x 16 cell minus margins of 5 each side gives a width of 93; the -1 top and bottom
        // give a height of 18 starting at y -1.
        EXPECT_EQ(source->contentsRect(), QRect(5, -1, 93, 18)) << n;
        EXPECT_EQ(source->leftMargin(), 0) << n;
        EXPECT_EQ(source->rightMargin(), 0) << n;
    }
}

TEST_F(SpeakerMatrixTab, HighRatesHideInputs17To32)
{
    build();
    QWidget* lower = widget(QStringLiteral("m_pSpeakerMatrix17To32"));
    // Goes up and back down: rate indexes 4 and 5 hide the lower block, and 1 and 3 show it again.
    for (int fs : {4, 5, 1, 4, 3}) {
        api.setValue(Fs, 0, 0, fs);
        EXPECT_EQ(lower->isVisible(), fs < 4) << fs;
        // Row 16 stays visible at every rate.
        EXPECT_TRUE(pull(15, "ChannelType")->isVisible());
    }
}

// ---- Speaker allocation -----------------------------------------------------------------------------------

// The examples: pools by sample rate and process, and which matrix or format changes the budget lets through.
TEST_F(SpeakerMatrixTab, AllocationKeepsEverySetWithinItsPool)
{
    build();
    api.setValue(Fs, 0, 0, 1);
    // At rate index 1, with every set on the matrix, set A's format list runs 0 to 32.
    setSets({1, 1, 1, 1}, {0, 0, 0, 0});
    EXPECT_EQ(formatMenu(0)->textList(), numbers(32));
    api.setValue(Process, 0, 0, 0);
    // Off the matrix, set A gets the direct list 0 to 6.
    EXPECT_EQ(formatMenu(0)->textList(), numbers(6));
    EXPECT_FALSE(matrixBox(0)->isChecked());
    api.setValue(Process, 0, 0, 1);
    api.setValue(Fs, 0, 0, 4);
    // At rate index 4, the matrix list shrinks to 0 to 16.
    EXPECT_EQ(formatMenu(0)->textList(), numbers(16));
    api.setValue(Fs, 0, 0, 1);

    enum Kind { MatrixBox, FormatMenu };
    // Worked cases: matrix formats 20 and 12 with B set to 13 give 33, over 32, and are refused,
    // while 8 gives 28. Direct sets with 3 and 3 and B set to 4 give 7, over 6, and are refused.
    // Moving A (6) onto a matrix holding 26 gives 32 and is accepted, while 27 gives 33. Moving A
    // with 8 off the matrix puts 8 into the direct pool of 6 and is refused.
    const struct
    {
        int process[4], format[4];
        Kind kind;
        int set, chosen;
        bool accepted;
    } cases[] = {
        {{1, 1, 1, 1}, {20, 12, 0, 0}, FormatMenu, 1, 13, false},
        {{1, 1, 1, 1}, {20, 12, 0, 0}, FormatMenu, 1, 8, true},
        {{1, 1, 1, 1}, {20, 12, 0, 0}, FormatMenu, 0, 0, true},
        {{1, 1, 1, 1}, {8, 0, 0, 0}, MatrixBox, 0, 0, false},
        {{1, 1, 1, 1}, {0, 8, 0, 0}, MatrixBox, 0, 0, true},
        {{1, 1, 0, 1}, {0, 0, 4, 2}, MatrixBox, 3, 0, true},
        {{1, 1, 0, 1}, {0, 0, 5, 2}, MatrixBox, 3, 0, false},
        {{0, 0, 1, 1}, {3, 3, 0, 0}, FormatMenu, 1, 4, false},
        // A format that fills its pool exactly is accepted, one more is refused: 32 on the matrix at index 1
        // (over two sets and over three), 6 fed directly.
        {{1, 1, 1, 1}, {20, 10, 0, 0}, FormatMenu, 1, 12, true},
        {{1, 1, 1, 1}, {20, 10, 0, 0}, FormatMenu, 1, 13, false},
        {{1, 1, 1, 1}, {8, 8, 8, 0}, FormatMenu, 3, 8, true},
        {{1, 1, 1, 1}, {8, 8, 8, 0}, FormatMenu, 3, 9, false},
        {{0, 0, 1, 1}, {3, 2, 0, 0}, FormatMenu, 1, 3, true},
        {{0, 0, 1, 1}, {3, 2, 0, 0}, FormatMenu, 1, 4, false},
        {{0, 1, 1, 1}, {6, 32, 0, 0}, MatrixBox, 0, 1, false},
        {{0, 1, 1, 1}, {6, 27, 0, 0}, MatrixBox, 0, 1, false},
        {{0, 1, 1, 1}, {6, 26, 0, 0}, MatrixBox, 0, 1, true},
    };
    for (const auto& c : cases) {
        // Writes the memory directly, with no pool check and no question.
        setSets(c.process, c.format);
        const int address = c.kind == MatrixBox ? Process : Format;
        AbstractController* control =
            c.kind == MatrixBox ? static_cast<AbstractController*>(matrixBox(c.set)) : formatMenu(c.set);
        const int before = stored(address, c.set);
        const int seen = boxes.seen().size();
        if (!c.accepted) {
            // A refusal shows a modal box, so its answer is queued first.
            boxes.answerMessageBox(QMessageBox::Ok);
        }
        // Goes through the controller's own value path, as a user choice would.
        control->setValue(c.chosen); // what a click or a menu choice does
        const std::string where =
            std::to_string(address) + " set " + std::to_string(c.set) + " to " + std::to_string(c.chosen);
        EXPECT_EQ(stored(address, c.set), c.accepted ? c.chosen : before) << where;
        // Either way, the control ends up showing the stored value, so a refused choice is rolled
        // back on screen.
        EXPECT_EQ(control->value(), stored(address, c.set)) << where;
        ASSERT_EQ(boxes.seen().size(), seen + (c.accepted ? 0 : 1)) << where;
        if (!c.accepted) {
            EXPECT_EQ(boxes.seen().last().text, QStringLiteral("Maximum number of channels exceeded."));
            EXPECT_EQ(boxes.seen().last().buttons, QStringList{QStringLiteral("OK")});
            EXPECT_TRUE(boxes.seen().last().title.isEmpty());
        }
    }
    // A set moved onto the matrix gets the matrix list.
    EXPECT_EQ(formatMenu(0)->textList(), numbers(32));
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

TEST_F(SpeakerMatrixTab, SnapshotQuestionGuardsEveryAllocationWrite)
{
    build();
    setSets({1, 1, 1, 1}, {2, 0, 0, 0});
    // With a snapshot present, every allocation write asks first.
    storeSceneWithSnapshot();
    boxes.answerMessageBox(QMessageBox::Cancel);
    // Cancelled: nothing is written, the snapshot survives and the menu returns to 2.
    formatMenu(0)->setValue(4);
    EXPECT_EQ(stored(Format, 0), 2);
    EXPECT_EQ(formatMenu(0)->value(), 2);
    EXPECT_EQ(snapshots(), 1);
    ASSERT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(boxes.seen().last().text, QStringLiteral("This operation will delete snapshots.\nContinue ?"));
    EXPECT_EQ(boxes.seen().last().defaultButton, QStringLiteral("Cancel"));

    boxes.answerMessageBox(QMessageBox::Cancel);
    // Unchecking B's matrix box is also guarded; after Cancel the box stays checked.
    matrixBox(1)->setValue(0);
    EXPECT_EQ(stored(Process, 1), 1);
    EXPECT_TRUE(matrixBox(1)->isChecked());

    boxes.answerMessageBox(QMessageBox::Ok);
    // Accepted: the write happens, the snapshots are deleted and B gets the direct list.
    matrixBox(1)->setValue(0);
    EXPECT_EQ(stored(Process, 1), 0);
    EXPECT_EQ(snapshots(), 0);
    EXPECT_EQ(formatMenu(1)->textList(), numbers(6));
    // No snapshot left: the next change asks nothing.
    formatMenu(0)->setValue(4);
    EXPECT_EQ(stored(Format, 0), 4);
    EXPECT_EQ(boxes.seen().size(), 3);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// Shown values never write: a rate change that shortens the lists, and a setup file's format above its
// pool, which stays stored (shown clipped) until the user chooses.
TEST_F(SpeakerMatrixTab, ShownValuesNeverWrite)
{
    api.setValue(Fs, 0, 0, 1);
    setSets({1, 1, 0, 1}, {24, 0, 0, 0});
    build();
    WriteSpy spy(api, {Format, Process});
    // The memory itself empties a matrix set that no longer fits; the tab shows that and adds nothing.
    api.setValue(Fs, 0, 0, 4);
    EXPECT_EQ(spy.writes, (std::vector<std::pair<int, int>>{{Format, 0}}));
    EXPECT_EQ(stored(Format, 0), 0);
    EXPECT_EQ(formatMenu(0)->textList(), numbers(16));
    // 12 fits both pools, so the rate changes below only change the list length.
    api.setValue(Format, 0, 0, 12);
    spy.writes.clear();
    for (int fs : {1, 4, 5, 0}) {
        api.setValue(Fs, 0, 0, fs);
        EXPECT_EQ(formatMenu(0)->textList(), numbers(fs < 4 ? 32 : 16));
        EXPECT_EQ(formatMenu(0)->text(), QStringLiteral("12"));
    }
    EXPECT_TRUE(spy.writes.empty());

    // As a setup file stores it: a direct set with 10 outputs.
    api.setValue(Format, 2, 0, 10);
    spy.writes.clear();
    EXPECT_EQ(formatMenu(2)->text(), QStringLiteral("6"));
    EXPECT_EQ(stored(Format, 2), 10);
    api.setValue(Fs, 0, 0, 2);
    api.setValue(Process, 1, 0, 0);
    api.setValue(Process, 1, 0, 1);
    // Only the two Process writes above are seen (Fs is not watched); Format 2 is not rewritten by
    // the rebuilds.
    EXPECT_EQ(spy.writes.size(), 2u); // the two writes of the test itself
    EXPECT_EQ(stored(Format, 2), 10);
    EXPECT_EQ(boxes.seen().size(), 0);
    // The user's own choice writes once.
    formatMenu(2)->setValue(3);
    EXPECT_EQ(stored(Format, 2), 3);
}

// The user's matrix choice writes once; the list rebuild its own write sets off (the notice, then the tab's
// own rebuild) neither writes again nor moves the box or the set's format: the format menu shows the stored
// format within the new pool, also a setup file's format that only the matrix pool can show.
TEST_F(SpeakerMatrixTab, MatrixChoiceWritesOnceAndItsRebuildKeepsTheSet)
{
    api.setValue(Fs, 0, 0, 1);
    setSets({1, 1, 0, 1}, {4, 0, 0, 0});
    api.setValue(Format, 2, 0, 10); // as a setup file stores it
    build();
    // The stored 10 shows clipped to the direct list's top entry.
    ASSERT_EQ(formatMenu(2)->text(), QStringLiteral("6"));
    WriteSpy spy(api, {Format, Process});
    const struct
    {
        int set, chosen, format;
        QStringList list;
    } cases[] = {
        {2, 1, 10, numbers(32)},
        {0, 0, 4, numbers(6)},
        {0, 1, 4, numbers(32)},
    };
    for (const auto& c : cases) {
        spy.writes.clear();
        matrixBox(c.set)->setValue(c.chosen); // what a click does
        const std::string where = "set " + std::to_string(c.set) + " to " + std::to_string(c.chosen);
        // One write, of Process only: the rebuild after it neither rewrites the format nor moves
        // the box.
        EXPECT_EQ(spy.writes, (std::vector<std::pair<int, int>>{{Process, c.set}})) << where;
        EXPECT_EQ(stored(Process, c.set), c.chosen) << where;
        EXPECT_EQ(matrixBox(c.set)->value(), c.chosen) << where;
        EXPECT_EQ(stored(Format, c.set), c.format) << where;
        EXPECT_EQ(formatMenu(c.set)->textList(), c.list) << where;
        EXPECT_EQ(formatMenu(c.set)->value(), c.format) << where;
        EXPECT_EQ(formatMenu(c.set)->text(), QString::number(c.format)) << where;
    }
    EXPECT_EQ(boxes.seen().size(), 0);
}

TEST_F(SpeakerMatrixTab, OnlineDisablesOnlyTheAllocation)
{
    build();
    tab->online = true;
    // Called by name through the meta-object, so the slot's C++ access does not matter.
    QMetaObject::invokeMethod(tab.get(), "updateOnline");
    EXPECT_FALSE(widget(QStringLiteral("m_pSpeakerAllocation"))->isEnabled());
    EXPECT_FALSE(formatMenu(0)->isEnabled());
    // Being online greys the allocation section only; row controls stay editable.
    EXPECT_TRUE(pull(0, "ChannelType")->isEnabled());
    tab->online = false;
    QMetaObject::invokeMethod(tab.get(), "updateOnline");
    EXPECT_TRUE(formatMenu(0)->isEnabled());
}

// ---- Multi-selection --------------------------------------------------------------------------------------

TEST_F(SpeakerMatrixTab, ChannelTypeDragWritesEveryRowInOrder)
{
    build();
    WriteSpy spy(api, {Type});
    QPoint menuAt;
    QStringList entries;
    // Runs when the context menu opens: it records the menu's position and entries, then picks
    // entry 2, LFE, with Return.
    boxes.respond([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        menuAt = menu->pos();
        for (QAction* a : menu->actions()) {
            entries << a->text();
        }
        menu->setActiveAction(menu->actions().at(2));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // A press alone anchors the selection.
    mouse(pull(3, "ChannelType"), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    // Anchored only: no frame yet. The frame runs in the free pixels left of the column (tab x 140).
    EXPECT_NE(tab->grab().toImage().pixelColor(140, 115), QColor(Qt::white));
    rightDrag(tab.get(), pull(3, "ChannelType"), pull(0, "ChannelType"));
    const QImage framed = tab->grab().toImage();
    EXPECT_EQ(framed.pixelColor(140, 115), QColor(Qt::white));
    // The frame runs one pixel above row 1 (y 109) and down to row 4's last line, 110 + 17 * 3 +
    // 16 = 177; row 5's matching line is not framed.
    EXPECT_EQ(framed.pixelColor(180, 109), QColor(Qt::white));
    EXPECT_EQ(framed.pixelColor(180, 110 + 17 * 3 + 16), QColor(Qt::white));
    EXPECT_NE(framed.pixelColor(180, 110 + 17 * 4 + 16), QColor(Qt::white));
    EXPECT_EQ(tab->selection().column(), 1);
    EXPECT_EQ(tab->selection().start(), 3);
    // Start is the pressed row and end the row the move reached; they are not sorted.
    EXPECT_EQ(tab->selection().end(), 0);
    // The release opens the modal menu, and the responder answers inside this call.
    rightRelease(pull(3, "ChannelType"));
    EXPECT_EQ(entries, QStringList({"---", "Monitor", "LFE"}));
    // The menu opens under the topmost selected row, at its bottom-left corner (y 16 is the
    // control's height).
    EXPECT_EQ(menuAt, pull(0, "ChannelType")->mapToGlobal(QPoint(0, 16)));
    // Rows are written in ascending order, although the drag went from 3 up to 0.
    EXPECT_EQ(spy.writes, (std::vector<std::pair<int, int>>{{Type, 0}, {Type, 1}, {Type, 2}, {Type, 3}}));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(stored(Type, x), 2);
        // LFE rows bind their filter to FilterLfe.
        EXPECT_EQ(pull(x, "Filter")->address(), FilterLfe);
    }
    EXPECT_FALSE(tab->selection().isActive());

    // A click on one control without reaching another row opens nothing.
    rightDrag(tab.get(), pull(5, "ChannelType"), pull(5, "ChannelType"));
    rightRelease(pull(5, "ChannelType"));
    EXPECT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// A filter drag begun on a Monitor row greys the LFE rows' filters while it lasts and writes only Monitor
// rows.
TEST_F(SpeakerMatrixTab, FilterDragWritesOnlyTheStartParameter)
{
    for (int x = 0; x < 5; ++x) {
        // Even rows are Monitor and odd rows LFE: rows 0, 2 and 4 are Monitor; rows 1 and 3 are
        // LFE.
        api.setValue(Type, x, 0, x % 2 ? 2 : 1);
    }
    build();
    WriteSpy spy(api, {Filter, FilterLfe});
    QStringList entries;
    bool lfeGreyed = false;
    boxes.respond([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        for (QAction* a : menu->actions()) {
            entries << a->text();
        }
        // Checked while the menu is open: LFE row 1 is greyed with the off look, and Monitor row 2
        // stays enabled.
        lfeGreyed = !pull(1, "Filter")->isEnabled() &&
                    pull(1, "Filter")->palette().color(QPalette::Button) == QColor(0, 0, 0) &&
                    pull(2, "Filter")->isEnabled();
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    rightDrag(tab.get(), pull(0, "Filter"), pull(3, "Filter"));
    // Started on a Monitor row, the selection writes the Filter address.
    EXPECT_EQ(tab->multiSelectAddress(), Filter);
    // Row 3 is LFE and inside the range, so it is greyed; row 4 is outside and untouched.
    EXPECT_FALSE(pull(3, "Filter")->isEnabled());
    EXPECT_TRUE(pull(4, "Filter")->isEnabled());
    rightRelease(pull(0, "Filter"));
    EXPECT_TRUE(lfeGreyed);
    EXPECT_EQ(entries, QStringList({"HPF", "LPF", "THRU"}));
    // Of rows 0 to 3, only Monitor rows 0 and 2 are written, with entry 1 (LPF).
    EXPECT_EQ(spy.writes, (std::vector<std::pair<int, int>>{{Filter, 0}, {Filter, 2}}));
    EXPECT_EQ(stored(Filter, 0), 1);
    EXPECT_EQ(stored(FilterLfe, 1), 1);
    // Ending the selection restores every filter's enabled state.
    for (int x = 0; x < 5; ++x) {
        EXPECT_TRUE(pull(x, "Filter")->isEnabled()) << x;
    }
    // Started on an LFE row, the menu opens under the first LFE row and offers the LFE entries.
    spy.writes.clear();
    entries.clear();
    QPoint menuAt;
    boxes.respond([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        menuAt = menu->pos();
        for (QAction* a : menu->actions()) {
            entries << a->text();
        }
        menu->setActiveAction(menu->actions().at(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Starting on LFE row 3 and dragging up to 0 makes row 1 the first LFE row; only rows 1 and 3
    // are written.
    rightDrag(tab.get(), pull(3, "Filter"), pull(0, "Filter"));
    rightRelease(pull(3, "Filter"));
    EXPECT_EQ(entries, QStringList({"LPF", "THRU"}));
    EXPECT_EQ(menuAt, pull(1, "Filter")->mapToGlobal(QPoint(0, 16)));
    EXPECT_EQ(spy.writes, (std::vector<std::pair<int, int>>{{FilterLfe, 1}, {FilterLfe, 3}}));
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

// Ways a selection ends without writing: Escape, the window's interrupted() while the menu is open (below,
// with the window), a sample-rate change while the menu is open, a left press during the drag.
TEST_F(SpeakerMatrixTab, EndedSelectionsWriteNothing)
{
    for (int x = 0; x < 32; ++x) {
        api.setValue(Type, x, 0, 1);
    }
    build();
    WriteSpy spy(api, {Type, Method, Filter});
    // Escape closes the menu without a choice.
    boxes.respond([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    rightDrag(tab.get(), pull(0, "Filter"), pull(2, "Filter"));
    rightRelease(pull(0, "Filter"));
    EXPECT_FALSE(tab->selection().isActive());

    // The rate goes to index 4 while the menu is open: inputs 17 to 32 vanish, and the choice writes nothing.
    bool endedInMenu = false;
    boxes.respond([&](QWidget* w) {
        // The rate changes while the menu is open; the Return afterwards must not write.
        api.setValue(Fs, 0, 0, 4);
        endedInMenu = !tab->selection().isActive();
        auto* menu = qobject_cast<QMenu*>(w);
        menu->setActiveAction(menu->actions().at(2));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The range 14 to 19 crosses into the block that the rate change hides.
    rightDrag(tab.get(), pull(14, "ChannelType"), pull(19, "ChannelType"));
    EXPECT_EQ(tab->selection().end(), 19);
    rightRelease(pull(14, "ChannelType"));
    EXPECT_TRUE(endedInMenu);
    EXPECT_FALSE(widget(QStringLiteral("m_pSpeakerMatrix17To32"))->isVisible());
    for (int x = 14; x < 20; ++x) {
        EXPECT_NE(stored(Type, x), 2) << x;
    }

    // A left press during the drag ends it and goes on to the control.
    rightDrag(tab.get(), pull(0, "ProcessType"), pull(2, "ProcessType"));
    mouse(pull(0, "ProcessType"), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton,
          Qt::LeftButton | Qt::RightButton);
    EXPECT_FALSE(tab->selection().isActive());
    mouse(pull(0, "ProcessType"), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::RightButton);
    rightRelease(pull(0, "ProcessType"));
    // Only the two menus above opened; the left click and the final release opened nothing more.
    EXPECT_EQ(boxes.seen().size(), 2);
    EXPECT_EQ(boxes.pendingAnswers(), 0);
    // Only the memory's own reset of the hidden inputs, no write of the tab.
    for (const auto& w : spy.writes) {
        EXPECT_GE(w.second, 16) << w.first;
    }
}

// A right press while a selection still runs (its release was lost) ends the old one: its greying goes, and
// the new selection starts from the press alone and writes only its own rows.
TEST_F(SpeakerMatrixTab, RightPressDuringASelectionEndsTheOldOne)
{
    for (int x = 0; x < 8; ++x) {
        api.setValue(Type, x, 0, x % 2 ? 2 : 1);
    }
    build();
    WriteSpy spy(api, {Type, Filter, FilterLfe});
    rightDrag(tab.get(), pull(0, "Filter"), pull(3, "Filter"));
    ASSERT_TRUE(tab->selection().hasRange());
    // The unreleased drag still greys LFE row 1.
    ASSERT_FALSE(pull(1, "Filter")->isEnabled());

    // The new press ends the old selection: its greying goes, and the new one is anchored at row 5
    // with no range yet.
    mouse(pull(5, "ChannelType"), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(tab->selection().column(), 1);
    EXPECT_EQ(tab->selection().start(), 5);
    EXPECT_FALSE(tab->selection().hasRange());
    EXPECT_EQ(tab->multiSelectAddress(), Type);
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(pull(x, "Filter")->isEnabled()) << x;
        EXPECT_NE(pull(x, "Filter")->palette().color(QPalette::Button), QColor(0, 0, 0)) << x;
    }

    QStringList entries;
    boxes.respond([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        for (QAction* a : menu->actions()) {
            entries << a->text();
        }
        menu->setActiveAction(menu->actions().at(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Moving onto row 6 gives the range 5 to 6.
    mouse(pull(5, "ChannelType"), QEvent::MouseMove,
          pull(5, "ChannelType")->mapFrom(tab.get(), pull(6, "ChannelType")->mapTo(tab.get(), QPoint(5, 5))),
          Qt::NoButton, Qt::RightButton);
    rightRelease(pull(5, "ChannelType"));
    EXPECT_EQ(entries, QStringList({"---", "Monitor", "LFE"}));
    // Only the new range is written, with entry 0; the old Filter range writes nothing.
    EXPECT_EQ(spy.writes, (std::vector<std::pair<int, int>>{{Type, 5}, {Type, 6}}));
    EXPECT_FALSE(tab->selection().isActive());
    EXPECT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(boxes.unexpectedCount(), 0);
}

class SpeakerMatrixInWindow : public SettingsWindowFixture
{
};

TEST_F(SpeakerMatrixInWindow, InterruptedEndsTheSelectionWithoutWriting)
{
    // The tab lives inside the window's tab set and is shown so that mouse handling works on it.
    EditorWindow& window = makeWindow();
    auto* tab = window.findChild<SpeakerMatrixSettingsTab*>();
    ASSERT_TRUE(tab);
    tab->show();
    auto* first = tab->findChild<PullDownButtonController*>(QStringLiteral("m_pSpeakerMatrix1ChannelType"));
    auto* third = tab->findChild<PullDownButtonController*>(QStringLiteral("m_pSpeakerMatrix3ChannelType"));
    WriteSpy spy(*m_memAPI, {Type});
    ModalResponder responder;
    responder.respond([&](QWidget* w) {
        // interrupted() arrives while the menu is open, so the Return that follows writes nothing.
        emit window.interrupted();
        auto* menu = qobject_cast<QMenu*>(w);
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    rightDrag(tab, first, third);
    ASSERT_TRUE(tab->selection().hasRange());
    rightRelease(first);
    EXPECT_FALSE(tab->selection().isActive());
    EXPECT_TRUE(spy.writes.empty());
    EXPECT_EQ(responder.seen().size(), 1);

    // Without a menu: a drag in progress ends at once.
    rightDrag(tab, first, third);
    // With no menu open, interrupted() ends the drag directly.
    emit window.interrupted();
    EXPECT_FALSE(tab->selection().isActive());
}

} // namespace
