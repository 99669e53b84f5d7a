// The wizard's eight pages driven as a user would: menus and boxes answered by the modal responder, one
// event-loop turn after show() for the queued button-group registrations.
#include <QLabel>
#include <QRadioButton>
#include <QRegExpValidator>

#include "ButtonGroupController.h"
#include "GuiTest.h"
#include "MenuAnswers.h"
#include "ModalResponder.h"
#include "MultiLineTextEditController.h"
#include "PullDownButtonController.h"
#include "SetupWizard.h"
#include <QMenu>
#include <QTest>

namespace {

enum Page { Intro, SampleRate, Lfe, Monitor, Speaker, Cue, Talkback, Last };

const char* const kTooFew = "Insurfficient number of channels for the selected speaker format.";
const char* const kTooMany = "Maximum number of channels exceeded.";

class WizardPagesTest : public GuiTest
{
public:
    void SetUp() override
    {
        GuiTest::SetUp();
        fresh();
    }
    // A new wizard, shown, with its button groups registered.
    void fresh()
    {
        delete wizard;
        wizard = new SetupWizard(nullptr, nullptr);
        // box() expects every recorded box text to begin with this title followed by '|', so
        // changing the title here breaks each expected box in the tests below.
        wizard->setWindowTitle(QStringLiteral("Wizard"));
        wizard->show();
        // This must come after show(). The file header's queued button-group registrations only
        // run on this event-loop turn, so radio clicks made before it would not yet reach the
        // wizard's fields.
        processEvents();
    }
    void TearDown() override
    {
        // The responder checks run after the wizard is gone. An answer left queued, or a modal no
        // answer was queued for, fails the test here even when its body passed.
        delete wizard;
        EXPECT_EQ(responder.unexpectedCount(), 0);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        GuiTest::TearDown();
    }
    // Looks a child up by object name on one page. A wrong name fails the test with the name in
    // the message, but nullptr is still returned: caption() and label() guard against it, while
    // the other callers use the pointer as it is.
    template <typename T = QWidget> T* at(int page, const QString& name)
    {
        T* w = wizard->page(page)->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString caption(int page, const QString& name)
    {
        auto* b = at<QAbstractButton>(page, name);
        return b ? b->text() : QString();
    }
    QString label(int page, const QString& name)
    {
        auto* l = at<QLabel>(page, name);
        return l ? l->text() : QString();
    }
    // Goes to page id with Next from the start; false when a page check holds the wizard back.
    bool enter(int id)
    {
        wizard->restart();
        processEvents();
        for (int guard = 0; wizard->currentId() != id && guard < 8; ++guard) {
            wizard->next();
            processEvents();
        }
        return wizard->currentId() == id;
    }
    // Clicks a button that opens a menu, with the answer given for the menu and Ok for each box after it.
    QStringList click(int page, const QString& button, ModalResponder::Answer menu, int boxes = 0)
    {
        // Answers are queued in the order the modals open: the menu first, then one Ok per
        // expected box, each recording its text into seen.
        QStringList seen;
        responder.respond(menu);
        for (int i = 0; i < boxes; ++i) {
            responder.respond(okBox(&seen));
        }
        at<QAbstractButton>(page, button)->click();
        // click() returns only after the menu and its boxes were answered. A box count that is too
        // high leaves an answer pending and fails here; one that is too low lets an unanswered box
        // reach TearDown.
        EXPECT_EQ(responder.pendingAnswers(), 0) << button.toStdString();
        return seen;
    }
    static QStringList box(const char* text) { return {QStringLiteral("Wizard|") + text}; }

    SetupWizard* wizard = nullptr;
    ModalResponder responder;
};

TEST_F(WizardPagesTest, SampleRatePageOffersTheOrdersOfEachFormat)
{
    ASSERT_TRUE(enter(SampleRate));
    EXPECT_EQ(caption(SampleRate, "m_FsPullDown"), "48kHz");
    EXPECT_EQ(caption(SampleRate, "m_FormatPullDown"), "Stereo");
    auto* group = at<ButtonGroupController>(SampleRate, "m_OrderGroupController");
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(at(SampleRate, "label_7")->isVisible());
    wizard->next();
    // nextId() of SampleRate depends on the format, so Back from Monitor lands on SampleRate
    // again.
    EXPECT_EQ(wizard->currentId(), int(Monitor)); // Stereo skips the LFE page
    wizard->back();
    ASSERT_EQ(wizard->currentId(), int(SampleRate));

    struct Case
    {
        int format;
        QStringList buttons; // texts of the visible order buttons
        const char* orderLabel; // nullptr: hidden
        // The page id that nextId() must give for this format.
        int next;
    };
    // Format values as the pull-down takes them. 1 offers three orders, 2 and 3 offer two, 4 and 5
    // show one fixed order as text, and 0 (Stereo) shows nothing and skips Lfe. Each row starts
    // from the state the row before it left.
    const Case cases[] = {
        {1, {"L/R/C/LFE/Ls/Rs", "L/C/R/Ls/Rs/LFE", "L/R/Ls/Rs/C/LFE"}, nullptr, Lfe},
        {2, {"L/R/C/LFE/Lrs/Rrs/Lss/Rss", "L/C/R/Lss/Rss/Lrs/Rrs/LFE"}, nullptr, Lfe},
        {3, {"L/R/C/LFE/Lrs/Rrs/Lss/Rss/Lts/Rts", "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts/Rts"}, nullptr, Lfe},
        {5, {}, "L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts", Lfe},
        {4, {}, "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2", Lfe},
        {0, {}, nullptr, Monitor},
    };
    auto* formats = at<PullDownButtonController>(SampleRate, "m_FormatPullDown");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The order choice made before goes back to the first.
        if (group->isVisible()) {
            at<QRadioButton>(SampleRate, "m_OrderButton_2")->click();
            EXPECT_EQ(wizard->m_order, 1);
        }
        formats->setValue(c.format);
        processEvents();
        EXPECT_EQ(wizard->m_format, c.format);
        EXPECT_EQ(wizard->m_order, 0);
        QStringList shown;
        for (const char* name : {"m_OrderButton_1", "m_OrderButton_2", "m_OrderButton_3"}) {
            auto* b = at<QRadioButton>(SampleRate, name);
            // isVisibleTo(wizard) drops buttons hidden inside the group. Whether the group itself
            // is shown is checked separately just below.
            if (b->isVisibleTo(wizard)) {
                shown << b->text();
            }
        }
        EXPECT_EQ(group->isVisible(), !c.buttons.isEmpty());
        // While the group is hidden the collected texts don't count, so such a row must list no
        // buttons.
        EXPECT_EQ(group->isVisible() ? shown : QStringList(), c.buttons);
        if (group->isVisible()) {
            EXPECT_TRUE(at<QRadioButton>(SampleRate, "m_OrderButton_1")->isChecked());
        }
        // label_7 shows for every format but Stereo, whether the order is offered as buttons or as
        // fixed text.
        EXPECT_EQ(at(SampleRate, "label_7")->isVisible(), c.format != 0);
        auto* orderLabel = at<QLabel>(SampleRate, "m_OrderLabel");
        EXPECT_EQ(orderLabel->isVisible(), c.orderLabel != nullptr);
        if (c.orderLabel) {
            EXPECT_EQ(orderLabel->text(), c.orderLabel);
        }
        EXPECT_EQ(wizard->page(SampleRate)->nextId(), c.next);
    }
}

TEST_F(WizardPagesTest, SampleRatePageKeepsSetAAndTheBudgetQuietly)
{
    ASSERT_TRUE(enter(SampleRate));
    auto* formats = at<PullDownButtonController>(SampleRate, "m_FormatPullDown");
    auto* rates = at<PullDownButtonController>(SampleRate, "m_FsPullDown");
    formats->setValue(1);
    // These writes skip the Speaker page's checks, so only the format change below can clear them.
    wizard->m_speakerSet = {3, 0, 0, 25}; // 5.1 on Analog Out 3 to 8
    // 7.1 needs eight outputs from Analog Out 3, that is 3 to 10, past Analog Out 8 where the
    // analog block ends, so set A drops to 0 while set D stays.
    formats->setValue(2); // 7.1 no longer fits
    EXPECT_EQ(wizard->m_speakerSet, (std::array<int, 4>{0, 0, 0, 25}));
    rates->setValue(4);
    EXPECT_EQ(wizard->m_fs, 4);
    formats->setValue(4); // 7.1.4 at 176.4 kHz leaves no room for set D
    EXPECT_EQ(wizard->m_speakerSet[3], 0);
    wizard->m_tbMic = 96; // as if left from a lower rate: re-choosing the rate shown clears nothing
    rates->setValue(4);
    EXPECT_EQ(wizard->m_tbMic, 96);
    // Every adjustment above is silent; any box would also be counted as unexpected at TearDown.
    EXPECT_TRUE(responder.seen().isEmpty());
}

TEST_F(WizardPagesTest, LfePageFollowsTheFormatAndCopiesEveryChoice)
{
    // A fresh wizard starts at zero for all three, which matches the radio buttons checked by
    // default.
    EXPECT_EQ(wizard->m_filter + wizard->m_trim + wizard->m_bassManage, 0);
    for (const char* name : {"m_Unused", "m_0dB", "m_Disapply"}) {
        EXPECT_TRUE(at<QRadioButton>(Lfe, name)->isChecked()) << name;
    }
    struct Case
    {
        int format;
        const char* title;
        bool bass;
    };
    const Case cases[] = {
        {1, "LFE Channel / Bass Management Settings", true},
        {2, "LFE Channel / Bass Management Settings", true},
        {3, "LFE Channel Settings", false},
        {4, "LFE Channel Settings", false},
        {5, "LFE Channel Settings", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Written before enter() and not through the SampleRate pull-down. Going through that page
        // leaves it as set.
        wizard->m_format = c.format;
        ASSERT_TRUE(enter(Lfe));
        EXPECT_EQ(label(Lfe, "m_Title"), c.title);
        EXPECT_EQ(at(Lfe, "m_BassManageTitle")->isVisible(), c.bass);
        EXPECT_EQ(at(Lfe, "m_BaseManageGroupController")->isVisible(), c.bass);
        if (c.bass) {
            // Only formats 1 and 2 show the bass choice. The rows for 3 to 5 keep the 1 clicked
            // earlier, so the first row must be a format that shows it.
            at<QRadioButton>(Lfe, "m_Apply")->click();
        }
        EXPECT_EQ(wizard->m_bassManage, 1); // a hidden choice stays as it was
    }
    // Used and +10dB map to 1, and Unused maps back to 0.
    at<QRadioButton>(Lfe, "m_Used")->click();
    at<QRadioButton>(Lfe, "m_10dB")->click();
    EXPECT_EQ(wizard->m_filter, 1);
    EXPECT_EQ(wizard->m_trim, 1);
    at<QRadioButton>(Lfe, "m_Unused")->click();
    EXPECT_EQ(wizard->m_filter, 0);
}

TEST_F(WizardPagesTest, MonitorSourcePageKeepsTheBudgetAndTheBlocks)
{
    struct Case
    {
        const char* name;
        int fs, format;
        // Runs the case's checks once the wizard has reached Monitor with this fs and format.
        std::function<void(WizardPagesTest&)> act;
    };
    const Case cases[] = {
        {"first entry at 48 kHz in 5.1", 1, 1,
         [](WizardPagesTest& t) {
             for (int n = 1; n <= 8; ++n) {
                 EXPECT_EQ(t.caption(Monitor, QString("m_FormatPullDown_%1").arg(n)), "---");
                 EXPECT_EQ(t.caption(Monitor, QString("m_SourcePullDown_%1").arg(n)), "---");
             }
             // With no row chosen at 48 kHz, all 32 inputs are free. Outputs are 32 less the six
             // of 5.1, giving 26.
             EXPECT_EQ(t.label(Monitor, "m_FreeChNums"), "32");
             EXPECT_EQ(t.label(Monitor, "m_FreeOutChNums"), "26");
         }},
        {"the formats 7.1.2 allows", 1, 3,
         [](WizardPagesTest& t) {
             QStringList entries;
             t.click(Monitor, "m_FormatPullDown_1", inspect(&entries));
             // Under a 7.1.2 main format, 5.1, 7.1.4 and 9.1.2 come flagged '-' and the rest '+'.
             // The trailing 'v' marks the current choice, here '---'.
             EXPECT_EQ(entries, QStringList({"---+v", "Mono+", "Stereo+", "5.1-", "7.1+", "7.1.2+", "7.1.4-",
                                             "9.1.2-"}));
         }},
        {"the formats Stereo allows", 1, 0,
         [](WizardPagesTest& t) {
             QStringList entries;
             t.click(Monitor, "m_FormatPullDown_4", inspect(&entries));
             EXPECT_EQ(entries.filter("+"), QStringList({"---+v", "Mono+", "Stereo+"}));
         }},
        {"9.1.2 rows at 48 kHz", 1, 5,
         [](WizardPagesTest& t) {
             EXPECT_TRUE(t.click(Monitor, "m_FormatPullDown_1", choose("", "9.1.2")).isEmpty());
             EXPECT_TRUE(t.click(Monitor, "m_FormatPullDown_2", choose("", "9.1.2")).isEmpty());
             // Two 9.1.2 rows take 24 of 32 inputs, leaving 8, so a third needs 12 and is refused.
             // The row then goes back to no format.
             EXPECT_EQ(t.label(Monitor, "m_FreeChNums"), "8");
             EXPECT_EQ(t.click(Monitor, "m_FormatPullDown_3", choose("", "9.1.2"), 1), box(kTooMany));
             EXPECT_EQ(t.wizard->m_monitorSource[2].format, 0);
             EXPECT_EQ(t.caption(Monitor, "m_FormatPullDown_3"), "---");
         }},
        {"7.1 rows at 192 kHz", 5, 2,
         [](WizardPagesTest& t) {
             t.click(Monitor, "m_FormatPullDown_1", choose("", "7.1"));
             t.click(Monitor, "m_FormatPullDown_2", choose("", "7.1"));
             // At fs 5 two 7.1 rows use the whole budget, so even a one-channel Mono row is too
             // many.
             EXPECT_EQ(t.label(Monitor, "m_FreeChNums"), "0");
             EXPECT_EQ(t.click(Monitor, "m_FormatPullDown_3", choose("", "Mono"), 1), box(kTooMany));
         }},
        {"a 5.1 row on Analog In 7", 1, 1,
         [](WizardPagesTest& t) {
             t.click(Monitor, "m_FormatPullDown_1", choose("", "5.1"));
             // Six channels from Analog In 7 would pass Analog In 8, so the source is refused and
             // id stays 0.
             EXPECT_EQ(t.click(Monitor, "m_SourcePullDown_1", choose("Analog", "Analog In 7"), 1),
                       box(kTooFew));
             EXPECT_EQ(t.wizard->m_monitorSource[0].id, 0);
         }},
        {"a stereo row on Analog In 7 becomes 5.1", 1, 1,
         [](WizardPagesTest& t) {
             t.click(Monitor, "m_FormatPullDown_1", choose("", "Stereo"));
             t.click(Monitor, "m_SourcePullDown_1", choose("Analog", "Analog In 7"));
             EXPECT_EQ(t.caption(Monitor, "m_SourcePullDown_1"), "Analog In 7");
             // Here the wider format is taken without a box; instead the source that can't hold it
             // is cleared. Row formats count by menu position, so Stereo is 2 and 5.1 is 3, unlike
             // the main format.
             EXPECT_TRUE(t.click(Monitor, "m_FormatPullDown_1", choose("", "5.1")).isEmpty());
             EXPECT_EQ(t.wizard->m_monitorSource[0].format, 3);
             EXPECT_EQ(t.wizard->m_monitorSource[0].id, 0);
             EXPECT_EQ(t.caption(Monitor, "m_SourcePullDown_1"), "---");
         }},
        {"a taken input is marked and accepted", 1, 0,
         [](WizardPagesTest& t) {
             t.click(Monitor, "m_FormatPullDown_1", choose("", "Stereo"));
             t.click(Monitor, "m_SourcePullDown_1", choose("Dante1-32", "Dante In 01"));
             QStringList dante;
             // Row 1's stereo pair takes Dante In 01 and 02, so both carry '*' and 03 does not.
             // Choosing a marked input is still accepted, and the caption drops the mark.
             EXPECT_TRUE(t.click(Monitor, "m_SourcePullDown_2", choose("Dante1-32", "Dante In 02*", &dante))
                             .isEmpty());
             EXPECT_EQ(dante.mid(0, 3), QStringList({"Dante In 01*", "Dante In 02*", "Dante In 03"}));
             EXPECT_EQ(t.wizard->m_monitorSource[1].id, 26);
             EXPECT_EQ(t.caption(Monitor, "m_SourcePullDown_2"), "Dante In 02");
         }},
        {"an incomplete row holds the wizard back", 1, 0,
         [](WizardPagesTest& t) {
             t.click(Monitor, "m_SourcePullDown_3", choose("Analog", "Analog In 8"));
             QStringList seen;
             // Next runs the page check, which shows the box. The wizard stays on Monitor until
             // the half-filled row is cleared with '---'.
             t.responder.respond(okBox(&seen));
             t.wizard->next();
             EXPECT_EQ(seen, box("Select format in #3"));
             EXPECT_EQ(t.wizard->currentId(), int(Monitor));
             t.click(Monitor, "m_SourcePullDown_3", choose("", "---"));
             t.wizard->next();
             EXPECT_EQ(t.wizard->currentId(), int(Speaker));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new wizard, since rows chosen in one case would use up budget and
        // inputs in the next.
        fresh();
        wizard->m_fs = c.fs;
        wizard->m_format = c.format;
        ASSERT_TRUE(enter(Monitor));
        c.act(*this);
        EXPECT_EQ(responder.pendingAnswers(), 0);
    }
}

TEST_F(WizardPagesTest, MonitorSourcePageRefreshesOnEntryAndAfterBack)
{
    wizard->m_format = 2; // 7.1
    ASSERT_TRUE(enter(Monitor));
    click(Monitor, "m_FormatPullDown_1", choose("", "5.1"));
    click(Monitor, "m_SourcePullDown_1", choose("Analog", "Analog In 1"));
    // Back to the formats: 7.1.2 no longer offers 5.1.
    wizard->back();
    // Two steps back, because 7.1 has an Lfe page between SampleRate and Monitor. The two Nexts
    // below return the same way under 7.1.2.
    wizard->back();
    ASSERT_EQ(wizard->currentId(), int(SampleRate));
    at<PullDownButtonController>(SampleRate, "m_FormatPullDown")->setValue(3);
    wizard->next();
    wizard->next();
    ASSERT_EQ(wizard->currentId(), int(Monitor));
    // 7.1.2 no longer allows a 5.1 row, so its format is cleared but its source id 1 is kept. Free
    // outputs become 32 less 10, giving 22.
    EXPECT_EQ(caption(Monitor, "m_FormatPullDown_1"), "---");
    EXPECT_EQ(wizard->m_monitorSource[0].format, 0);
    EXPECT_EQ(wizard->m_monitorSource[0].id, 1);
    EXPECT_EQ(label(Monitor, "m_FreeOutChNums"), "22");
    // A label: the edit's validator, the answer and the plain-text tile.
    auto* edit = at<MultiLineTextEditController>(Monitor, "m_MonitorLabel_1");
    ASSERT_NE(edit->validator(), nullptr);
    int pos = 0;
    struct Text
    {
        QString text;
        QValidator::State state;
    };
    // Up to 17 characters are accepted and 18 are not. A line break is allowed, but a non-ASCII
    // letter makes the text invalid.
    const Text texts[] = {{"", QValidator::Acceptable},
                          {"Seventeen chars!!", QValidator::Acceptable},
                          {"Eighteen chars!!!!", QValidator::Invalid},
                          {"Two\nlines", QValidator::Acceptable},
                          {QString::fromUtf8("Caf\xc3\xa9"), QValidator::Invalid}};
    for (Text t : texts) {
        EXPECT_EQ(edit->validator()->validate(t.text, pos), t.state) << t.text.toStdString();
    }
    // Markup is stored as typed. The tile shows it as plain text, so the tags appear literally.
    edit->setString(QStringLiteral("<b>Mix</b>"));
    EXPECT_EQ(wizard->m_monitorSource[0].label, "<b>Mix</b>");
    auto* tile = at<QLabel>(Monitor, "m_Monitor_1");
    EXPECT_EQ(tile->text(), "<b>Mix</b>");
    EXPECT_EQ(tile->textFormat(), Qt::PlainText);
    // Back from the speaker set page shows the answers as they are then; the label stays.
    click(Monitor, "m_FormatPullDown_1", choose("", "Mono"));
    wizard->next();
    ASSERT_EQ(wizard->currentId(), int(Speaker));
    // The id is changed behind the page. The caption after back() shows the page reads
    // m_monitorSource again instead of keeping its own pull-down state.
    wizard->m_monitorSource[0].id = 9;
    wizard->back();
    EXPECT_EQ(caption(Monitor, "m_SourcePullDown_1"), "AES/EBU In 01");
    EXPECT_EQ(tile->text(), "<b>Mix</b>");
}

TEST_F(WizardPagesTest, SpeakerSetPageChecksClashesBeforeSizes)
{
    wizard->m_format = 5; // 9.1.2, 12 channels
    ASSERT_TRUE(enter(Speaker));
    EXPECT_EQ(label(Speaker, "m_Format_1"), "9.1.2");
    // Twelve channels from Analog Out 1 would pass Analog Out 8, so set A stays 0 and its caption
    // goes back to '---'.
    EXPECT_EQ(click(Speaker, "m_SourcePullDown_1", choose("Analog", "Analog Out 1"), 1), box(kTooFew));
    EXPECT_EQ(wizard->m_speakerSet[0], 0);
    EXPECT_EQ(caption(Speaker, "m_SourcePullDown_1"), "---");
    EXPECT_TRUE(click(Speaker, "m_SourcePullDown_1", choose("Dante1-32", "Dante Out 01")).isEmpty());
    EXPECT_EQ(wizard->m_speakerSet[0], 25);
    EXPECT_EQ(caption(Speaker, "m_SourcePullDown_1"), "Dante Out 01");
    QStringList dante;
    click(Speaker, "m_SourcePullDown_1", inspect(&dante, "Dante1-32"));
    // Set A's twelve channels, Dante Out 01 to 12, are all marked taken, and the first also
    // carries the current choice 'v'.
    EXPECT_EQ(dante.filter("*").size(), 12);
    EXPECT_EQ(dante.value(0), "Dante Out 01*+v");
    EXPECT_EQ(click(Speaker, "m_SourcePullDown_3", choose("Dante1-32", "Dante Out 12*"), 1),
              box("The selected destination is already used in Speaker Set A."));
    // Sets B to D take a pair of outputs, as the summary's 'Analog Out 3/4' shows, so B holds
    // Analog Out 7 and 8.
    EXPECT_TRUE(click(Speaker, "m_SourcePullDown_2", choose("Analog", "Analog Out 7")).isEmpty());
    // Analog Out 8 is both taken and the last of its block: only the clash is said.
    EXPECT_EQ(click(Speaker, "m_SourcePullDown_3", choose("Analog", "Analog Out 8*"), 1),
              box("The selected destination is already used in Speaker Set B."));
    // A pair from AES/EBU Out 16 is refused as too few, and set D stays 0.
    EXPECT_EQ(click(Speaker, "m_SourcePullDown_4", choose("AES/EBU", "AES/EBU Out 16"), 1), box(kTooFew));
    click(Speaker, "m_SourcePullDown_2", choose("", "---"));
    // Sets C and D were refused above, so clearing B leaves set A alone.
    EXPECT_EQ(wizard->m_speakerSet, (std::array<int, 4>{25, 0, 0, 0}));
    // Escape closes the menu with no choice, and nothing changes.
    click(Speaker, "m_SourcePullDown_2", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(wizard->m_speakerSet, (std::array<int, 4>{25, 0, 0, 0}));

    // Set D at the high rates.
    struct Case
    {
        int fs, format;
        bool enabled;
    };
    // Set D is disabled at fs 4 with 7.1.4 and at fs 5 with 9.1.2. A lower rate or a smaller
    // format enables it again. Each row re-enters the page through enter().
    for (Case c : {Case{4, 4, false}, Case{5, 5, false}, Case{5, 3, true}, Case{3, 5, true}}) {
        wizard->m_fs = c.fs;
        wizard->m_format = c.format;
        ASSERT_TRUE(enter(Speaker));
        EXPECT_EQ(at(Speaker, "m_SourcePullDown_4")->isEnabled(), c.enabled) << c.fs << "/" << c.format;
    }
    QStringList titles;
    // Reads the top-level entries and closes the menu without choosing, so no field changes.
    responder.respond([&titles](QWidget* w) {
        for (QAction* a : qobject_cast<QMenu*>(w)->actions()) {
            titles << a->text();
        }
        w->close();
    });
    at<QAbstractButton>(Speaker, "m_SourcePullDown_1")->click();
    EXPECT_EQ(titles.mid(0, 3), QStringList({"---", "Dante1-32", "Analog"}));
}

TEST_F(WizardPagesTest, CueMixPageClearsWhatNoLongerFits)
{
    wizard->m_format = 1;
    wizard->m_monitorSource[0] = {3, 25, "A"}; // 8 inputs in all
    wizard->m_monitorSource[1] = {2, 31, "B"};
    wizard->m_speakerSet[0] = 1; // Analog Out 1 to 6
    ASSERT_TRUE(enter(Cue));
    // The two rows use 6 plus 2 inputs: 32 less 8 gives 24. Outputs are 32 less the six of 5.1,
    // giving 26.
    EXPECT_EQ(label(Cue, "m_FreeChNums"), "24");
    EXPECT_EQ(label(Cue, "m_FreeOutChNums"), "26");
    EXPECT_EQ(caption(Cue, "m_FormatPullDown_1"), "---");
    click(Cue, "m_SourcePullDown_1", choose("Analog", "Analog In 8"));
    EXPECT_EQ(wizard->m_cueMix[0].id, 8); // no format yet: any input
    // As on the monitor page, choosing a format clears a source chosen before it. The stereo cue
    // mix takes 2 more inputs, leaving 22.
    click(Cue, "m_FormatPullDown_1", choose("", "Stereo"));
    EXPECT_EQ(wizard->m_cueMix[0].format, 2);
    EXPECT_EQ(wizard->m_cueMix[0].id, 0);
    EXPECT_EQ(caption(Cue, "m_SourcePullDown_1"), "---");
    EXPECT_EQ(label(Cue, "m_FreeChNums"), "22");
    EXPECT_EQ(click(Cue, "m_SourcePullDown_1", choose("Analog", "Analog In 8"), 1), box(kTooFew));
    // Monitor row 1 holds Dante In 01 to 06, so 01 is marked, yet a cue mix may share it.
    click(Cue, "m_SourcePullDown_1", choose("Dante1-32", "Dante In 01*"));
    EXPECT_EQ(wizard->m_cueMix[0].id, 25);
    // Analog Out 1 lies in set A, which is Analog Out 1 to 6, so it clashes. Analog Out 7 and 8
    // are free.
    EXPECT_EQ(click(Cue, "m_DestPullDown_1", choose("Analog", "Analog Out 1*"), 1),
              box("The selected destination is already used in Speaker Set A."));
    click(Cue, "m_DestPullDown_1", choose("Analog", "Analog Out 7"));
    EXPECT_EQ(caption(Cue, "m_DestPullDown_1"), "Analog Out 7");
    // Cue mix 2 in stereo cannot start on Analog Out 6 (set A) nor end on Analog Out 7 (cue mix 1).
    click(Cue, "m_FormatPullDown_2", choose("", "Stereo"));
    click(Cue, "m_SourcePullDown_2", choose("AES/EBU", "AES/EBU In 01"));
    // A pair from AES/EBU Out 16 is too few, so row 2 keeps no destination.
    EXPECT_EQ(click(Cue, "m_DestPullDown_2", choose("AES/EBU", "AES/EBU Out 16"), 1), box(kTooFew));
    EXPECT_EQ(wizard->m_cueDest[1], 0);
    QStringList seen;
    responder.respond(okBox(&seen));
    wizard->next();
    EXPECT_EQ(seen, box("Select destination in #2"));
    // Set A grows over cue mix 1's output: coming back clears it.
    wizard->m_format = 2; // 7.1: Analog Out 1 to 8
    wizard->back();
    wizard->next();
    ASSERT_EQ(wizard->currentId(), int(Cue));
    EXPECT_EQ(wizard->m_cueDest[0], 0);
    EXPECT_EQ(caption(Cue, "m_DestPullDown_1"), "---");
}

TEST_F(WizardPagesTest, CueMixPageKeepsADestinationTheFormatOutgrows)
{
    ASSERT_TRUE(enter(Cue));
    click(Cue, "m_FormatPullDown_1", choose("", "Mono"));
    click(Cue, "m_SourcePullDown_1", choose("Dante1-32", "Dante In 01"));
    click(Cue, "m_DestPullDown_1", choose("Analog", "Analog Out 8"));
    ASSERT_EQ(wizard->m_cueDest[0], 8);
    // Stereo would need Analog Out 9, past the block: only an overlap moves the output, so it stays.
    EXPECT_TRUE(click(Cue, "m_FormatPullDown_1", choose("", "Stereo")).isEmpty());
    EXPECT_EQ(wizard->m_cueMix[0].format, 2);
    EXPECT_EQ(wizard->m_cueMix[0].id, 25);
    EXPECT_EQ(wizard->m_cueDest[0], 8);
    EXPECT_EQ(caption(Cue, "m_DestPullDown_1"), "Analog Out 8");
    // 32 outputs less 2 for the Stereo main format and 2 for the stereo cue mix give 28.
    EXPECT_EQ(label(Cue, "m_FreeOutChNums"), "28");
    wizard->next();
    wizard->next();
    ASSERT_EQ(wizard->currentId(), int(Last));
    EXPECT_EQ(label(Last, "m_CueMixIn1"), "Dante In 01/02");
    // The summary shows the kept destination as one output, not a pair.
    EXPECT_EQ(label(Last, "m_CueMixOut1"), "Analog Out 8");
}

TEST_F(WizardPagesTest, TalkbackMicTakesAnyInput)
{
    // Monitor row 1 takes Analog In 1 and 2 in stereo, so Analog In 2 is marked taken below.
    wizard->m_monitorSource[0] = {2, 1, ""};
    ASSERT_TRUE(enter(Talkback));
    EXPECT_EQ(caption(Talkback, "m_SourcePullDown"), "---");
    QStringList top;
    click(Talkback, "m_SourcePullDown", inspect(&top));
    EXPECT_EQ(top.value(0), "---+v");
    EXPECT_EQ(top.value(top.size() - 1), "Oscillator+");
    QStringList analog;
    // The mark does not stop the talkback mic from taking Analog In 2, and the caption drops it.
    EXPECT_TRUE(click(Talkback, "m_SourcePullDown", choose("Analog", "Analog In 2*", &analog)).isEmpty());
    EXPECT_EQ(wizard->m_tbMic, 2);
    EXPECT_EQ(caption(Talkback, "m_SourcePullDown"), "Analog In 2");
    click(Talkback, "m_SourcePullDown", choose("CH Strip Out", "CH Strip Out 1"));
    EXPECT_EQ(caption(Talkback, "m_SourcePullDown"), "CH Strip Out1");
    click(Talkback, "m_SourcePullDown", choose("", "Oscillator"));
    // Oscillator is the last top-level entry, and choosing it stores 180.
    EXPECT_EQ(wizard->m_tbMic, 180);
    click(Talkback, "m_SourcePullDown", inspect(&top));
    EXPECT_EQ(top.value(top.size() - 1), "Oscillator*+v");
    click(Talkback, "m_SourcePullDown", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Escape leaves the mic as it was.
    EXPECT_EQ(wizard->m_tbMic, 180);
}

TEST_F(WizardPagesTest, SummaryShowsEveryAnswer)
{
    struct Case
    {
        const char* name;
        std::function<void(SetupWizard&)> answers;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Case cases[] = {
        {"Stereo",
         [](SetupWizard& w) {
             w.m_filter = 1;
             w.m_monitorSource[0] = {2, 25, "Desk"};
             // A label alone leaves the monitor cell as '-'; the label edit below still shows it.
             w.m_monitorSource[5].label = QStringLiteral("Spare");
             // Row 2 has no source, so its input cell is '-', while its destination still shows as
             // a pair.
             w.m_cueMix[1] = {0, 0};
             w.m_cueDest[1] = 9;
             w.m_tbMic = 180;
         },
         {{"m_SampleRate", "48kHz"},
          {"m_Format", "Stereo"},
          {"m_LfeFilter", "-"},
          {"m_LfeTrim", "-"},
          {"m_BaseManage", "-"},
          {"m_Monitor1", "Dante In 01/02"},
          {"m_Monitor6", "-"},
          {"m_SpeakerSetA", "-"},
          {"m_CueMixIn2", "-"},
          {"m_CueMixOut2", "AES/EBU Out 01/02"},
          {"m_TalkbackMic", "Oscillator"}}},
        {"5.1",
         [](SetupWizard& w) {
             w.setFs(3);
             w.m_format = 1;
             // Order 2 is the third button, so the format cell shows that order's text.
             w.m_order = 2;
             w.m_trim = 1;
             w.m_bassManage = 1;
             w.m_monitorSource[1] = {3, 1, "Surround"};
             // Set A shows six outputs as a range with ' - ', and set B's pair shows with '/'.
             w.m_speakerSet = {9, 3, 0, 0};
             w.m_cueMix[0] = {1, 97};
             w.m_cueDest[0] = 56;
         },
         {{"m_SampleRate", "96kHz"},
          {"m_Format", "5.1(L/R/Ls/Rs/C/LFE)"},
          {"m_LfeFilter", "Off"},
          {"m_LfeTrim", "+10dB"},
          {"m_BaseManage", "On"},
          {"m_Monitor2", "Analog In 1 - 6"},
          {"m_SpeakerSetA", "AES/EBU Out 01 - 06"},
          {"m_SpeakerSetB", "Analog Out 3/4"},
          {"m_CueMixIn1", "CH Strip1 Ins Send"},
          {"m_CueMixOut1", "Dante Out 32"},
          {"m_TalkbackMic", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Straight to the summary: answers set behind the pages' backs need not pass their checks.
        ASSERT_TRUE(enter(Talkback));
        // The answers are written after reaching Talkback, so the Next below builds the summary
        // from them.
        c.answers(*wizard);
        wizard->next();
        ASSERT_EQ(wizard->currentId(), int(Last));
        for (const auto& [name, text] : c.cells) {
            EXPECT_EQ(label(Last, name), text) << name;
        }
        for (int n = 1; n <= 8; ++n) {
            auto* edit = at<MultiLineTextEditController>(Last, QStringLiteral("m_MonitorLabel_%1").arg(n));
            EXPECT_EQ(edit->string(), wizard->m_monitorSource[n - 1].label);
            // On the summary the label edits only show the labels; they can't be edited.
            EXPECT_FALSE(edit->isEnabled());
        }
        EXPECT_TRUE(wizard->button(QWizard::FinishButton)->isEnabled());
    }
}

TEST_F(WizardPagesTest, AWalkForwardAndBackShowsNoBox)
{
    // Answers that fit one another, so that every page check and every entry refresh passes
    // without a box.
    wizard->m_format = 1;
    wizard->m_monitorSource[0] = {3, 1, "A"};
    wizard->m_cueMix[0] = {2, 9};
    wizard->m_cueDest[0] = 9;
    wizard->m_speakerSet[0] = 25;
    // Two rounds show that coming back through the pages and going forward again still raises
    // nothing.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(enter(Last));
        while (wizard->currentId() != Intro) {
            wizard->back();
            processEvents();
        }
    }
    EXPECT_TRUE(responder.seen().isEmpty());
    wizard->button(QWizard::CancelButton)->click();
    // Cancel rejects the dialog, so result() is 0.
    EXPECT_EQ(wizard->result(), 0);
}

} // namespace
