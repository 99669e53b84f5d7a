// The menu-ID space and the names against the reference table written from the routing rules on their own
// (tools/gen_routing_reference.py), plus the queries that read the output patches.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTextStream>
#include <set>

#include "AbstractMenuModule.h"
#include "GuiTest.h"
#include "PatchAddress.h"
#include "PatchValueWriters.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"

namespace PA = PatchAddress;

namespace {

class RoutingIDSpaceTest : public GuiTest
{
protected:
    RoutingTestMemory mem;
};

// Every ID some source menu offers at fs: each source builder once.
std::set<int> offeredIDs(int fs, IMemAPI* api)
{
    QMenu menu;
    RoutingActionMap actions;
    addMenuNoAssign(&menu, &actions, -1);
    addMenuDante(&menu, &actions, fs, api, -1, false, nullptr);
    addMenuAnalog(&menu, &actions, api, -1, false, nullptr);
    addMenuAES_EBU(&menu, &actions, api, -1, false, nullptr);
    addMenuChStripOut(&menu, &actions, fs, -1, nullptr);
    addMenuChStripInsSend(&menu, &actions, fs, -1, nullptr);
    addMenuPFLBusOut(&menu, &actions, -1, nullptr);
    addMenuAFLBusOut(&menu, &actions, -1, nullptr);
    addMenuRTBBusOut(&menu, &actions, -1, nullptr);
    addMenuMonitorMatrixMeterOut(&menu, &actions, fs, -1);
    addMenuDownMixMeterOut(&menu, &actions, -1);
    addMenuHeadphoneMeterOut(&menu, &actions, -1);
    addMenuMonitorMatrixOut(&menu, &actions, fs, api, -1, false);
    addMenuDownMixOut(&menu, &actions, -1);
    addMenuHeadphoneOut(&menu, &actions, -1);
    addMenuOSC(&menu, &actions, -1, nullptr);
    addMenuSpMatrixOut(&menu, &actions, fs, api, -1, false, nullptr);
    addMenuAltSpeakerOut(&menu, &actions, api, -1, nullptr);
    std::set<int> ids;
    for (const auto& [action, id] : actions) {
        EXPECT_TRUE(ids.insert(id).second) << "ID " << id << " offered twice at fs " << fs;
    }
    return ids;
}

TEST_F(RoutingIDSpaceTest, EveryIDAtEveryRateMatchesTheReferenceTable)
{
    QFile file(QStringLiteral(VESK_TEST_DATA_DIR "/Editor/views/patch/routing_ids.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The header is checked so the columns are read in the expected order.
    ASSERT_EQ(in.readLine(),
              "id\tfs\tend\texists\toutAddress\toutIndex\tinName\toutName\tmultiCells\toffered");
    int rows = 0;
    std::map<int, std::set<int>> offered;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 10);
        const int id = f[0].toInt();
        const int fs = f[1].toInt();
        SCOPED_TRACE(testing::Message() << "ID " << id << " at fs " << fs);
        mem.setFs(fs);
        EXPECT_EQ(AbstractMenuModule::getEndMenuID(id, fs), f[2].toInt());
        EXPECT_EQ(AbstractMenuModule::existSourceChannel(id, &mem), f[3] == "1");
        // index is preset to -7, so a "-" in the table means getOutPatchMessageID left index
        // untouched.
        int index = -7;
        EXPECT_EQ(AbstractMenuModule::getOutPatchMessageID(id, index), f[4].toInt());
        EXPECT_EQ(index, f[5] == "-" ? -7 : f[5].toInt());
        // With false the input name is checked against column 6; with true the output name is
        // checked against column 7.
        EXPECT_EQ(AbstractMenuModule::getChannelName(fs, id, &mem, false, false, nullptr), f[6]);
        EXPECT_EQ(AbstractMenuModule::getChannelName(fs, id, &mem, true, false, nullptr), f[7]);
        // The log is cleared for each row, then the ID is spread over Dante x 0..39 without a
        // lock, and the number of writes must match the multiCells column.
        mem.clearLog();
        setMultiValue(&mem, fs, PA::OutPatchDanteOutPatch, 0, 39, 0, id, -1);
        EXPECT_EQ(int(mem.writes().size()), f[8].toInt());
        // The offered set is built once per rate and reused for every row at that rate.
        if (!offered.count(fs)) {
            offered[fs] = offeredIDs(fs, &mem);
        }
        EXPECT_EQ(offered[fs].count(id) == 1, f[9] == "1");
        ++rows;
    }
    // Any missing or extra row changes this count of 266 times 9, which is 2394.
    EXPECT_EQ(rows, 266 * 9);
}

// A patch cell's source name: the reference's input name of the ID it holds at the current rate, for every
// input patch parameter, asked from a class that does not derive from the routing mix-in.
TEST_F(RoutingIDSpaceTest, SourceNameOfEveryPatchCellIsTheInputNameAtTheCurrentRate)
{
    // getSourceName is reached through a fresh AbstractMenuModule held by a class that does not
    // derive from it.
    struct Viewer // not an AbstractMenuModule
    {
        QString name(int x, int address, IMemAPI* api, int y) const
        {
            AbstractMenuModule names;
            return names.getSourceName(x, address, api, y);
        }
    } viewer;
    const std::tuple<int, int, int> cells[] = {{PA::MonMtrxMtrxInInPatch, 31, 0},
                                               {PA::ChProcInInPatch, 7, 1},
                                               {PA::SpProcMtrxInInPatch, 0, 0},
                                               {PA::SpProcSubInInPatch, 5, 0},
                                               {PA::ComProcTbMicInPatch, 1, 0}};
    QFile file(QStringLiteral(VESK_TEST_DATA_DIR "/Editor/views/patch/routing_ids.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    in.setCodec("UTF-8");
    in.readLine();
    int rows = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        const int id = f[0].toInt();
        const int fs = f[1].toInt();
        mem.setFs(fs);
        // All five patch parameters hold the row's ID, and each must give the same input name; the
        // first mismatch ends the test.
        for (const auto& [address, x, y] : cells) {
            mem.set(address, x, y, id);
            ASSERT_EQ(viewer.name(x, address, &mem, y), f[6])
                << "ID " << id << " at fs " << fs << " in " << address;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 266 * 9);
    // Address 0 names nothing and reads nothing.
    mem.clearReads();
    EXPECT_EQ(viewer.name(0, 0, &mem, 0), QStringLiteral("---"));
    EXPECT_TRUE(mem.reads().empty());
}

TEST_F(RoutingIDSpaceTest, InsertSendDestinationExistsUnlessEveryDanteCarrierIsBeyondTheRate)
{
    struct Case
    {
        std::vector<std::pair<int, int>> dante; // (x, value)
        int analogCarrier; // analog output holding 99, or -1
        bool expected[6]; // fs 0..5
    };
    // A lone 99 at Dante x 39 counts only at fs 0 and 1, while one at x 20 counts through fs 3; a
    // second 99 at x 4 or one on an Analog output keeps the send at every rate. In the last case,
    // x 10 holds 98, not 99, so only x 63 matters.
    const Case cases[] = {
        {{{39, 99}, {4, 99}}, -1, {true, true, true, true, true, true}},
        {{{39, 99}}, -1, {true, true, false, false, false, false}},
        {{{20, 99}}, -1, {true, true, true, true, false, false}},
        {{}, 0, {true, true, true, true, true, true}},
        {{{63, 99}, {10, 98}}, -1, {true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        RoutingTestMemory m;
        for (auto [x, v] : c.dante) {
            m.set(PA::OutPatchDanteOutPatch, x, 0, v);
        }
        if (c.analogCarrier >= 0) {
            m.set(PA::OutPatchAnalogOutPatch, c.analogCarrier, 0, 99);
        }
        for (int fs = 0; fs < 6; ++fs) {
            m.setFs(fs);
            EXPECT_EQ(AbstractMenuModule::existSndDestChannel(2, &m), c.expected[fs]) << "fs " << fs;
        }
    }
}

TEST_F(RoutingIDSpaceTest, OutputCarryingASendIsTheFirstOneOfItsPatchThatHoldsAnExistingSend)
{
    // By the 97 + channel rule, 102 at x 3 matches channel 5 and 98 at x 20 matches channel 1.
    mem.set(PA::OutPatchDanteOutPatch, 3, 0, 102);
    mem.set(PA::OutPatchDanteOutPatch, 20, 0, 98);
    int index = -1;
    // Channel 5 is not found at fs 4, and index keeps its -1 on failure; at fs 3 it is found at x
    // 3.
    EXPECT_FALSE(AbstractMenuModule::getOutPatchAddress(5, 4, PA::OutPatchDanteOutPatch, &index, &mem));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(AbstractMenuModule::getOutPatchAddress(5, 3, PA::OutPatchDanteOutPatch, &index, &mem));
    EXPECT_EQ(index, 3);
    // Output 20 lies beyond the 16 Dante outputs at index 4.
    EXPECT_TRUE(AbstractMenuModule::getOutPatchAddress(1, 2, PA::OutPatchDanteOutPatch, &index, &mem));
    EXPECT_EQ(index, 20);
    EXPECT_FALSE(AbstractMenuModule::getOutPatchAddress(1, 4, PA::OutPatchDanteOutPatch, &index, &mem));
    mem.set(PA::OutPatchAesOutPatch, 15, 0, 97);
    EXPECT_TRUE(AbstractMenuModule::getOutPatchAddress(0, 5, PA::OutPatchAesOutPatch, &index, &mem));
    EXPECT_EQ(index, 15);

    mem.clearReads();
    // An address that is not an output patch fails without any memory read.
    EXPECT_FALSE(AbstractMenuModule::getOutPatchAddress(0, 0, PA::SpProcSubInInPatch, &index, &mem));
    EXPECT_TRUE(mem.reads().empty());
}

TEST_F(RoutingIDSpaceTest, CheckMarkOnlyOnTheCurrentID)
{
    QAction a(nullptr);
    // When the two IDs match, the action becomes checkable and checked; otherwise both flags are
    // cleared.
    EXPECT_TRUE(setCheckMark(&a, 0, 0));
    EXPECT_TRUE(a.isCheckable());
    EXPECT_TRUE(a.isChecked());
    EXPECT_FALSE(setCheckMark(&a, 5, 0));
    EXPECT_FALSE(a.isCheckable());
    EXPECT_FALSE(a.isChecked());
}

TEST_F(RoutingIDSpaceTest, PortLabelsAndTheirDefaults)
{
    mem.setLabel(PA::InPatchDanteDescript, 0, "Vocal L");
    // An empty label falls back to the default, "Analog Out 8" for x 7; numbering starts at 1, and
    // Dante and AES/EBU names are padded to two digits.
    mem.setLabel(PA::OutPatchAnalogDescript, 7, "");
    mem.setLabel(PA::InPatchAnalogDescript, 2, "Gtr \xE9"); // local 8-bit text
    EXPECT_EQ(AbstractMenuModule::getDanteInLabel(0, &mem, false), "Vocal L");
    // With true, the default name is returned even when a label is set.
    EXPECT_EQ(AbstractMenuModule::getDanteInLabel(0, &mem, true), "Dante In 01");
    EXPECT_EQ(AbstractMenuModule::getAnalogOutLabel(7, &mem, false), "Analog Out 8");
    // The stored label bytes are decoded with fromLocal8Bit.
    EXPECT_EQ(AbstractMenuModule::getAnalogInLabel(2, &mem, false), QString::fromLocal8Bit("Gtr \xE9"));
    EXPECT_EQ(AbstractMenuModule::getAES_EBUOutLabel(15, &mem, false), "AES/EBU Out 16");
    EXPECT_EQ(AbstractMenuModule::getDanteOutLabel(63, &mem, false), "Dante Out 64");
    // ID 25 takes Dante input 0's label "Vocal L" as an input name and "Dante Out 01" as an output
    // name, while the last flag true forces the default input name.
    EXPECT_EQ(AbstractMenuModule::getChannelName(0, 25, &mem, false, false, nullptr), "Vocal L");
    EXPECT_EQ(AbstractMenuModule::getChannelName(0, 25, &mem, true, false, nullptr), "Dante Out 01");
    EXPECT_EQ(AbstractMenuModule::getChannelName(0, 25, &mem, false, true, nullptr), "Dante In 01");
}

TEST_F(RoutingIDSpaceTest, SpeakerOutputsAreNamedAfterTheirSpeakerSets)
{
    const int process[] = {1, 0, 1, 1};
    const int format[] = {6, 2, 2, 0};
    for (int s = 0; s < 4; ++s) {
        mem.set(PA::SpProcProcess, s, 0, process[s]);
        mem.set(PA::SpProcFormat, s, 0, format[s]);
    }
    // With these process and format values, matrix outputs 0..5 take set A's name and 6..7 take
    // set C's name, while outputs 8 and 9 keep the default names.
    const char* matrix[] = {"Speaker Set A 1",   "Speaker Set A 2",  "Speaker Set A 3", "Speaker Set A 4",
                            "Speaker Set A 5",   "Speaker Set A 6",  "Speaker Set C 1", "Speaker Set C 2",
                            "SPK Matrix Out 01", "SPK Matrix Out 02"};
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(AbstractMenuModule::getSpMatrixOutLabel(n, &mem, false), matrix[n]) << n;
    }
    // Forcing the default ignores the set name, and a stored label overrides the set name.
    EXPECT_EQ(AbstractMenuModule::getSpMatrixOutLabel(6, &mem, true), "SPK Matrix Out 07");
    mem.setLabel(PA::SpProcMtrxOutLabel, 6, "Sub");
    EXPECT_EQ(AbstractMenuModule::getSpMatrixOutLabel(6, &mem, false), "Sub");
    const char* direct[] = {"Speaker Set B 1",  "Speaker Set B 2",  "Direct SPK Out 1",
                            "Direct SPK Out 2", "Direct SPK Out 3", "Direct SPK Out 4"};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(AbstractMenuModule::getAltSpkOutLabel(n, &mem), direct[n]) << n;
        // IDs 213 to 218 at fs 4 are named like Alt speaker outputs 0..5.
        EXPECT_EQ(AbstractMenuModule::getChannelName(4, 213 + n, &mem, false, false, nullptr), direct[n]);
    }
}

TEST_F(RoutingIDSpaceTest, MonitorOutputsAreNamedAfterTheOutputFormats)
{
    mem.set(PA::MonMtrxMainMonOutFormat, 0, 0, 2);
    mem.set(PA::MonMtrxCueOutFormat, 0, 0, 2);
    mem.set(PA::MonMtrxCueOutFormat, 1, 0, 1);
    mem.set(PA::MonMtrxSlsOutFormat, 0, 0, 2);
    mem.setLabel(PA::MonMtrxOutLabel, 0, "Near");
    // The format values give main monitor outputs 0..1, a left/right pair for cue 1, a mono cue 2
    // and a left/right pair for STU 1, leaving the last two outputs as AUX 01 and 02.
    const char* names[] = {"Main Monitor 01", "Main Monitor 02", "Cue 1 - L", "Cue 1 - R", "Cue 2 (Mono)",
                           "STU 1 - L",       "STU 1 - R",       "AUX 01",    "AUX 02"};
    for (int n = 0; n < 9; ++n) {
        EXPECT_EQ(AbstractMenuModule::getMonitorMatrixOutLabel(n, &mem, true), names[n]) << n;
    }
    // The label "Near" shows only when defaults are not forced; output 1 has no label, so it keeps
    // its default.
    EXPECT_EQ(AbstractMenuModule::getMonitorMatrixOutLabel(0, &mem, false), "Near");
    EXPECT_EQ(AbstractMenuModule::getMonitorMatrixOutLabel(1, &mem, false), "Main Monitor 02");
}

TEST_F(RoutingIDSpaceTest, SourceNameOfAPatchCellAtTheCurrentRate)
{
    mem.set(PA::MonMtrxMtrxInInPatch, 3, 0, 93);
    mem.setFs(0);
    EXPECT_EQ(AbstractMenuModule::getSourceName(3, PA::MonMtrxMtrxInInPatch, &mem, 0), "CH Strip Out5");
    mem.setFs(4);
    // The same ID 93 names a source at fs 0 but gives "---" at fs 4.
    EXPECT_EQ(AbstractMenuModule::getSourceName(3, PA::MonMtrxMtrxInInPatch, &mem, 0), "---");
    mem.set(PA::ChProcInInPatch, 2, 1, 9);
    // For the channel strip patch, y selects the row, so x 2, y 1 holds 9.
    EXPECT_EQ(AbstractMenuModule::getSourceName(2, PA::ChProcInInPatch, &mem, 1), "AES/EBU In 01");
    mem.clearReads();
    // Address 0 gives "---" without any memory read.
    EXPECT_EQ(AbstractMenuModule::getSourceName(3, 0, &mem, 0), "---");
    EXPECT_TRUE(mem.reads().empty());
}

} // namespace
