// The setup wizard object: construction and buttons, the format tables, the sample-rate change and the
// high-rate budget, the checks with their boxes, and the summary texts.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "GuiTest.h"
#include "ModalResponder.h"
#include "PatchAddress.h"
#include "SetupWizard.h"
#include "VeskMemAPI.h"

namespace {

class SetupWizardTest : public GuiTest
{
protected:
    // Each test must end with the responder reporting no unexpected modal and no pending answer. A
    // box that no case queued an answer for fails here, and so does a queued answer that no box
    // used. GuiTest's own teardown runs only after these checks.
    void TearDown() override
    {
        EXPECT_EQ(responder.unexpectedCount(), 0);
        EXPECT_EQ(responder.pendingAnswers(), 0);
        GuiTest::TearDown();
    }
    // Answers the next box with Ok and records "<title>|<text>", checking it is the wizard's warning.
    void expectBox(SetupWizard* wizard)
    {
        // The handler runs when the next modal opens. An ASSERT inside the lambda returns only
        // from the lambda, so a widget that is not a QMessageBox fails without being clicked.
        responder.respond([this, wizard](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The box is recorded before the other checks, so a box with the wrong parent or icon
            // still shows up in the comparison of boxes.
            boxes << box->windowTitle() + '|' + box->text();
            EXPECT_EQ(box->parentWidget(), wizard);
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            // Clicking Ok ends the box's modal loop, so the checked call under test can go on and
            // return its result.
            box->button(QMessageBox::Ok)->click();
        });
    }
    // Queues the answers for the modals that the code under test opens, and counts the modals that
    // arrive with no answer queued.
    ModalResponder responder;
    // One entry per answered box, in the form "<title>|<text>". The checks test clears it before
    // each case.
    QStringList boxes;
};

using Prepare = std::function<void(SetupWizard&)>;

// Two checks. A wizard with a parent takes the parent's font, and one without takes the
// application font. Both get the same title, a 580x720 size, wizard style 4, no context-help
// button, page ids 0..7 and zeroed defaults with m_fs at 1.
TEST_F(SetupWizardTest, BuiltWithAndWithoutAParent)
{
    QWidget window;
    // A named 17-point font differs from the application default, so comparing font keys shows
    // whether the child inherited it.
    QFont font(QStringLiteral("DejaVu Serif"), 17);
    window.setFont(font);
    SetupWizard child(&window, nullptr);
    SetupWizard alone(nullptr, nullptr);
    EXPECT_EQ(child.font().key(), font.key());
    EXPECT_EQ(alone.font().key(), QApplication::font().key());
    for (SetupWizard* w : {&child, &alone}) {
        EXPECT_EQ(w->windowTitle(), "Vesk Setup Wizard");
        EXPECT_EQ(w->size(), QSize(580, 720));
        EXPECT_EQ(int(w->wizardStyle()), 4);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_EQ(w->pageIds(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(w->m_fs, 1);
        EXPECT_EQ(w->m_format, 0);
        EXPECT_EQ(w->m_tbMic, 0);
        for (const WizardMonitorSource& s : w->m_monitorSource) {
            EXPECT_EQ(s.format + s.id, 0);
            // The label must be an empty but non-null string, so each default source is given an
            // empty string rather than a default-constructed QString.
            EXPECT_TRUE(s.label.isEmpty() && !s.label.isNull());
        }
        // The toolkit's own captions for this style value.
        const std::pair<QWizard::WizardButton, const char*> buttons[] = {
            {QWizard::BackButton, "< &Back"},
            {QWizard::NextButton, "&Next >"},
            {QWizard::FinishButton, "&Finish"},
            {QWizard::CancelButton, "Cancel"},
        };
        for (const auto& [which, caption] : buttons) {
            // ASSERT_NE stops the whole test, so text() is never called on a missing button.
            ASSERT_NE(w->button(which), nullptr);
            EXPECT_EQ(w->button(which)->text(), caption);
        }
    }
    // Showing the wizard opens page 0. The grab then must hold at least one pixel that differs
    // from the top-left pixel, which catches a window that rendered as a single flat colour.
    alone.show();
    EXPECT_EQ(alone.currentId(), 0);
    const QImage image = alone.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QRgb corner = image.pixel(0, 0);
    bool varied = false;
    // Sampling every third pixel in each direction keeps the scan short. Both loops stop at the
    // first differing pixel.
    for (int y = 0; y < image.height() && !varied; y += 3) {
        for (int x = 0; x < image.width() && !varied; x += 3) {
            varied = image.pixel(x, y) != corner;
        }
    }
    EXPECT_TRUE(varied) << "the grab is blank";
}

TEST_F(SetupWizardTest, CancelRejects)
{
    SetupWizard wizard(nullptr, nullptr);
    wizard.m_format = 3;
    // exec() opens the wizard itself as the modal, so the handler receives the wizard and clicks
    // its Cancel button. A rejected dialog makes exec() return 0.
    responder.respond([](QWidget* w) {
        auto* wizard = qobject_cast<SetupWizard*>(w);
        ASSERT_NE(wizard, nullptr);
        wizard->button(QWizard::CancelButton)->click();
    });
    EXPECT_EQ(wizard.exec(), 0);
}

TEST_F(SetupWizardTest, FormatLookups)
{
    // The static lookup is indexed by source format. Formats 0, 1 and 2 give 0, 1 and 2 channels,
    // format 8 gives 0, and -1 gives 0.
    const int channels[] = {0, 1, 2, 6, 8, 10, 12, 12, 0}; // source formats 0..8
    for (int format = 0; format <= 8; ++format) {
        EXPECT_EQ(SetupWizard::getFormatChNum(format), channels[format]) << format;
    }
    EXPECT_EQ(SetupWizard::getFormatChNum(-1), 0);
    struct Case
    {
        // orderIndex is what getSurroundChOrder returns for the pair (format, order). For 5.1,
        // orders 0, 1 and 2 give 2, 3 and 4.
        int format, order, channels, orderIndex;
        const char* name;
        const char* orderText;
    };
    const Case cases[] = {
        {0, 0, 2, 1, "Stereo", ""},
        {0, 3, 2, 1, "Stereo", ""}, // Stereo has one order whatever the choice
        {1, 0, 6, 2, "5.1", "(L/R/C/LFE/Ls/Rs)"},
        {1, 1, 6, 3, "5.1", "(L/C/R/Ls/Rs/LFE)"},
        {1, 2, 6, 4, "5.1", "(L/R/Ls/Rs/C/LFE)"},
        {1, 5, 6, 7, "5.1", "(L/R/C/LFE/Ls/Rs)"},
        {2, 1, 8, 6, "7.1", "(L/C/R/Lss/Rss/Lrs/Rrs/LFE)"},
        {3, 0, 10, 7, "7.1.2", "(L/R/C/LFE/Lrs/Rrs/Lss/Rss/Lts/Rts)"},
        {3, 1, 10, 8, "7.1.2", "(L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts/Rts)"},
        {4, 0, 12, 9, "7.1.4", "(L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2)"},
        {4, 1, 12, 10, "7.1.4", "(L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2)"},
        {5, 0, 12, 10, "9.1.2", "(L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts)"},
        {6, 0, 0, 0, "", ""},
        {-1, 0, 0, 0, "", ""},
    };
    SetupWizard wizard(nullptr, nullptr);
    for (const Case& c : cases) {
        // Each check is labelled "format/order", because one wizard instance is reused and only
        // these two fields change.
        SCOPED_TRACE(testing::Message() << c.format << "/" << c.order);
        wizard.m_format = c.format;
        wizard.m_order = c.order;
        // Output formats 0..5 give 2, 6, 8, 10, 12 and 12 channels, the same counts that source
        // formats 2..7 give. Formats 6 and -1 give 0 with empty names.
        EXPECT_EQ(wizard.getOutputChNum(), c.channels);
        EXPECT_EQ(wizard.getSurroundChOrder(), c.orderIndex);
        EXPECT_EQ(wizard.getFormatString(), c.name);
        EXPECT_EQ(wizard.getOrderString(), c.orderText);
    }
}

// Each case starts from a fresh wizard, runs its setup, calls setFs for each listed rate while
// checking that m_fs follows, then checks which answers survived. The ids in the case names fit a
// numbering where Dante In 1 and Dante Out 1 are 25, so id 64 is Dante In 40.
TEST_F(SetupWizardTest, RateChangesClearWhatTheNewRateLacksAndKeepTheBudget)
{
    struct Case
    {
        const char* name;
        Prepare setup;
        // An empty list leaves the setup's own setFs and reviewChFormat calls as the only changes.
        std::vector<int> rates; // setFs in turn
        Prepare expect;
    };
    const Case cases[] = {
        {"Dante In 40 at 48 kHz",
         [](SetupWizard& w) {
             // The order is {format, id, label}: here a stereo source starting at id 64.
             w.m_monitorSource[0] = {2, 64, "A"};
         },
         {0},
         [](SetupWizard& w) { EXPECT_EQ(w.m_monitorSource[0].id, 64); }},
        {"Dante In 40 to 96 kHz and back",
         [](SetupWizard& w) {
             w.m_monitorSource[0] = {2, 64, "A"};
         },
         {0, 3, 1},
         [](SetupWizard& w) {
             // Moving to rate 3 clears the source id but keeps its format. Moving back to rate 1
             // does not restore the id.
             EXPECT_EQ(w.m_monitorSource[0].id, 0);
             EXPECT_EQ(w.m_monitorSource[0].format, 2);
         }},
        {"every answer in Dante 33..64 to 88.2 kHz",
         [](SetupWizard& w) {
             // Ids 57..88 are Dante 33..64 (25 + 32 = 57). Id 56, Dante 32, is used as the value
             // that must stay.
             w.m_monitorSource[7].id = 57;
             w.m_speakerSet = {88, 56, 0, 60};
             w.m_cueMix[1] = {2, 70};
             w.m_cueDest = {0, 57, 56, 0};
             w.m_tbMic = 88;
         },
         {2},
         [](SetupWizard& w) {
             EXPECT_EQ(w.m_monitorSource[7].id, 0);
             // Speaker set B at 56 stays, while A at 88 and D at 60 are cleared. Answers below
             // Dante 33 stay untouched.
             EXPECT_EQ(w.m_speakerSet, (std::array<int, 4>{0, 56, 0, 0}));
             EXPECT_EQ(w.m_cueMix[1].id, 0);
             EXPECT_EQ(w.m_cueMix[1].format, 2);
             EXPECT_EQ(w.m_cueDest, (std::array<int, 4>{0, 0, 56, 0}));
             EXPECT_EQ(w.m_tbMic, 0);
         }},
        {"SPK Matrix Out 20 at 96 to 192 kHz",
         [](SetupWizard& w) {
             w.setFs(3);
             w.m_monitorSource[2] = {6, 200, "Room"};
         },
         {5},
         [](SetupWizard& w) {
             // Only the id is cleared. The format and label survive, so the row can be given a new
             // source.
             EXPECT_EQ(w.m_monitorSource[2].id, 0);
             EXPECT_EQ(w.m_monitorSource[2].format, 6);
             EXPECT_EQ(w.m_monitorSource[2].label, "Room");
         }},
        {"the high-rate clearing by kind",
         [](SetupWizard& w) {
             w.m_monitorSource[0].id = 93;
             w.m_monitorSource[1].id = 104;
             w.m_monitorSource[2].id = 212;
             // CH Strip Out 1 is id 89 in the summary test, so 92 is Out 4.
             w.m_monitorSource[3].id = 92; // CH Strip Out 4 stays
             w.m_monitorSource[4].id = 40; // Dante In 16 stays
             w.m_cueMix[0].id = 101;
             w.m_tbMic = 96;
             // Id 41 is Dante Out 17. At rate 4 the Dante block has 16 entries, as the menu test
             // shows.
             w.m_speakerSet[0] = 41;
         },
         {4},
         [](SetupWizard& w) {
             const int ids[] = {0, 0, 0, 92, 40};
             for (int k = 0; k < 5; ++k) {
                 EXPECT_EQ(w.m_monitorSource[k].id, ids[k]) << k;
             }
             EXPECT_EQ(w.m_cueMix[0].id, 0);
             EXPECT_EQ(w.m_tbMic, 0);
             EXPECT_EQ(w.m_speakerSet[0], 0);
         }},
        {"within the high rates nothing is cleared",
         [](SetupWizard& w) {
             w.setFs(4);
             // Set after setFs(4) so that no rate change has cleared it yet. The rates 5 and then
             // 3 that follow must leave it alone.
             w.m_tbMic = 96; // as if set by hand
         },
         {5, 3},
         [](SetupWizard& w) { EXPECT_EQ(w.m_tbMic, 96); }},
        {"9.1.2 at 176.4 kHz with three stereo cue mixes",
         [](SetupWizard& w) {
             w.setFs(4);
             // Cue mixes are set up under 5.1 first. Format 5 (12 outputs) is then switched in,
             // and reviewChFormat applies the budget without a rate change.
             w.m_format = 1;
             for (int c = 0; c < 3; ++c) {
                 // Cue mixes 1..3 become stereo from inputs 1, 3 and 5 to outputs 9, 11 and 13.
                 w.m_cueMix[c] = {2, 1 + 2 * c};
                 w.m_cueDest[c] = 9 + 2 * c;
             }
             w.m_speakerSet = {25, 1, 3, 5};
             w.m_format = 5;
             w.reviewChFormat();
         },
         {},
         [](SetupWizard& w) {
             EXPECT_EQ(w.m_cueMix[1].format, 2);
             // The last cue mix and set D are dropped, while cue mixes 1 and 2 and sets A to C
             // stay. 12 + 2 + 2 outputs matches the 16-output limit that the checks test reads at
             // 192 kHz.
             EXPECT_EQ(w.m_cueMix[2].format, 0);
             EXPECT_EQ(w.m_cueMix[2].id, 0);
             EXPECT_EQ(w.m_cueDest[2], 0);
             EXPECT_EQ(w.m_speakerSet, (std::array<int, 4>{25, 1, 3, 0}));
         }},
        {"17 input channels at 96 to 192 kHz drop the mono cue mix",
         [](SetupWizard& w) {
             w.setFs(3);
             // Two sources of format 4 (8 channels each) make 16 inputs, and the mono cue mix is
             // the 17th.
             w.m_monitorSource[0] = {4, 1, "A"};
             w.m_monitorSource[1] = {4, 9, "B"};
             w.m_cueMix[0] = {1, 25};
         },
         {5},
         [](SetupWizard& w) {
             EXPECT_EQ(w.m_cueMix[0].format, 0);
             EXPECT_EQ(w.m_monitorSource[0].format, 4);
             EXPECT_EQ(w.m_monitorSource[1].format, 4);
             // getSourceNums counts monitor sources and cue inputs together: 8 + 8 = 16 once the
             // mono cue mix is gone.
             EXPECT_EQ(w.getSourceNums(), 16);
         }},
        {"18 input channels at 48 to 192 kHz drop source 4, label kept",
         [](SetupWizard& w) {
             for (int k = 0; k < 3; ++k) {
                 // Three stereo sources use 6 inputs, and the format 6 source adds 12, for 18 in
                 // total.
                 w.m_monitorSource[k] = {2, 1 + 2 * k, "S"};
             }
             w.m_monitorSource[3] = {6, 25, "Atmos"};
         },
         {5},
         [](SetupWizard& w) {
             EXPECT_EQ(w.m_monitorSource[3].format, 0);
             EXPECT_EQ(w.m_monitorSource[3].id, 0);
             // The format and id of source 4 are cleared but its label is kept, which leaves 6
             // inputs.
             EXPECT_EQ(w.m_monitorSource[3].label, "Atmos");
             EXPECT_EQ(w.getSourceNums(), 6);
         }},
        {"no budget below the high rates",
         [](SetupWizard& w) {
             w.setFs(3);
             w.m_format = 5;
             for (int k = 0; k < 8; ++k) {
                 // Eight sources of format 7 (12 channels) give 96 inputs, and the stereo cue mix
                 // makes 98.
                 w.m_monitorSource[k].format = 7;
             }
             w.m_cueMix[3] = {2, 1};
             w.m_speakerSet[3] = 1;
             w.reviewChFormat();
         },
         {},
         [](SetupWizard& w) {
             // At rate 3 reviewChFormat enforces no input total, and speaker set D is kept beside
             // format 5.
             EXPECT_EQ(w.getSourceNums(), 98);
             EXPECT_EQ(w.m_speakerSet[3], 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWizard wizard(nullptr, nullptr);
        c.setup(wizard);
        for (int fs : c.rates) {
            wizard.setFs(fs);
            EXPECT_EQ(wizard.m_fs, fs);
        }
        c.expect(wizard);
    }
}

TEST_F(SetupWizardTest, ChecksShowTheirWarningAndKeepTheAnswers)
{
    SetupWizard wizard(nullptr, nullptr);
    wizard.setWindowTitle(QStringLiteral("Title"));
    struct Case
    {
        const char* name;
        Prepare setup;
        // true means the check refused the answer.
        std::function<bool(SetupWizard&)> check; // true: refused
        bool refused;
        // nullptr means no box may open. Otherwise this is the box text expected after "Title|".
        const char* text; // the box, or nullptr
    };
    // A 5.1 speaker set A starting at Analog Out 3 takes outputs 3..8 (3 + 6 - 1 = 8).
    auto fiveOneOnAnalog3 = [](SetupWizard& w) {
        w.m_format = 1;
        w.m_speakerSet[0] = 3;
    };
    const Case cases[] = {
        {"mono cue output on Analog Out 8 under set A", fiveOneOnAnalog3,
         [](SetupWizard& w) {
             w.m_cueMix[0].format = 1;
             // The arguments are: true for a cue mix, false for a speaker set; then the row; then
             // the output id; then true to refuse without a box.
             return w.isEntryedOutputMenuID(true, 0, 8, false);
         },
         true, "The selected destination is already used in Speaker Set A."},
        {"set A re-choosing its own output", fiveOneOnAnalog3,
         [](SetupWizard& w) { return w.isEntryedOutputMenuID(false, 0, 3, false); }, false, nullptr},
        {"set B on Analog Out 8 lacks a channel", [](SetupWizard&) {},
         [](SetupWizard& w) { return w.checkFormatSize(8, 2, false); }, true,
         "Insurfficient number of channels for the selected speaker format."},
        {"stereo cue output on AES/EBU Out 1 beside sets B and D",
         [](SetupWizard& w) {
             // Set B takes outputs 7..8 and set D takes 1..2. Output 9, AES/EBU Out 1, clashes
             // with neither.
             w.m_speakerSet = {0, 7, 0, 1};
             w.m_cueMix[1].format = 2;
         },
         [](SetupWizard& w) { return w.isEntryedOutputMenuID(true, 1, 9, false); }, false, nullptr},
        {"stereo cue output on Analog Out 8 beside set B",
         [](SetupWizard& w) {
             w.m_speakerSet = {0, 7, 0, 1};
             w.m_cueMix[1].format = 2;
         },
         [](SetupWizard& w) { return w.isEntryedOutputMenuID(true, 1, 8, false); }, true,
         "The selected destination is already used in Speaker Set B."},
        {"set B over set A and cue output 3",
         [](SetupWizard& w) {
             w.m_format = 1;
             // Set A covers 25..30 and cue mix 3 covers 31..32. A stereo set B at 30 needs 30 and
             // 31, so the box names both owners joined by "/".
             w.m_speakerSet[0] = 25; // 25..30
             w.m_cueMix[2].format = 2;
             w.m_cueDest[2] = 31;
         },
         [](SetupWizard& w) { return w.isEntryedOutputMenuID(false, 1, 30, false); }, true,
         "The selected destination is already used in Speaker Set A/Cue Mix Output 3."},
        {"quiet clash", fiveOneOnAnalog3,
         [](SetupWizard& w) { return w.isEntryedOutputMenuID(false, 1, 7, true); }, true, nullptr},
        {"7.1.4 source on SPK Matrix Out 20 at 96 kHz", [](SetupWizard& w) { w.setFs(3); },
         [](SetupWizard& w) { return w.checkFormatSize(200, 12, false); }, false, nullptr},
        {"the same at 176.4 kHz", [](SetupWizard& w) { w.setFs(4); },
         [](SetupWizard& w) { return w.checkFormatSize(200, 12, false); }, true,
         "Insurfficient number of channels for the selected speaker format."},
        {"5.1 on 14 inputs at 192 kHz",
         [](SetupWizard& w) {
             w.setFs(5);
             // A format 6 source (12 channels) and a stereo cue mix already use 14 of the 16
             // inputs at rate 5, so a 5.1 source would make 20.
             w.m_monitorSource[0].format = 6;
             w.m_cueMix[0].format = 2;
         },
         [](SetupWizard& w) {
             bool ok = true;
             // A refusal returns an empty string, sets ok to false and leaves the row's format
             // unstored.
             const bool refused = w.setMonitorFormat(1, 3, &ok).isEmpty();
             EXPECT_FALSE(ok);
             EXPECT_EQ(w.m_monitorSource[1].format, 0);
             return refused;
         },
         true, "Maximum number of channels exceeded."},
        {"mono cue mix on 31 inputs at 48 kHz",
         [](SetupWizard& w) {
             for (int k = 0; k < 4; ++k) {
                 w.m_monitorSource[k].format = 4;
             }
             // Four sources of 8, 8, 8 and 6 channels plus a mono cue mix make 31 inputs. One more
             // mono mix reaches 32, and "0" is the number of inputs left.
             w.m_monitorSource[3].format = 3; // 8 + 8 + 8 + 6
             w.m_cueMix[0].format = 1;
         },
         [](SetupWizard& w) {
             bool ok = false;
             EXPECT_EQ(w.setCueInFormat(1, 1, &ok), "0");
             EXPECT_TRUE(ok);
             EXPECT_EQ(w.m_cueMix[1].format, 1);
             return !ok;
         },
         false, nullptr},
        {"stereo cue mix over the outputs at 192 kHz",
         [](SetupWizard& w) {
             w.setFs(5);
             w.m_format = 4;
             w.m_cueMix[0].format = 2;
             // 12 + 2 + 1 = 15 outputs are used. A stereo cue mix would need 17 against the 16
             // available, so getRemainOutputNums reports "1" remaining and writes 15 into used.
             w.m_cueMix[2].format = 1; // 15 outputs
         },
         [](SetupWizard& w) {
             bool ok = true;
             EXPECT_EQ(w.setCueInFormat(1, 2, &ok), "");
             EXPECT_EQ(w.m_cueMix[1].format, 0);
             int used = 0;
             EXPECT_EQ(w.getRemainOutputNums(used), "1");
             EXPECT_EQ(used, 15);
             return !ok;
         },
         true, "Maximum number of channels exceeded."},
        {"cue mix 2 with only an output", [](SetupWizard& w) { w.m_cueDest[1] = 5; },
         [](SetupWizard& w) { return !w.validatePage(true); }, true, "Select format, source in #2"},
        {"monitor sources 2 and 5 without format, 3 without source",
         [](SetupWizard& w) {
             w.m_monitorSource[1].id = 1;
             w.m_monitorSource[4].id = 2;
             w.m_monitorSource[2].format = 2;
         },
         [](SetupWizard& w) { return !w.validatePage(false); }, true,
         "Select format in #2/#5\nSelect source in #3"},
        {"every cue list in order",
         [](SetupWizard& w) {
             // Cue mix 1 lacks format and destination, cue mix 2 lacks source and destination, cue
             // mix 3 lacks destination, and cue mix 4 lacks format and source. The expected lines
             // are grouped by the kind of lack, not by row number.
             w.m_cueMix = {WizardCueMix{0, 1}, WizardCueMix{2, 0}, WizardCueMix{1, 3}, WizardCueMix{0, 0}};
             w.m_cueDest = {0, 0, 0, 7};
         },
         [](SetupWizard& w) { return !w.validatePage(true); }, true,
         "Select destination in #3\nSelect format, source in #4\nSelect source, destination in #2\n"
         "Select format, destination in #1"},
        {"empty monitor sources", [](SetupWizard&) {}, [](SetupWizard& w) { return !w.validatePage(false); },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh wizard titled "Title", so the recorded box reads "Title|<text>".
        // Answers from one case never reach the next.
        SetupWizard w(nullptr, nullptr);
        w.setWindowTitle(QStringLiteral("Title"));
        c.setup(w);
        boxes.clear();
        if (c.text) {
            // An answer is queued only when a box is expected, so an unexpected box shows up in
            // the responder's unexpected count.
            expectBox(&w);
        }
        EXPECT_EQ(c.check(w), c.refused);
        EXPECT_EQ(boxes, c.text ? QStringList(QStringLiteral("Title|") + c.text) : QStringList());
        // Zero pending answers confirms that the queued box was really shown during the check.
        EXPECT_EQ(responder.pendingAnswers(), 0);
    }
}

TEST_F(SetupWizardTest, SummaryTexts)
{
    struct Case
    {
        const char* name;
        Prepare setup;
        std::function<QString(SetupWizard&)> text;
        const char* expected;
    };
    const Case cases[] = {
        {"stereo source on Dante In 1",
         [](SetupWizard& w) {
             // Dante numbers are padded to two digits, and a stereo pair is written with "/". Id
             // 25 is Dante In 1.
             w.m_monitorSource[0] = {2, 25, ""};
         },
         [](SetupWizard& w) { return w.getMonitorSourceString(0); }, "Dante In 01/02"},
        {"5.1 source on Analog In 1",
         [](SetupWizard& w) {
             // Analog numbers are not padded, and a range of more than two channels is written
             // "first - last".
             w.m_monitorSource[1] = {3, 1, ""};
         },
         [](SetupWizard& w) { return w.getMonitorSourceString(1); }, "Analog In 1 - 6"},
        {"7.1 on Dante In 30 clipped at 96 kHz",
         [](SetupWizard& w) {
             // Id 54 is Dante In 30. Eight channels would reach 37, but at rate 3 the range ends
             // at Dante In 32.
             w.m_monitorSource[2] = {4, 54, ""};
             w.setFs(3);
         },
         [](SetupWizard& w) { return w.getMonitorSourceString(2); }, "Dante In 30 - 32"},
        {"stereo source at its block's end",
         [](SetupWizard& w) {
             // Analog In 8 is the last analog input, so the stereo pair shrinks to one name with
             // no range.
             w.m_monitorSource[0] = {2, 8, ""};
         },
         [](SetupWizard& w) { return w.getMonitorSourceString(0); }, "Analog In 8"},
        {"stereo source on CH Strip Ins Send 1",
         [](SetupWizard& w) {
             // CH Strip sends and outputs name each channel of the pair in full, instead of using
             // the range form.
             w.m_monitorSource[0] = {2, 97, ""};
         },
         [](SetupWizard& w) { return w.getMonitorSourceString(0); }, "CH Strip1 Ins Send/CH Strip2 Ins Send"},
        {"stereo source on CH Strip Out 1",
         [](SetupWizard& w) {
             w.m_monitorSource[0] = {2, 89, ""};
         },
         [](SetupWizard& w) { return w.getMonitorSourceString(0); }, "CH Strip Out1/Out2"},
        {"source without format",
         [](SetupWizard& w) {
             w.m_monitorSource[0] = {0, 89, ""};
         },
         [](SetupWizard& w) { return w.getMonitorSourceString(0); }, "-"},
        {"set A in 7.1.4 on AES/EBU Out 1",
         [](SetupWizard& w) {
             w.m_format = 4;
             // Id 9 is AES/EBU Out 1, and the 12 channels of format 4 run to Out 12.
             w.m_speakerSet[0] = 9;
         },
         [](SetupWizard& w) { return w.getSpeakerSetString(0); }, "AES/EBU Out 01 - 12"},
        {"set C on Dante Out 63", [](SetupWizard& w) { w.m_speakerSet[2] = 87; },
         [](SetupWizard& w) { return w.getSpeakerSetString(2); }, "Dante Out 63/64"},
        {"set D unused", [](SetupWizard&) {}, [](SetupWizard& w) { return w.getSpeakerSetString(3); }, "-"},
        {"stereo cue without source",
         [](SetupWizard& w) {
             // A stereo cue mix with no source or destination shows "-".
             w.m_cueMix[0] = {2, 0};
         },
         [](SetupWizard& w) { return w.getCueChString(0, false); }, "-"},
        {"stereo cue output",
         [](SetupWizard& w) {
             w.m_cueMix[0] = {2, 0};
             w.m_cueDest[0] = 9;
         },
         [](SetupWizard& w) { return w.getCueChString(0, true); }, "AES/EBU Out 01/02"},
        {"mono cue source",
         [](SetupWizard& w) {
             w.m_cueMix[1] = {1, 26};
         },
         [](SetupWizard& w) { return w.getCueChString(1, false); }, "Dante In 02"},
        {"stereo cue source on the last AES/EBU input",
         [](SetupWizard& w) {
             // Id 24 is AES/EBU In 16, the last AES/EBU input, so the stereo pair is cut to one
             // channel.
             w.m_cueMix[1] = {2, 24};
         },
         [](SetupWizard& w) { return w.getCueChString(1, false); }, "AES/EBU In 16"},
        {"talkback on the oscillator", [](SetupWizard& w) { w.m_tbMic = 180; },
         [](SetupWizard& w) { return w.getTbChString(); }, "Oscillator"},
        {"no talkback", [](SetupWizard&) {}, [](SetupWizard& w) { return w.getTbChString(); }, "-"},
        {"rate", [](SetupWizard& w) { w.setFs(4); }, [](SetupWizard& w) { return w.getFsString(); },
         "176.4kHz"},
        {"default rate", [](SetupWizard&) {}, [](SetupWizard& w) { return w.getFsString(); }, "48kHz"},
        {"switches",
         [](SetupWizard& w) {
             w.m_filter = 1;
             w.m_bassManage = 0;
             w.m_trim = 1;
         },
         [](SetupWizard& w) { return w.getFilterString() + w.getBassManageString() + w.getTrimString(); },
         "OnOff+10dB"},
        {"trim off", [](SetupWizard&) {}, [](SetupWizard& w) { return w.getTrimString(); }, "0dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWizard w(nullptr, nullptr);
        c.setup(w);
        EXPECT_EQ(c.text(w), c.expected);
    }
}

TEST_F(SetupWizardTest, SummaryNamesDirectSpeakerOutputsFromTheMemory)
{
    // The memory sends only set C to the direct outputs; the wizard's answers would give them to set B.
    VeskMemAPI memory;
    for (int s = 0; s < 4; ++s) {
        // Per speaker set, the process value is 0 only for set C, and every set gets format value
        // 2.
        memory.setValue(PatchAddress::SpProcProcess, s, 0, s == 2 ? 0 : 1);
        memory.setValue(PatchAddress::SpProcFormat, s, 0, 2);
    }
    SetupWizard w(nullptr, &memory);
    w.m_speakerSet[1] = 3;
    w.m_monitorSource[0] = {2, 213, ""};
    w.m_cueMix[0] = {1, 214};
    w.m_tbMic = 215;
    // The wizard's own answers would name direct output 1 after set B. This guards that the
    // summary lines below are derived from the memory.
    ASSERT_EQ(w.getAltSpkOutLabel(0), "Speaker Set B 1");
    // Ids 213, 214 and 215 stand for direct speaker outputs 1, 2 and 3 in these summaries. The
    // third takes the plain name because set C, from the memory, covers only two.
    EXPECT_EQ(w.getMonitorSourceString(0), "Speaker Set C 1/2");
    EXPECT_EQ(w.getCueChString(0, false), "Speaker Set C 2");
    EXPECT_EQ(w.getTbChString(), "Direct SPK Out 1");
}

TEST_F(SetupWizardTest, DirectSpeakerOutputsAreNamedAfterSetsBToD)
{
    struct Case
    {
        std::array<int, 4> sets;
        QStringList labels;
    };
    const Case cases[] = {
        {{1, 3, 0, 5},
         {"Speaker Set B 1", "Speaker Set B 2", "Speaker Set D 1", "Speaker Set D 2", "Direct SPK Out 1",
          "Direct SPK Out 2"}},
        {{7, 0, 0, 0},
         {"Direct SPK Out 1", "Direct SPK Out 2", "Direct SPK Out 3", "Direct SPK Out 4", "Direct SPK Out 5",
          "Direct SPK Out 6"}},
        {{0, 0, 9, 11},
         {"Speaker Set C 1", "Speaker Set C 2", "Speaker Set D 1", "Speaker Set D 2", "Direct SPK Out 1",
          "Direct SPK Out 2"}},
    };
    for (const Case& c : cases) {
        SetupWizard w(nullptr, nullptr);
        w.m_speakerSet = c.sets;
        QStringList labels;
        for (int n = 0; n < 6; ++n) {
            labels << w.getAltSpkOutLabel(n);
        }
        EXPECT_EQ(labels, c.labels);
    }
}

TEST_F(SetupWizardTest, ItsMenusMarkWhatItsRowsTake)
{
    // Source 2 occupies Dante In 1 and 2, and set B occupies Analog Out 3 and 4. Only the Dante
    // inputs can show marks.
    SetupWizard wizard(nullptr, nullptr);
    wizard.m_monitorSource[1] = {2, 25, "Mix"};
    wizard.m_speakerSet[1] = 3;
    // The button serves as the anchor that the select calls take. It is parented to the shown
    // wizard.
    QPushButton button(QStringLiteral("---"), &wizard);
    wizard.show();
    // Opens the Dante sub-menu, records its texts and chooses the entry with the text wanted.
    QStringList dante;
    // choose makes a responder handler for a popup. It opens the sub-menu whose title starts with
    // "Dante1-", records every entry's text into dante, and presses Return on the entry with the
    // wanted text, which must be enabled. Return triggers the active action and closes the popups,
    // so the select call returns.
    auto choose = [&dante](const QString& wanted) {
        return [&dante, wanted](QWidget* w) {
            auto* top = qobject_cast<QMenu*>(w);
            ASSERT_NE(top, nullptr);
            QMenu* sub = nullptr;
            for (QAction* a : top->actions()) {
                if (a->menu() && a->menu()->title().startsWith(QLatin1String("Dante1-"))) {
                    top->setActiveAction(a);
                    sub = a->menu();
                }
            }
            ASSERT_NE(sub, nullptr);
            dante.clear();
            QAction* found = nullptr;
            for (QAction* a : sub->actions()) {
                dante << a->text();
                // Keeps the last entry whose text matches. Entries are compared with their "*"
                // marks included.
                found = a->text() == wanted ? a : found;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(found->isEnabled());
            sub->setActiveAction(found);
            QTest::keyClick(sub, Qt::Key_Return);
        };
    };
    responder.respond(choose(QStringLiteral("Dante In 02*")));
    // The starred Dante In 02 entry is still enabled and selectable. The call returns its id, 26.
    EXPECT_EQ(wizard.selectWizardMonitorSource(&wizard, wizard.m_fs, &button, nullptr, 25, &wizard), 26);
    EXPECT_EQ(dante.mid(0, 3), QStringList({"Dante In 01*", "Dante In 02*", "Dante In 03"}));
    // Exactly the two inputs held by source 2 carry a mark.
    EXPECT_EQ(dante.filter(QStringLiteral("*")).size(), 2);
    // Set B takes Analog Out 3 and 4: the Dante outputs stay unmarked.
    responder.respond(choose(QStringLiteral("Dante Out 01")));
    // Dante Out 01 returns id 25, the same number as Dante In 01 on the input side.
    EXPECT_EQ(wizard.selectWizardOutput(&wizard, wizard.m_fs, &button, nullptr, 0, &wizard), 25);
    EXPECT_TRUE(dante.filter(QStringLiteral("*")).isEmpty());
    wizard.setFs(4);
    responder.respond(choose(QStringLiteral("Dante In 16")));
    // At rate 4 the Dante sub-menu lists 16 inputs, and Dante In 16 returns id 40.
    EXPECT_EQ(wizard.selectWizardTbMicSource(&wizard, wizard.m_fs, &button, nullptr, 0, &wizard), 40);
    EXPECT_EQ(dante.size(), 16);
}

} // namespace
