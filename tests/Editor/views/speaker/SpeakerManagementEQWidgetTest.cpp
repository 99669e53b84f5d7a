// The EQ band rows over the real memory: Q and gain rebinding by type, the protected and highlighted
// looks, the type button's choices and its press reaching the view.
#include <QApplication>
#include <QMouseEvent>

#include "EditorImages.h"
#include "FakeSpeakerView.h"
#include "GuiTest.h"
#include "PullDownButtonController.h"
#include "SpeakerEqAddress.h"
#include "SpeakerManagementEQList.h"
#include "SpeakerManagementEQWidget.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"

namespace {

using namespace SpeakerEq;
using Row = SpeakerManagementEQWidget;

class SpeakerEqRows : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Images are set up before the list, and with it its rows, is built.
        EditorImages::initialize();
        // The list is built for output 9, so every binding checked below has x = 9.
        list = std::make_unique<SpeakerManagementEQList>(&api, 9, QRect(0, 0, 1300, 16), &view, nullptr);
    }
    void TearDown() override
    {
        // The list and its rows are destroyed before GuiTest::TearDown runs, and before api and
        // view, which it holds pointers to.
        list.reset();
        GuiTest::TearDown();
    }
    struct Binding
    {
        int address, x, y;
        // Two bindings are equal only when address, x and y all match.
        bool operator==(const Binding& o) const { return address == o.address && x == o.x && y == o.y; }
    };
    static Binding of(const TextEditController* f) { return {f->address(), f->addressX(), f->addressY()}; }
    static QColor role(QWidget* w, QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active)
    {
        // The Active group is the default; the looks test also passes Inactive and Disabled.
        return w->palette().color(g, r);
    }

    VeskMemAPI api;
    FakeSpeakerView view;
    std::unique_ptr<SpeakerManagementEQList> list;
};

TEST_F(SpeakerEqRows, LayoutChoicesAndBindings)
{
    for (int b = 0; b < kBands; ++b) {
        Row* row = list->band(b);
        // Rows are 211 wide at a 216 pitch, so band 2 starts at x = 433; each 52-wide field starts
        // 53 after the previous one: 0, 53, 106, 159.
        EXPECT_EQ(row->geometry(), QRect(1 + 216 * b, 0, 211, 16));
        EXPECT_EQ(row->frequencyField()->geometry(), QRect(0, 0, 52, 16));
        EXPECT_EQ(row->gainField()->geometry(), QRect(53, 0, 52, 16));
        EXPECT_EQ(row->qField()->geometry(), QRect(106, 0, 52, 16));
        EXPECT_EQ(row->typeButton()->geometry(), QRect(159, 0, 52, 16));
        // Edge bands offer Shelf as their second type, the others offer Notch.
        EXPECT_EQ(row->typeButton()->textList(), QStringList({"Peak", isEdgeBand(b) ? "Shelf" : "Notch"}));
        EXPECT_EQ(row->typeButton()->textRightMargin(), 8);
        EXPECT_EQ(row->typeButton()->pixmaps().size(), QSize(52, 48)); // three 52 x 16 frames
        EXPECT_EQ(row->frequencyField()->suffix(), "Hz");
        EXPECT_EQ(row->qField()->suffix(), "");
        EXPECT_EQ(row->frequencyField()->font().pointSize(), 8);
        EXPECT_EQ(of(row->frequencyField()), (Binding{Freq, 9, b}));
        EXPECT_EQ(of(row->gainField()), (Binding{Gain, 9, b}));
        EXPECT_EQ(row->typeButton()->address(), Type);
        EXPECT_EQ(row->typeButton()->addressY(), b);
        EXPECT_EQ(row->typeButton()->addressX(), 9);
    }
    // Each row observes its own type cell once, and withdraws it with the row.
    EXPECT_TRUE(api.unregisterValueObserver(list->band(3), Type, 9, 3));
    // A second unregister fails, which shows the row registered exactly once.
    EXPECT_FALSE(api.unregisterValueObserver(list->band(3), Type, 9, 3));
    // Registering again restores the observer, so the row can withdraw it when it is destroyed.
    ASSERT_TRUE(api.registerValueObserver(list->band(3), Type, 9, 3));
}

TEST_F(SpeakerEqRows, TypeRebindsQAndGain)
{
    const struct
    {
        // Cases run in order on shared memory; band 1 goes to notch and then back to peak.
        int band, type;
        Binding q;
        bool gainBound;
    } cases[] = {
        {1, 1, {QNotch, 9, 0}, false}, // notch: its Q, no gain
        {1, 0, {QPeak, 9, 1}, true}, // back to peak
        {4, 1, {QNotch, 9, 3}, false}, {5, 1, {QShelf, 9, 1}, true}, // shelves keep their gain
        {0, 1, {QShelf, 9, 0}, true},  {0, 0, {QPeak, 9, 0}, true},
    };
    for (const auto& c : cases) {
        // The trace reads band then type, so 41 means band 4 set to type 1.
        SCOPED_TRACE(c.band * 10 + c.type);
        ASSERT_TRUE(api.setValue(Type, 9, c.band, c.type));
        Row* row = list->band(c.band);
        EXPECT_EQ(of(row->qField()), c.q);
        EXPECT_EQ(row->gainField()->isBound(), c.gainBound);
        EXPECT_EQ(row->gainField()->isEnabled(), c.gainBound);
        // An unbound gain field shows no suffix and an empty string.
        EXPECT_EQ(row->gainField()->suffix(), c.gainBound ? "dB" : "");
        if (!c.gainBound) {
            EXPECT_EQ(row->gainField()->string(), "");
        } else {
            EXPECT_EQ(of(row->gainField()), (Binding{Gain, 9, c.band}));
        }
    }
    // Another band's type, or the same band of another output, rebinds nothing here.
    ASSERT_TRUE(api.setValue(Type, 9, 2, 0));
    ASSERT_TRUE(api.setValue(Type, 8, 2, 1));
    ASSERT_TRUE(api.setValue(Type, 9, 3, 1));
    EXPECT_EQ(of(list->band(2)->qField()), (Binding{QPeak, 9, 2}));
    EXPECT_TRUE(list->band(2)->gainField()->isBound());
}

TEST_F(SpeakerEqRows, ProtectedAndHighlightedLooks)
{
    const QColor white(Qt::white), orange("#ff9900");
    enum Action { None, Highlight, Protect, Unprotect };
    // Steps are applied one after another, so each state depends on the ones before it.
    const struct
    {
        const char* step;
        Action action;
        bool highlight;
        QColor text, window;
        bool enabled;
    } steps[] = {
        {"normal", None, false, QColor("#ffffff"), QColor("#666666"), true},
        {"highlighted", Highlight, true, white, orange, true},
        {"protecting clears the highlight", Protect, false, QColor("#999999"), QColor("#000000"), false},
        {"unprotected: normal, not highlighted", Unprotect, false, QColor("#ffffff"), QColor("#666666"),
         true},
        {"protected again", Protect, false, QColor("#999999"), QColor("#000000"), false},
        {"highlighted while protected", Highlight, true, white, orange, false},
    };
    Row* row = list->band(2);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        switch (s.action) {
        case Highlight:
            // Highlight and protect are driven through the list and checked on band 2's row.
            list->highlightSel(true);
            break;
        case Protect:
            list->protectSel(true);
            break;
        case Unprotect:
            list->protectSel(false);
            break;
        case None:
            break;
        }
        EXPECT_EQ(row->isHighlighted(), s.highlight);
        for (QWidget* f : {static_cast<QWidget*>(row->frequencyField()),
                           static_cast<QWidget*>(row->gainField()), static_cast<QWidget*>(row->qField())}) {
            for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                // All three palette groups must carry the same colours, so the disabled look is
                // set through the palette and not left to the style.
                EXPECT_EQ(role(f, QPalette::WindowText, g), s.text);
                EXPECT_EQ(role(f, QPalette::Window, g), s.window);
            }
            EXPECT_EQ(f->isEnabled(), s.enabled);
        }
        PullDownButtonController* type = row->typeButton();
        EXPECT_EQ(role(type, QPalette::ButtonText), s.text);
        EXPECT_EQ(role(type, QPalette::Button), s.window);
        // The type button's highlight colours stay the same at every step, protected or not.
        EXPECT_EQ(role(type, QPalette::Highlight), QColor("#019875"));
        EXPECT_EQ(role(type, QPalette::HighlightedText), white);
        EXPECT_EQ(type->isEnabled(), s.enabled);
    }
    // A notch's gain stays disabled when unprotected, and a type change to peak while protected keeps it so.
    ASSERT_TRUE(api.setValue(Type, 9, 2, 1));
    list->protectSel(true);
    list->protectSel(false);
    EXPECT_FALSE(row->gainField()->isEnabled());
    list->protectSel(true);
    ASSERT_TRUE(api.setValue(Type, 9, 2, 0));
    EXPECT_FALSE(row->gainField()->isEnabled());
    list->protectSel(false);
    EXPECT_TRUE(row->gainField()->isEnabled());
}

TEST_F(SpeakerEqRows, LeftPressOnTheTypeButtonMovesTheHighlightUnlessProtected)
{
    PullDownButtonController* type = list->band(4)->typeButton();
    auto pressOn = [&](Qt::MouseButton button) {
        const QPoint p(10, 8);
        QMouseEvent press(QEvent::MouseButtonPress, p, type->mapToGlobal(p), button, button, Qt::NoModifier);
        QApplication::sendEvent(type, &press);
        // The release lands outside the button, so a press is counted but no choice menu stays
        // open.
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(-50, -50), type->mapToGlobal(QPoint(-50, -50)),
                            button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(type, &release); // released outside: no menu
    };
    pressOn(Qt::LeftButton);
    // A left press reports the output index, 9, to the view.
    EXPECT_EQ(view.pressed, std::vector<int>({9}));
    pressOn(Qt::RightButton);
    // A right press reports nothing.
    EXPECT_EQ(view.pressed.size(), 1u);
    view.protectedOutputs = {9};
    pressOn(Qt::LeftButton);
    // Once output 9 is protected, a left press is not reported either.
    EXPECT_EQ(view.pressed.size(), 1u);
}

} // namespace
