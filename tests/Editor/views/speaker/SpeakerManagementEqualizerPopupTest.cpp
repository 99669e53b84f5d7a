// The speaker EQ pop-up window over the real memory (and a fake one to count registrations): the output
// list, selecting outputs, Q knob rebinding, closing on a rate change and dragging by the title bar.
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

#include "FakeMemAPI.h"
#include "FakeSpeakerView.h"
#include "GuiTest.h"
#include "KnobController.h"
#include "PullDownButtonController.h"
#include "SpeakerEqAddress.h"
#include "SpeakerEqMemory.h"
#include "SpeakerManagementEqualizerGraphWidget.h"
#include "SpeakerManagementEqualizerPopup.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerManagementEqualizerPopup.h"

namespace {

using namespace SpeakerEq;
using Popup = SpeakerManagementEqualizerPopup;

class SpeakerEqPopup : public GuiTest
{
protected:
    void TearDown() override
    {
        popup.reset();
        GuiTest::TearDown();
    }
    // What the view does on every opening.
    void open(IMemAPI* api, int output)
    {
        if (!popup) {
            popup = std::make_unique<Popup>(nullptr, &view, api);
        }
        popup->updateSpeakerMatrixOutputList();
        popup->selectNumber(output);
    }
    QStringList entries() const { return popup->form()->m_pSpeakerMatrixOutputSelect->textList(); }
    PullDownButtonController* selector() const { return popup->form()->m_pSpeakerMatrixOutputSelect; }
    KnobController* qKnob(int band) const
    {
        return popup->findChild<KnobController*>(QStringLiteral("m_pBand%1QualityKnob").arg(band));
    }
    KnobController* gainKnob(int band) const
    {
        return popup->findChild<KnobController*>(QStringLiteral("m_pBand%1GainKnob").arg(band));
    }

    VeskMemAPI api;
    FakeSpeakerView view;
    std::unique_ptr<Popup> popup;
};

TEST_F(SpeakerEqPopup, OutputListFollowsRateProtectionAndLabels)
{
    const struct
    {
        int fs;
        int count;
    } rates[] = {{0, 32}, {3, 32}, {4, 16}, {5, 16}};
    for (const auto& r : rates) {
        ASSERT_TRUE(api.setValue(DevFsInfo, 0, 0, r.fs));
        open(&api, 0);
        EXPECT_EQ(entries().size(), r.count) << r.fs;
        popup.reset(); // a rate change closes the window; the view builds a new one
    }
    ASSERT_TRUE(api.setValue(DevFsInfo, 0, 0, 1));
    open(&api, 0);
    EXPECT_EQ(entries().at(0), "1. " + AbstractMenuModule::getSpMatrixOutLabel(0, &api, false));
    EXPECT_EQ(entries().at(31), "32. " + AbstractMenuModule::getSpMatrixOutLabel(31, &api, false));
    EXPECT_FALSE(entries().at(0).endsWith(". ")); // an empty label shows the default display label

    // Outputs 0..5 protected: the list starts at output 6, numbered 7; its first entry selects output 6.
    view.protectedOutputs = {0, 1, 2, 3, 4, 5};
    popup->updateSpeakerMatrixOutputList();
    EXPECT_EQ(popup->hiddenCount(), 6);
    ASSERT_EQ(entries().size(), 26);
    EXPECT_TRUE(entries().at(0).startsWith("7. "));
    popup->selectNumber(10);
    EXPECT_EQ(selector()->value(), 4);
    selector()->setValue(0); // what picking the first entry writes
    EXPECT_EQ(popup->selectedOutput(), 6);
    EXPECT_EQ(popup->graph()->output(), 6);
    EXPECT_EQ(view.highlighted, std::vector<int>({6}));

    // A label change of any output, listed or not, rebuilds the list.
    ASSERT_TRUE(api.setString(OutLabel, 2, 0, "Hidden"));
    ASSERT_TRUE(api.setString(OutLabel, 20, 0, "Sub L"));
    EXPECT_EQ(entries().at(14), "21. Sub L");
}

TEST_F(SpeakerEqPopup, BeforeAnOutputIsSelected)
{
    popup = std::make_unique<Popup>(nullptr, &view, &api);
    EXPECT_EQ(popup->selectedOutput(), -1);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        auto* freq = popup->findChild<KnobController*>(QStringLiteral("m_pBand%1FrequencyKnob").arg(n));
        EXPECT_EQ(freq->address(), Freq);
        EXPECT_EQ(freq->addressX(), 0);
        EXPECT_EQ(freq->addressY(), n - 1);
        EXPECT_EQ(gainKnob(n)->address(), Gain);
        // The form's name for the Q knobs names no item: they stay unbound until the window binds them.
        EXPECT_EQ(qKnob(n)->address(), -1);
        EXPECT_EQ(qKnob(n)->addressName(), "SMD_ITEM_UID_SpProcMtrxOutEqQ");
    }
    popup->updateType(2); // nothing selected: nothing to bind
    EXPECT_EQ(qKnob(3)->address(), -1);
}

TEST_F(SpeakerEqPopup, SelectingBindsEveryControlAndTheGraph)
{
    open(&api, 3);
    for (auto* control : popup->findChildren<KnobController*>()) {
        EXPECT_EQ(control->addressX(), 3) << control->objectName().toStdString();
    }
    for (int n = 1; n <= 6; ++n) {
        auto* type = popup->findChild<PullDownButtonController*>(QStringLiteral("m_pBand%1Type").arg(n));
        EXPECT_EQ(type->addressX(), 3);
        EXPECT_EQ(type->address(), Type);
        EXPECT_EQ(type->addressY(), n - 1);
    }
    EXPECT_EQ(selector()->addressX(), 3);
    EXPECT_EQ(popup->graph()->output(), 3);
    EXPECT_EQ(popup->graph()->geometry(), QRect(12, 35, 807, 259));
    popup->show(); // the graph builds its grid when it is first laid out
    EXPECT_EQ(popup->graph()->points(), 394);
    popup->hide();

    // An output below the hidden count: the selector keeps its entry, everything else follows.
    view.protectedOutputs = {0, 1, 2, 3, 4, 5};
    popup->updateSpeakerMatrixOutputList();
    popup->selectNumber(8);
    const QString shown = selector()->text();
    popup->selectNumber(2);
    EXPECT_EQ(popup->selectedOutput(), 2);
    EXPECT_EQ(selector()->text(), shown);
    EXPECT_EQ(gainKnob(3)->addressX(), 2);
    EXPECT_EQ(popup->graph()->output(), 2);
}

TEST_F(SpeakerEqPopup, QKnobsFollowTheBandTypes)
{
    open(&api, 7);
    const struct
    {
        int band, type;
        int address, y;
        bool gainShown;
    } cases[] = {
        {1, 0, QPeak, 0, true}, {1, 1, QShelf, 0, true},  {2, 1, QNotch, 0, false}, {3, 1, QNotch, 1, false},
        {3, 0, QPeak, 2, true}, {5, 1, QNotch, 3, false}, {6, 1, QShelf, 1, true},  {6, 0, QPeak, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band * 10 + c.type);
        ASSERT_TRUE(api.setValue(Type, 7, c.band - 1, c.type));
        EXPECT_EQ(qKnob(c.band)->address(), c.address);
        EXPECT_EQ(qKnob(c.band)->addressY(), c.y);
        EXPECT_EQ(qKnob(c.band)->addressX(), 7);
        EXPECT_EQ(gainKnob(c.band)->isVisibleTo(popup.get()), c.gainShown);
    }
    // Another output's type changes nothing here.
    ASSERT_TRUE(api.setValue(Type, 8, 2, 0));
    EXPECT_EQ(qKnob(3)->address(), QPeak);
    ASSERT_TRUE(api.setValue(Type, 8, 2, 1));
    EXPECT_EQ(qKnob(3)->address(), QPeak);
}

TEST_F(SpeakerEqPopup, RegistrationsLeaveNothingBehind)
{
    FakeMemAPI fake;
    SpeakerEqMemory::define(fake);
    open(&fake, 3);
    auto onOutput = [&](int x) {
        const auto all = fake.registrations();
        return std::count_if(all.begin(), all.end(), [x](const FakeMemAPI::Registration& r) {
            return r.x == x && r.address >= Freq && r.address <= Type;
        });
    };
    const long onThree = onOutput(3);
    // Graph 30, the popup's type cells 6, and per band frequency, gain, Q knob and type selector.
    EXPECT_EQ(onThree, 30 + 6 + 6 * 4);
    const auto before = fake.registrations();
    popup->selectNumber(3); // the same output: nothing removed or added
    EXPECT_EQ(fake.registrations().size(), before.size());
    popup->selectNumber(11);
    EXPECT_EQ(onOutput(3), 0);
    EXPECT_EQ(onOutput(11), onThree);
    popup.reset();
    EXPECT_TRUE(fake.registrations().empty());
}

TEST_F(SpeakerEqPopup, RateChangeClosesTheWindow)
{
    open(&api, 0);
    popup->show();
    ASSERT_TRUE(popup->isVisible());
    const QStringList before = entries();
    ASSERT_TRUE(api.setValue(DevFsInfo, 0, 0, 4));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(entries(), before); // not rebuilt for it
}

TEST_F(SpeakerEqPopup, TitleBarDragsTheWindow)
{
    open(&api, 0);
    popup->move(100, 100);
    popup->show();
    QWidget* bar = popup->form()->m_pTitleBar;
    auto send = [](QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
                   Qt::MouseButtons held) {
        QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // A move without a press on the bar does nothing.
    send(bar, QEvent::MouseMove, QPoint(400, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(popup->pos(), QPoint(100, 100));
    // Left press on the bar, move 30 right and 20 down: the window follows.
    const QPoint start = bar->mapToGlobal(QPoint(400, 10));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(400, 10), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent moved(QEvent::MouseMove, QPointF(430, 30), QPointF(start + QPoint(30, 20)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &moved);
    EXPECT_EQ(popup->pos(), QPoint(130, 120));
    QMouseEvent released(QEvent::MouseButtonRelease, QPointF(430, 30), QPointF(start + QPoint(30, 20)),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &released);
    send(bar, QEvent::MouseMove, QPoint(300, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(popup->pos(), QPoint(130, 120));
    // A right press does not start a drag, nor does a press on the close button.
    send(bar, QEvent::MouseButtonPress, QPoint(400, 10), Qt::RightButton, Qt::RightButton);
    send(bar, QEvent::MouseMove, QPoint(450, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(popup->pos(), QPoint(130, 120));
    QWidget* close = popup->form()->m_pCloseButton;
    send(close, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    send(bar, QEvent::MouseMove, QPoint(450, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(popup->pos(), QPoint(130, 120));
    send(close, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(popup->isVisible()); // the close button closes it
}

} // namespace
