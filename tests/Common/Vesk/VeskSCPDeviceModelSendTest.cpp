// Sending side of the device model against a line-capture device: one unanswered "set" per cell or group,
// grouped values, the paste event, the brackets, and the release of a cell by its answer, an ERROR answer or
// the reply time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineCaptureDeviceModel.h"
#include "SCPVocabulary.h"
#include "VeskMemAPI.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kEqFreq = 96; // main kind, "Vesk:Current/ChProcIn/EQ/Freq"
constexpr int kCompOn = 102; // main kind, paste key comp/on
constexpr int kCompRatio = 104; // main kind, paste key comp/ratio
constexpr int kEffectOrder = 89; // five slots per channel
constexpr int kKeyColor = 173; // R, G, B per key
constexpr int kSnapshotIndex = 194; // twenty library indexes
constexpr int kChannelName = 79; // in the main and the text map
constexpr int kAlarm = 189; // read-only

class ModelSend : public ::testing::Test
{
protected:
    Lines pass()
    {
        model.idle();
        return model.takeLines();
    }
    LineCaptureDeviceModel model;
};

TEST_F(ModelSend, OnlyTheNewestOfQuickEditsFollowsTheAnswer)
{
    ASSERT_TRUE(model.setValue(kEqFreq, 2, 0, 100));
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EQ/Freq 2 0 100"}, pass());
    ASSERT_TRUE(model.setValue(kEqFreq, 2, 0, 110));
    ASSERT_TRUE(model.setValue(kEqFreq, 2, 0, 120));
    // Another cell is not held back by the waiting one.
    ASSERT_TRUE(model.setValue(kEqFreq, 3, 0, 7));
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EQ/Freq 3 0 7"}, pass());
    EXPECT_EQ(Lines{}, pass());
    model.receive("OK set Vesk:Current/ChProcIn/EQ/Freq 2 0 100");
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EQ/Freq 2 0 120"}, pass());
    EXPECT_EQ(Lines{}, pass());
}

TEST_F(ModelSend, RefusesNegativeCellsReadOnlyAndUncarriedAddresses)
{
    EXPECT_FALSE(model.setValue(kEqFreq, -1, 0, 1));
    EXPECT_FALSE(model.setValue(kEqFreq, 0, -1, 1));
    EXPECT_FALSE(model.setValue(kAlarm, 0, 0, 1));
    EXPECT_FALSE(model.setValue(199, 0, 0, 1));
    EXPECT_FALSE(model.setString(kEqFreq, 0, 0, "x"));
    EXPECT_FALSE(model.setString(kChannelName, -1, 0, "x"));
    EXPECT_EQ(Lines{}, pass());
}

TEST_F(ModelSend, GroupsLeaveAsOneLineOnceComplete)
{
    for (int slot = 0; slot < 4; ++slot) {
        model.setValue(kEffectOrder, 0, slot, slot + 1);
    }
    model.setValue(kEffectOrder, 0, 5, 3); // beyond the group: dropped
    for (int k = 0; k < 3; ++k) {
        model.setValue(kKeyColor, 4, k, 10 * (k + 1));
    }
    for (int k = 0; k < 19; ++k) {
        model.setValue(kSnapshotIndex, k, 0, k);
    }
    EXPECT_EQ(Lines{"set Vesk:Current/Dev/UserAssign/Color 4 0 10 20 30"}, pass());

    model.setValue(kEffectOrder, 0, 4, 5);
    model.setValue(kSnapshotIndex, 19, 0, -1);
    EXPECT_EQ(
        (Lines{
            "set Vesk:Current/ChProcIn/EffctOrder 0 0 \"FECIV\"",
            "set Vesk:Current/Dev/Snapshot/LibIndex 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 -1"}),
        pass());
    // A whole group waits on one answer (the memory API hands over all its members).
    const int next[5] = {2, 2, 3, 4, 5};
    for (int slot = 0; slot < 5; ++slot) {
        model.setValue(kEffectOrder, 0, slot, next[slot]);
    }
    EXPECT_EQ(Lines{}, pass());
    model.receive("OK set Vesk:Current/ChProcIn/EffctOrder 0 0 \"FECIV\"");
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EffctOrder 0 0 \"EECIV\""}, pass());
}

// The memory API hands the model a whole group when one member changes.
TEST(ModelSendThroughMemory, GroupedEditsOfTheMemoryReachTheWireComplete)
{
    VeskMemAPI api;
    LineCaptureDeviceModel model;
    api.connectDeviceModel(&model);
    model.takeLines();
    ASSERT_TRUE(api.setValue(kKeyColor, 1, 2, 77));
    ASSERT_TRUE(api.setValue(kEffectOrder, 3, 0, 5));
    model.idle();
    const Lines lines = model.takeLines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("set Vesk:Current/ChProcIn/EffctOrder 3 0 \"V", 0)) << lines[0];
    EXPECT_EQ(0u, lines[1].rfind("set Vesk:Current/Dev/UserAssign/Color 1 0 ", 0)) << lines[1];
    EXPECT_EQ(' ', lines[1][lines[1].size() - 3]);
    EXPECT_EQ("77", lines[1].substr(lines[1].size() - 2));
    api.disconnectDeviceModel();
}

TEST_F(ModelSend, PasteLeavesAsOneEventPerChannelBeforeTheSetLines)
{
    // An earlier value of a pasted cell, already sent and waiting, is dropped with its mark.
    model.setValue(kCompOn, 2, 0, 0);
    EXPECT_EQ(1u, pass().size());
    model.startPaste();
    model.setValue(kCompOn, 2, 0, 1);
    model.setValue(kCompRatio, 2, 0, 3);
    model.setValue(kEqFreq, 2, 0, 100);
    for (int slot = 0; slot < 5; ++slot) {
        model.setValue(kEffectOrder, 2, slot, slot + 1);
    }
    // A value without a paste key goes out as usual while the bracket is open.
    model.setValue(kKeyColor, 0, 0, 1);
    model.setValue(kKeyColor, 0, 1, 2);
    model.setValue(kKeyColor, 0, 2, 3);
    EXPECT_EQ(Lines{"set Vesk:Current/Dev/UserAssign/Color 0 0 1 2 3"}, pass());
    model.setValue(kEqFreq, 6, 0, 5);
    model.endPaste();
    // No paste key: an ordinary set line, after the events.
    model.setValue(kKeyColor, 5, 0, 1);
    model.setValue(kKeyColor, 5, 1, 2);
    model.setValue(kKeyColor, 5, 2, 4);
    const Lines lines = pass();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("event Vesk:PasteParamEx ChProc 3 Mute [comp]/on:1/ratio:3/[efford]/order:FECIV/[eq1]/freq:100",
              lines[0]);
    EXPECT_EQ("event Vesk:PasteParamEx ChProc 7 Mute [eq1]/freq:5", lines[1]);
    EXPECT_EQ("set Vesk:Current/Dev/UserAssign/Color 5 0 1 2 4", lines[2]);
    // The pasted cell is no longer waiting: a new value goes out at once.
    model.setValue(kCompOn, 2, 0, 0);
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/Comp/On 2 0 0"}, pass());
}

// A paste of both kinds in one pass: the channel processing event goes before the speaker management one,
// whatever the channels.
TEST_F(ModelSend, ChannelPasteEventsGoBeforeSpeakerPasteEvents)
{
    constexpr int kSpeakerTrim = 138; // paste key trim/trim of the speaker management
    model.startPaste();
    model.setValue(kSpeakerTrim, 0, 0, -30);
    model.setValue(kCompOn, 6, 0, 1);
    model.endPaste();
    EXPECT_EQ((Lines{"event Vesk:PasteParamEx ChProc 7 Mute [comp]/on:1",
                     "event Vesk:PasteParamEx SPManageProc 1 Mute [trim]/trim:-30"}),
              pass());
}

TEST_F(ModelSend, PastedEffectOrderWithAMissingSlotBecomesASetLine)
{
    model.startPaste();
    for (int slot = 0; slot < 4; ++slot) {
        model.setValue(kEffectOrder, 1, slot, 5 - slot);
    }
    model.endPaste();
    EXPECT_EQ(Lines{}, pass());
    model.setValue(kEffectOrder, 1, 4, 1);
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EffctOrder 1 0 \"VICEF\""}, pass());
}

TEST_F(ModelSend, SuspendHoldsEverythingBackUntilResume)
{
    model.suspendSend();
    model.startPaste();
    model.setValue(kCompOn, 0, 0, 1);
    model.endPaste();
    model.setValue(kEqFreq, 1, 0, 9);
    model.setString(kChannelName, 1, 0, "Vox");
    EXPECT_EQ(Lines{}, pass());
    model.resumeSend();
    EXPECT_EQ((Lines{"event Vesk:PasteParamEx ChProc 1 Mute [comp]/on:1",
                     "set Vesk:Current/ChProcIn/EQ/Freq 1 0 9", "set Vesk:Current/ChProc/Name 1 0 \"Vox\""}),
              pass());
}

TEST_F(ModelSend, TextsAreQuotedAndOneAnswerReleasesBothKindsOfAChannelName)
{
    model.setString(kChannelName, 0, 0, "A \"b\"\\\nc");
    model.setValue(kChannelName, 0, 0, 5);
    EXPECT_EQ((Lines{"set Vesk:Current/ChProc/Name 0 0 5",
                     "set Vesk:Current/ChProc/Name 0 0 \"A \\\"b\\\"\\\\\\nc\""}),
              pass());
    model.setString(kChannelName, 0, 0, "B");
    model.setValue(kChannelName, 0, 0, 6);
    EXPECT_EQ(Lines{}, pass());
    model.receive("OK set Vesk:Current/ChProc/Name 0 0 \"x\"");
    EXPECT_EQ(2u, pass().size());
}

TEST_F(ModelSend, LibraryNamesAndLocksWaitPerNumber)
{
    model.renameScene(3, "Mix \"A\"");
    model.lockScene(3, true);
    model.renameSnapshot(0, "S");
    model.lockSnapshot(19, false);
    model.renameScene(20, "out of range");
    model.lockSnapshot(-1, true);
    EXPECT_EQ((Lines{"set Vesk:Current/Dev/Scene/Name 3 0 \"Mix \\\"A\\\"\"",
                     "set Vesk:Current/Dev/Scene/Lock 3 0 1", "set Vesk:Current/Dev/Snapshot/Name 0 0 \"S\"",
                     "set Vesk:Current/Dev/Snapshot/Lock 19 0 0"}),
              pass());
    model.renameScene(3, "Later");
    // y other than 0 releases nothing.
    model.receive("OK set Vesk:Current/Dev/Scene/Name 3 1 \"Mix\"");
    EXPECT_EQ(Lines{}, pass());
    model.receive("OK set Vesk:Current/Dev/Scene/Name 3 0 \"Mix\"");
    EXPECT_EQ(Lines{"set Vesk:Current/Dev/Scene/Name 3 0 \"Later\""}, pass());
}

TEST_F(ModelSend, AnErrorAnswerReleasesTheOldestUnansweredSet)
{
    model.setValue(kEqFreq, 0, 0, 1);
    model.setValue(kEqFreq, 1, 0, 1);
    EXPECT_EQ(2u, pass().size());
    model.setValue(kEqFreq, 0, 0, 2);
    model.setValue(kEqFreq, 1, 0, 2);
    model.receive("ERROR set WrongValue");
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EQ/Freq 0 0 2"}, pass());
    model.receive("OK set Vesk:Current/ChProcIn/EQ/Freq 1 0 1");
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EQ/Freq 1 0 2"}, pass());
    // Errors of other commands release no cell.
    model.setValue(kEqFreq, 1, 0, 3);
    model.receive("ERROR get UnknownAddress");
    EXPECT_EQ(Lines{}, pass());
}

TEST_F(ModelSend, AnUnansweredSetIsReleasedAfterTheReplyTimeOut)
{
    model.setValue(kEqFreq, 0, 0, 1);
    EXPECT_EQ(1u, pass().size());
    model.setValue(kEqFreq, 0, 0, 2);
    model.advance(VeskSCPDeviceModel::kReplyTimeoutMs - 1);
    EXPECT_EQ(Lines{}, pass());
    model.advance(1);
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EQ/Freq 0 0 2"}, pass());
    // The late answer of the first line does not let a third value overtake the second.
    model.setValue(kEqFreq, 0, 0, 3);
    model.receive("OK set Vesk:Current/ChProcIn/EQ/Freq 0 0 1");
    EXPECT_EQ(Lines{"set Vesk:Current/ChProcIn/EQ/Freq 0 0 3"}, pass());
}

TEST_F(ModelSend, FlushForgetsValuesAndWaitingMarks)
{
    model.setValue(kEqFreq, 0, 0, 1);
    model.renameScene(0, "A");
    EXPECT_EQ(2u, pass().size());
    model.setValue(kEqFreq, 0, 0, 2);
    model.flush();
    bool ok = true;
    model.getValue(kEqFreq, 0, 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Lines{}, pass());
    model.setValue(kEqFreq, 0, 0, 3);
    model.renameScene(0, "B");
    EXPECT_EQ((Lines{"set Vesk:Current/ChProcIn/EQ/Freq 0 0 3", "set Vesk:Current/Dev/Scene/Name 0 0 \"B\""}),
              pass());
}

TEST_F(ModelSend, HexValuesAreEightUpperCaseDigits)
{
    constexpr int kGpiOutFunc = 75;
    model.setValue(kGpiOutFunc, 1, 0, 0x1ab);
    model.setValue(kGpiOutFunc, 2, 0, -2);
    EXPECT_EQ((Lines{"set Vesk:Current/ComProc/GPIOut/Func 1 0 000001AB",
                     "set Vesk:Current/ComProc/GPIOut/Func 2 0 FFFFFFFE"}),
              pass());
}

} // namespace
