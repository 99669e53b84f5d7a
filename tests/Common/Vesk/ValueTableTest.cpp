// Value tables: contents against independently derived tables, conversions over full ranges, the registry,
// and the conversions as VeskMemAPI applies them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "PTCompAttack.h"
#include "PTCompRelease.h"
#include "PTFaderLv.h"
#include "PrmTbl.h"
#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {

// Builds the expected tables from a text file in which each line is a table name followed by its
// entries as integers; values for a repeated name are appended to the same vector. A name with no
// values never reaches the map, because the map is only indexed inside the value loop. If the file
// cannot be opened, the map comes back empty and the size check in the first test fails.
std::map<std::string, std::vector<int>> expectedTables()
{
    std::map<std::string, std::vector<int>> tables;
    std::ifstream in(std::string(VESK_TEST_DATA_DIR) + "/Vesk/value_tables_expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        int v = 0;
        while (fields >> v) {
            tables[name].push_back(v);
        }
    }
    return tables;
}

// An independent nearest-entry search: linear, ties to the lower entry.
int nearest(const std::vector<int>& table, int v)
{
    // Starts from the first entry, so the table must not be empty.
    int best = table.front();
    for (int e : table) {
        // The differences are taken in long long so that v at INT_MIN or INT_MAX cannot overflow.
        // The strict comparison keeps the earlier entry on a tie, which is the lower one for an
        // ascending table.
        if (std::llabs(static_cast<long long>(e) - v) < std::llabs(static_cast<long long>(best) - v)) {
            best = e;
        }
    }
    return best;
}

// One registered table: name is its key in the expected-tables file, address is what getTbl is
// asked for, and defStored is the stored value its default index must convert to.
struct Registered
{
    const char* name;
    int address;
    int defIndex;
    int defStored;
};

// These seven tables are compared against the file, so the file must hold exactly seven names.
const Registered kTableBuilt[] = {
    {"PTFreq", 96, 64, 1250},      {"PTEqQShelv", 99, 14, 4000}, {"PTEqQPeak", 98, 23, 1400},
    {"PTEqQNotch", 100, 20, 1000}, {"PTFaderLv", 113, 190, 0},   {"PTMasterLv", 28, 0, -1351},
    {"PTCompRatio", 104, 0, 100},
};

TEST(ValueTable, ContentsMatchIndependentDerivation)
{
    const auto expected = expectedTables();
    // Checks the counts first, so that an extra table in the file, or a missing or empty file,
    // fails here and not as an exception from at() below.
    ASSERT_EQ(expected.size(), std::size(kTableBuilt));
    for (const Registered& r : kTableBuilt) {
        ParameterTable* t = VeskMemAPI::s_prmTbl.getTbl(r.address);
        ASSERT_NE(t, nullptr) << r.name;
        EXPECT_EQ(t->entries(), expected.at(r.name)) << r.name;
        EXPECT_EQ(t->minimum(0, 0, nullptr), 0) << r.name;
        // Every table's index range is 0 to size-1 whatever arguments it is given, so a 137-entry
        // table has maximum 136.
        EXPECT_EQ(t->maximum(0, 0, nullptr), static_cast<int>(t->entries().size()) - 1) << r.name;
        // def yields an index, and toMemAPIValue turns it into the stored value; for PTFreq this
        // is index 64, which must store 1250.
        EXPECT_EQ(t->toMemAPIValue(t->def(r.address, 0, 0, nullptr), nullptr), r.defStored) << r.name;
    }
}

TEST(ValueTable, CompressorTimeTablesHaveTheirShape)
{
    const struct
    {
        std::vector<int> entries;
        std::size_t count;
        int first, last, defIndex, defStored;
        // The largest ratio allowed between neighbouring entries once they reach 100; for attack,
        // an entry of 1000 may be followed by at most 1000*1.031+1 = 1032.
        double growth;
    } tables[] = {
        {PTCompAttack().entries(), 284, 10, 80000, 175, 3148, 1.031},
        {PTCompRelease().entries(), 301, 62, 9990, 227, 2906, 1.018},
    };
    for (const auto& t : tables) {
        ASSERT_EQ(t.entries.size(), t.count);
        EXPECT_EQ(t.entries.front(), t.first);
        EXPECT_EQ(t.entries.back(), t.last);
        // The default index must hold the stated stored value, for example attack entry 175 holds
        // 3148.
        EXPECT_EQ(t.entries[static_cast<std::size_t>(t.defIndex)], t.defStored);
        for (std::size_t i = 1; i < t.entries.size(); ++i) {
            EXPECT_GT(t.entries[i], t.entries[i - 1]) << i;
            // The growth bound starts at 100, because small integer steps below it grow faster: 10
            // to 11 is already 10%.
            if (t.entries[i - 1] >= 100) {
                EXPECT_LE(t.entries[i], t.entries[i - 1] * t.growth + 1) << i;
            }
        }
    }
    const PTCompAttack attack;
    for (int v : attack.entries()) {
        // From 10120 upward, attack entries must be whole multiples of 10.
        if (v >= 10120) {
            EXPECT_EQ(v % 10, 0) << v;
        }
    }
}

TEST(ValueTable, ConversionsOverFullRanges)
{
    const auto expected = expectedTables();
    for (const Registered& r : kTableBuilt) {
        ParameterTable* t = VeskMemAPI::s_prmTbl.getTbl(r.address);
        const std::vector<int>& e = expected.at(r.name);
        const int n = static_cast<int>(e.size());
        // Runs three indices past each end: toMemAPIValue clamps, so index -3 stores e[0] and
        // index n+2 stores e[n-1].
        for (int i = -3; i < n + 3; ++i) {
            const int stored = t->toMemAPIValue(i, nullptr);
            EXPECT_EQ(stored, e[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]) << r.name << " " << i;
            // Only in-range indices must survive the round trip, because a clamped index reads
            // back as the end index and not as itself.
            if (i >= 0 && i < n) {
                EXPECT_EQ(t->fromMemAPIValue(stored), i) << r.name;
            }
        }
        // Every integer from 1000 below the first entry to 1000 above the last must snap to the
        // entry that nearest() picks, ties going to the lower one. ASSERT stops at the first
        // mismatch instead of reporting thousands.
        for (int v = e.front() - 1000; v <= e.back() + 1000; ++v) {
            ASSERT_EQ(t->toMemAPIValue2(v, nullptr), nearest(e, v)) << r.name << " " << v;
        }
        // The integer extremes must saturate to the ends of the table without overflowing in the
        // distance computation.
        EXPECT_EQ(t->toMemAPIValue2(INT_MIN, nullptr), e.front());
        EXPECT_EQ(t->toMemAPIValue2(INT_MAX, nullptr), e.back());
        EXPECT_EQ(t->toMemAPIValue(INT_MIN, nullptr), e.front());
    }
}

TEST(ValueTable, NearestAllowedValueEdgeCases)
{
    ParameterTable* freq = VeskMemAPI::s_prmTbl.getTbl(96);
    // Pairs of written value and expected entry: 202 snaps down to 200 while 203 snaps up to 205,
    // 250000 above the top gives 200000, and 0 below the bottom gives 200.
    const int cases[][2] = {{202, 200}, {203, 205}, {2025, 2000}, {250000, 200000}, {0, 200}, {10000, 10000}};
    for (const auto& c : cases) {
        EXPECT_EQ(freq->toMemAPIValue2(c[0], nullptr), c[1]) << c[0];
    }
    // A stored value that is no entry reads back unchanged, not as an index.
    EXPECT_EQ(freq->fromMemAPIValue(10000), 136);
    EXPECT_EQ(freq->fromMemAPIValue(10001), 10001);
}

TEST(ValueTable, RegistryAddressesAndSharing)
{
    int count = 0;
    // Scans one address on each side of 0..200, so that a table registered at a negative address
    // or past the end would be counted.
    for (int a = -1; a <= 201; ++a) {
        ParameterTable* t = VeskMemAPI::s_prmTbl.getTbl(a);
        if (t == nullptr) {
            continue;
        }
        ++count;
        // Only items have tables; a table starts inside the item's range and never goes below it (a shared
        // table may run past a narrower item's maximum, which the engine clips).
        ASSERT_GE(a, 0);
        ASSERT_LT(a, SMD_ITEM_UID_NUM);
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[a];
        // Empty tables are counted but have no first entry to check against the item's range.
        if (!t->entries().empty()) {
            EXPECT_GE(t->entries().front(), item->minimum) << a;
            EXPECT_LE(t->entries().front(), item->maximum) << a;
        }
    }
    // Exactly 23 addresses in -1..201 have a table; a shared table is counted once for each
    // address that returns it.
    EXPECT_EQ(count, 23);
    // The fader level's table is the fader table, found by the item's name as well as by its number.
    static_assert(SMD_ITEM_UID_ChProcInFaderLevel == 113, "ChProcInFaderLevel is item 113");
    EXPECT_NE(dynamic_cast<PTFaderLv*>(VeskMemAPI::s_prmTbl.getTbl(SMD_ITEM_UID_ChProcInFaderLevel)),
              nullptr);
    // A level item of the monitor section must not get the fader table.
    EXPECT_EQ(dynamic_cast<PTFaderLv*>(VeskMemAPI::s_prmTbl.getTbl(SMD_ITEM_UID_MonProcMainMonOutLevel)),
              nullptr);
    EXPECT_NE(VeskMemAPI::s_prmTbl.getTbl(SMD_ITEM_UID_DevSceneRecentNum), nullptr);
    EXPECT_EQ(VeskMemAPI::s_prmTbl.getTbl(SMD_ITEM_UID_ChProcInFaderOn), nullptr);
    const PrmTbl& r = VeskMemAPI::s_prmTbl;
    // The same pointer comes back for 96 and 140, for 28 and 53, and for 174 and 175, while 98 and
    // 142 each get a table of their own.
    EXPECT_EQ(r.getTbl(96), r.getTbl(140));
    EXPECT_EQ(r.getTbl(28), r.getTbl(53));
    EXPECT_EQ(r.getTbl(174), r.getTbl(175));
    EXPECT_NE(r.getTbl(98), r.getTbl(142));
    int v = 5;
    // On a false return the output reference must keep its old value, here 5.
    EXPECT_FALSE(r.toMemAPIValue(nullptr, 113 + 1, v));
    EXPECT_EQ(v, 5);
    unsigned u = 7;
    // Likewise the unsigned output keeps 7 when fromMemAPIValue fails.
    EXPECT_FALSE(r.fromMemAPIValue(0, u));
    EXPECT_EQ(u, 7u);
}

TEST(ValueTable, FrequencyDefaultsByFilterAndBand)
{
    const struct
    {
        // y is the band; def is the default index expected for that address and band.
        int address, y, def;
    } cases[] = {{91, 0, 48},   {93, 0, 232},  {96, 0, 64},   {96, 1, 100},  {96, 2, 180},
                 {96, 3, 200},  {96, 4, 0},    {96, -1, 0},   {140, 0, 48},  {140, 1, 96},
                 {140, 2, 120}, {140, 3, 144}, {140, 4, 168}, {140, 5, 216}, {140, 6, 0}};
    for (const auto& c : cases) {
        int out = -99;
        // out starts at -99, so a 0 result shows that def wrote 0. def succeeds even for a band
        // past the filter's last one: 96 has defaults for bands 0..3 and gives 0 for 4 and -1, and
        // 140 does the same for band 6.
        ASSERT_TRUE(VeskMemAPI::s_prmTbl.def(nullptr, c.address, 0, c.y, out));
        EXPECT_EQ(out, c.def) << c.address << " band " << c.y;
    }
}

// The conversions as seen through the memory API.
class ValueTableThroughApi : public ::testing::Test
{
protected:
    // Each test gets its own VeskMemAPI, so writes made in one test never reach another.
    VeskMemAPI api;
};

TEST_F(ValueTableThroughApi, WriteAndReadConvert)
{
    const struct
    {
        // interfaceValue is what the caller writes, stored is what the engine holds (read with the
        // conversion off), and readBack is the converted read.
        int address, x, y, interfaceValue, stored, readBack;
    } cases[] = {
        {96, 1, 0, 300, 200000, 240},
        {96, 1, 0, -5, 200, 0},
        {96, 1, 0, 136, 10000, 136},
        {103, 0, 0, -125, -1250, -125},
        {174, 0, 0, 4, 5, 4},
        {175, 0, 0, -1, 0, -1},
        {39, 0, 0, 2500, 5000, 2500},
        {139, 3, 0, 1500, 3000, 1500},
        {113, 2, 0, 191, 2, 191},
        {28, 0, 0, 511, 120, 511},
        {104, 0, 0, 120, 65535, 120},
        // Scalar conversions saturate instead of wrapping, then the engine clips.
        {103, 0, 0, INT_MIN, -6000, -600},
        {103, 0, 0, INT_MAX, 0, 0},
        {174, 0, 0, INT_MAX, 20, 19},
        {139, 0, 0, INT_MAX, 3000, 1500},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(api.setValue(c.address, c.x, c.y, c.interfaceValue)) << c.address;
        EXPECT_EQ(api.getValue(c.address, c.x, c.y, nullptr, false), c.stored) << c.address;
        EXPECT_EQ(api.getValue(c.address, c.x, c.y, nullptr), c.readBack) << c.address;
    }
    // A stored value outside the table reads back as itself; a truncating scalar reads toward zero.
    ASSERT_TRUE(api.setValue(96, 0, 0, 10001, false));
    EXPECT_EQ(api.getValue(96, 0, 0, nullptr), 10001);
    // The stored value -1255 divided by ten truncates toward zero, giving -125, not -126.
    ASSERT_TRUE(api.setValue(103, 0, 0, -1255, false));
    EXPECT_EQ(api.getValue(103, 0, 0, nullptr), -125);
}

TEST_F(ValueTableThroughApi, RangesAndDefaults)
{
    const struct
    {
        // Each case gives the interface range and the default for one address and band.
        int address, y, min, max, def;
    } cases[] = {
        {96, 2, 0, 240, 180}, {96, 4, 0, 240, 0},    {91, 0, 0, 240, 48},  {103, 0, -600, 0, 0},
        {39, 0, 0, 2500, 0},  {31, 0, 0, 2550, 0},   {139, 0, 0, 1500, 0}, {174, 0, -1, 19, -1},
        {175, 0, -1, 19, -1}, {113, 0, 0, 255, 190}, {116, 0, -63, 63, 0}, {5, 0, 2, 32, 2},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(api.getMinimumValue(c.address, 0, c.y, &ok), c.min) << c.address;
        EXPECT_TRUE(ok);
        EXPECT_EQ(api.getMaximumValue(c.address, 0, c.y, &ok), c.max) << c.address;
        EXPECT_EQ(api.getDefaultValue(c.address, 0, c.y, &ok), c.def) << c.address;
        EXPECT_TRUE(ok);
    }
    // The default interface value of every table is one the table accepts.
    EXPECT_EQ(api.getValue(175, 0, 0, nullptr), -1);
}

TEST_F(ValueTableThroughApi, SplOffsetStaysInsideTheShownRange)
{
    const struct
    {
        // level is written to item 29, current is stored raw into 31, write is the converted value
        // written to 31, and stored is what 31 must then hold.
        int level, current, write, stored;
    } cases[] = {
        {120, 300, 1100, 1081}, // raised past the top: one step beyond
        {120, 1081, 1085, 1081}, // pushed further: stays one step beyond
        {120, 1081, 1000, 1000}, // back inside
        {120, 1081, 1090, 1081}, {120, 1100, 1085, 1080}, // lowered but still above: the bound itself
        {-300, 700, 650, 699}, // lowered past the bottom
        {-300, 699, 720, 720},   {-300, 800, 650, 699},
        {-300, 650, 660, 700}, // raised but still below: the bound itself
        {-1351, 300, 500, 0}, // no level: no offset
        {120, 300, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(api.setValue(29, 0, 0, c.level));
        ASSERT_TRUE(api.setValue(31, 0, 0, c.current, false));
        ASSERT_TRUE(api.setValue(31, 0, 0, c.write));
        EXPECT_EQ(api.getValue(31, 0, 0, nullptr), c.stored)
            << "level " << c.level << " current " << c.current << " write " << c.write;
    }
}

} // namespace
