// The SCP vocabulary tables: their counts, how they relate to each other and to the parameter addresses,
// and their lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SCPVocabulary.h"
#include "VeskMemAPI.h"

namespace {

// Collects a table's addresses into a set so tables can be merged and compared regardless of
// order.
std::set<int> addresses(const SCPAddressTable& table)
{
    std::set<int> out;
    for (const SCPAddressEntry& e : table) {
        out.insert(e.address);
    }
    return out;
}

// The nine tables whose entries are SCPAddressEntry; the mirror table and both paste-key tables
// have other entry types and are checked separately.
const SCPAddressTable* const kAddressTables[] = {
    &g_scpAddressMap,         &g_scpHexAddressMap,   &g_scpEffectOrderAddressMap,
    &g_scpLibIndexAddressMap, &g_scpColorAddressMap, &g_scpStringAddressMap,
    &g_scpReadOnlyAddressMap, &g_scpStatusPollMap,   &g_scpSceneStatusPollMap};

// Pins the size of every table and of the synchronisation file list, so adding or dropping an
// entry fails here first and the fixed address sets in later tests get revisited.
TEST(SCPVocabulary, TableCounts)
{
    EXPECT_EQ(g_scpAddressMap.size(), 147u);
    EXPECT_EQ(g_scpHexAddressMap.size(), 4u);
    EXPECT_EQ(g_scpEffectOrderAddressMap.size(), 1u);
    EXPECT_EQ(g_scpLibIndexAddressMap.size(), 2u);
    EXPECT_EQ(g_scpColorAddressMap.size(), 1u);
    EXPECT_EQ(g_scpStringAddressMap.size(), 13u);
    EXPECT_EQ(g_scpReadOnlyAddressMap.size(), 7u);
    EXPECT_EQ(g_scpStatusPollMap.size(), 21u);
    EXPECT_EQ(g_scpSceneStatusPollMap.size(), 10u);
    EXPECT_EQ(g_scpMirrorAddressMap.size(), 10u);
    EXPECT_EQ(g_chProcPasteKeyMap.size(), 46u);
    EXPECT_EQ(g_spManagePasteKeyMap.size(), 32u);
    EXPECT_EQ(scp::kSyncFileCount, 43u);
}

// Every entry names its parameter by the memory's own address numbering, in ascending order.
TEST(SCPVocabulary, EntriesMatchTheParameterAddresses)
{
    VeskMemAPI api;
    for (const SCPAddressTable* table : kAddressTables) {
        // Starting at -1 lets address 0 pass the strictly-greater check, while a repeated or
        // out-of-order address in one table fails it.
        int previous = -1;
        for (const SCPAddressEntry& e : *table) {
            EXPECT_GT(e.address, previous);
            previous = e.address;
            // Each entry's item must be the suffix of the memory's own name for that address, so
            // table and memory agree on which parameter an address means.
            EXPECT_EQ(api.getAddressName(e.address), std::string("SMD_ITEM_UID_") + e.item) << e.address;
            // Texts begin with V or I, as the "Vesk:" and "IO:" texts in the lookups below do, and
            // contain no space.
            EXPECT_EQ(e.text[0] == 'V' || e.text[0] == 'I', true) << e.text;
            EXPECT_EQ(std::strchr(e.text, ' '), nullptr) << e.text;
        }
    }
    // Both ends of a mirror entry must name the memory's items, and the mirrored item's name
    // contains "ForGui".
    for (const SCPMirrorEntry& e : g_scpMirrorAddressMap) {
        EXPECT_EQ(api.getAddressName(e.address), std::string("SMD_ITEM_UID_") + e.item);
        EXPECT_EQ(api.getAddressName(e.partner), std::string("SMD_ITEM_UID_") + e.partnerItem);
        EXPECT_NE(std::strstr(e.item, "ForGui"), nullptr) << e.item;
    }
    // Paste-key entries are only checked for naming here; their overlaps are checked in
    // OverlapsBetweenTables.
    for (const SCPPasteKeyTable* table : {&g_chProcPasteKeyMap, &g_spManagePasteKeyMap}) {
        for (const SCPPasteKeyEntry& e : *table) {
            EXPECT_EQ(api.getAddressName(e.address), std::string("SMD_ITEM_UID_") + e.item);
        }
    }
}

TEST(SCPVocabulary, ParametersWithoutAnAddress)
{
    // Gathers every address found in any value table, kind by kind up to ValueKind::Count.
    std::set<int> valued;
    for (int k = 0; k < static_cast<int>(scp::ValueKind::Count); ++k) {
        const std::set<int> a = addresses(scp::valueTable(static_cast<scp::ValueKind>(k)));
        valued.insert(a.begin(), a.end());
    }
    std::set<int> none;
    // Addresses 0 to 198 are 199 in all; with 32 unvalued, 167 have a value entry.
    for (int a = 0; a <= 198; ++a) {
        if (valued.count(a) == 0) {
            none.insert(a);
        }
    }
    EXPECT_EQ(none.size(), 32u);
    std::set<int> partners;
    for (const SCPMirrorEntry& e : g_scpMirrorAddressMap) {
        // A mirror address has a value entry of its own; its partner is collected for the checks
        // below.
        EXPECT_EQ(valued.count(e.address), 1u) << e.address;
        partners.insert(e.partner);
    }
    EXPECT_EQ(partners, (std::set<int>{35, 43, 61, 64, 68, 81, 83, 85, 190, 197}));
    std::set<int> neverOnTheWire;
    // Taking the ten partners from the 32 unvalued addresses leaves 22, which can only happen if
    // every partner is itself unvalued, reachable only through its mirror.
    std::set_difference(none.begin(), none.end(), partners.begin(), partners.end(),
                        std::inserter(neverOnTheWire, neverOnTheWire.end()));
    EXPECT_EQ(neverOnTheWire, (std::set<int>{1,  3,  5,  8,  10, 11,  23,  24,  25,  29,  37,
                                             38, 39, 45, 48, 66, 123, 124, 146, 147, 174, 175}));
    // 199 and 200 lie just past the range and -1 below it; every table must call them absent and
    // give a null text.
    for (int a : {199, 200, -1}) {
        for (const SCPAddressTable* table : kAddressTables) {
            EXPECT_FALSE(table->contains(a));
            EXPECT_EQ(table->addressText(a), nullptr);
        }
    }
}

TEST(SCPVocabulary, OverlapsBetweenTables)
{
    // The channel name is both an int and a text parameter; no other address is in two value tables.
    std::vector<int> all;
    for (int k = 0; k < static_cast<int>(scp::ValueKind::Count); ++k) {
        for (const SCPAddressEntry& e : scp::valueTable(static_cast<scp::ValueKind>(k))) {
            all.push_back(e.address);
        }
    }
    std::sort(all.begin(), all.end());
    std::vector<int> repeated;
    // After sorting, equal addresses sit side by side, so each equal neighbour pair marks one
    // extra occurrence; an address in three tables would appear twice.
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i] == all[i - 1]) {
            repeated.push_back(all[i]);
        }
    }
    // Only 79, and only once, so the channel name is in exactly two value tables.
    EXPECT_EQ(repeated, std::vector<int>{79});

    // Read-only entries carry the same text as their int or hex entry.
    EXPECT_EQ(addresses(g_scpReadOnlyAddressMap), (std::set<int>{179, 180, 181, 182, 183, 187, 189}));
    for (const SCPAddressEntry& e : g_scpReadOnlyAddressMap) {
        // 189 is the one read-only address whose value entry is in the hex table; the other six
        // are found in the int table.
        const char* text =
            e.address == 189 ? g_scpHexAddressMap.addressText(189) : g_scpAddressMap.addressText(e.address);
        ASSERT_NE(text, nullptr) << e.address;
        EXPECT_STREQ(e.text, text);
    }
    // Poll entries carry the text of their value entry; the scene-status list is the status list up to 119.
    for (const SCPAddressEntry& e : g_scpStatusPollMap) {
        // A poll address is looked up in the int table first, then the hex table, otherwise the
        // string table.
        const char* text = g_scpAddressMap.addressText(e.address);
        if (text == nullptr) {
            text = g_scpHexAddressMap.contains(e.address) ? g_scpHexAddressMap.addressText(e.address)
                                                          : g_scpStringAddressMap.addressText(e.address);
        }
        ASSERT_NE(text, nullptr) << e.address;
        EXPECT_STREQ(e.text, text);
        // Every status poll entry has one row; its xCount varies and is pinned in PollCells.
        EXPECT_EQ(e.yCount, 1);
    }
    ASSERT_LE(g_scpSceneStatusPollMap.size(), g_scpStatusPollMap.size());
    // Entry by entry the scene-status list must equal the start of the status list: of 21 status
    // entries the first 10 are shared, the last of them at 119.
    for (std::size_t i = 0; i < g_scpSceneStatusPollMap.size(); ++i) {
        const SCPAddressEntry& s = g_scpSceneStatusPollMap[i];
        const SCPAddressEntry& p = g_scpStatusPollMap[i];
        EXPECT_EQ(s.address, p.address);
        EXPECT_STREQ(s.text, p.text);
        EXPECT_EQ(s.xCount, p.xCount);
        EXPECT_EQ(s.yCount, p.yCount);
    }
    EXPECT_EQ(g_scpSceneStatusPollMap[g_scpSceneStatusPollMap.size() - 1].address, 119);

    // Every paste address but the effect order is an int parameter, and the two tables share none.
    const std::set<int> effectOrder{89};
    std::set<int> chProc;
    for (const SCPPasteKeyEntry& e : g_chProcPasteKeyMap) {
        // Effect order 89 is the one channel-processing paste address allowed outside the int
        // table; it has its own effect-order table, checked below.
        EXPECT_TRUE(g_scpAddressMap.contains(e.address) || effectOrder.count(e.address)) << e.address;
        chProc.insert(e.address);
    }
    for (const SCPPasteKeyEntry& e : g_spManagePasteKeyMap) {
        EXPECT_TRUE(g_scpAddressMap.contains(e.address)) << e.address;
        // Any address found in both sets would be one parameter pasted by both targets.
        EXPECT_EQ(chProc.count(e.address), 0u) << e.address;
    }
    EXPECT_TRUE(g_scpEffectOrderAddressMap.contains(89));
}

TEST(SCPVocabulary, PollCells)
{
    // Expected cell counts per poll address; find returns null for an address that is not polled.
    const struct
    {
        int address, xCount;
    } cases[] = {{49, 32}, {187, 16}, {179, 5}, {181, 4}, {182, 4}, {183, 4},
                 {184, 4}, {185, 4},  {186, 4}, {46, 1},  {188, 1}, {189, 1}};
    for (const auto& c : cases) {
        const SCPAddressEntry* e = g_scpStatusPollMap.find(c.address);
        ASSERT_NE(e, nullptr) << c.address;
        EXPECT_EQ(e->xCount, c.xCount) << c.address;
    }
    // 190, a mirror partner, is not in the status poll list.
    EXPECT_EQ(g_scpStatusPollMap.find(190), nullptr);
}

TEST(SCPVocabulary, LookupsByAddressAndText)
{
    EXPECT_STREQ(g_scpAddressMap.addressText(96), "Vesk:Current/ChProcIn/EQ/Freq");
    EXPECT_STREQ(g_scpAddressMap.addressText(0), "Vesk:Current/MonMtrx/MainMon/Source/Mon/Sel");
    EXPECT_STREQ(g_scpAddressMap.addressText(198), "Vesk:Current/MonMtrx/MainMon/Source/Sum");
    EXPECT_STREQ(g_scpAddressMap.addressText(162), "Vesk:Current/OutPatch/Analog/OutPacth");
    EXPECT_STREQ(g_scpHexAddressMap.addressText(171), "Vesk:Current/Dev/UserAssign/Func");
    EXPECT_STREQ(g_scpEffectOrderAddressMap.addressText(89), "Vesk:Current/ChProcIn/EffctOrder");
    EXPECT_STREQ(g_scpLibIndexAddressMap.addressText(195), "Vesk:Current/Dev/Scene/LibIndex");
    EXPECT_STREQ(g_scpColorAddressMap.addressText(173), "Vesk:Current/Dev/UserAssign/Color");
    EXPECT_STREQ(g_scpStringAddressMap.addressText(79), "Vesk:Current/ChProc/Name");
    // 35 is the partner of mirror address 36 and has no value entry; 89 is only in the
    // effect-order table.
    EXPECT_FALSE(g_scpAddressMap.contains(35));
    EXPECT_FALSE(g_scpAddressMap.contains(89));

    EXPECT_EQ(g_scpAddressMap.addressOf("Vesk:Current/MonProc/MainMon/Dim/On"), 36);
    // partner maps a mirror address to its partner and gives -1 for any other address, the partner
    // 35 included.
    EXPECT_EQ(g_scpMirrorAddressMap.partner(36), 35);
    EXPECT_EQ(g_scpMirrorAddressMap.partner(198), 197);
    EXPECT_EQ(g_scpMirrorAddressMap.partner(35), -1);
    EXPECT_FALSE(g_scpMirrorAddressMap.contains(35));
    EXPECT_EQ(g_scpAddressMap.addressOf("IO:Current/Dev/IPAddress"), 181);
    EXPECT_EQ(g_scpStringAddressMap.addressOf("Vesk:Current/ChProc/Name"), 79);
    // Since 79 is both an int and a string parameter, its text resolves to 79 in either table.
    EXPECT_EQ(g_scpAddressMap.addressOf("Vesk:Current/ChProc/Name"), 79);
    // Whole texts only, byte for byte.
    for (const std::string& text :
         {std::string("vesk:current/chprocin/eq/freq"), std::string("Vesk:Current/ChProcIn/EQ"),
          std::string("Vesk:Current/ChProcIn/EQ/Freq "), std::string("Vesk:Current/ChProcIn/EQ/Freq\0", 30),
          std::string()}) {
        EXPECT_EQ(g_scpAddressMap.addressOf(text), -1) << text;
        EXPECT_EQ(g_scpAddressMap.findText(text), nullptr) << text;
    }
    // Every text finds its own entry.
    for (const SCPAddressTable* table : kAddressTables) {
        for (const SCPAddressEntry& e : *table) {
            // findText returns a pointer into the table, so the check wants the very entry, not an
            // equal one; a repeated text would return its first entry and fail for the second.
            EXPECT_EQ(table->findText(e.text), &e);
        }
    }
}

TEST(SCPVocabulary, PasteKeys)
{
    const struct
    {
        const SCPPasteKeyTable* table;
        int address, y;
        const char* group;
        const char* key;
    } cases[] = {
        {&g_chProcPasteKeyMap, 116, 0, "output", "pan"},
        {&g_chProcPasteKeyMap, 100, 1, "eq3", "q_notch"},
        {&g_chProcPasteKeyMap, 99, 1, "eq4", "q_shelv"},
        {&g_chProcPasteKeyMap, 89, 0, "efford", "order"},
        {&g_chProcPasteKeyMap, 96, 3, "eq4", "freq"},
        {&g_chProcPasteKeyMap, 154, 0, "inst", "inpatch"},
        {&g_spManagePasteKeyMap, 139, 0, "delay", "delay"},
        {&g_spManagePasteKeyMap, 143, 1, "eq6", "q_shelv"},
        {&g_spManagePasteKeyMap, 144, 3, "eq5", "q_notch"},
        {&g_spManagePasteKeyMap, 145, 5, "eq6", "type"},
    };
    for (const auto& c : cases) {
        // find takes the address and the row y, as in 96 row 3 giving the eq4 frequency key.
        const SCPPasteKeyEntry* e = c.table->find(c.address, c.y);
        ASSERT_NE(e, nullptr) << c.address << "/" << c.y;
        EXPECT_STREQ(e->group, c.group);
        EXPECT_STREQ(e->key, c.key);
    }
    const struct
    {
        int address, y;
    } absent[] = {{117, 0}, {152, 0}, {89, 1}, {96, 4}, {100, 2}, {99, 2}, {116, 1}, {-1, 0}, {200, 0}};
    for (const auto& c : absent) {
        EXPECT_FALSE(g_chProcPasteKeyMap.contains(c.address, c.y)) << c.address << "/" << c.y;
        EXPECT_FALSE(g_spManagePasteKeyMap.contains(c.address, c.y)) << c.address << "/" << c.y;
    }
    // Speaker management holds no row 6 of 140 and no row 4 of 144, though 144 row 3 exists.
    EXPECT_FALSE(g_spManagePasteKeyMap.contains(140, 6));
    EXPECT_FALSE(g_spManagePasteKeyMap.contains(144, 4));

    // Groups of each target, in byte order.
    const auto groups = [](const SCPPasteKeyTable& table) {
        std::set<std::string> out;
        for (const SCPPasteKeyEntry& e : table) {
            out.insert(e.group);
        }
        return std::vector<std::string>(out.begin(), out.end());
    };
    EXPECT_EQ(groups(g_chProcPasteKeyMap),
              (std::vector<std::string>{"comp", "efford", "eq", "eq1", "eq2", "eq3", "eq4", "fader", "hpf",
                                        "inst", "lpf", "output", "phase", "source", "trim"}));
    EXPECT_EQ(groups(g_spManagePasteKeyMap),
              (std::vector<std::string>{"delay", "eq1", "eq2", "eq3", "eq4", "eq5", "eq6", "trim"}));
    // Each band of the speaker EQ has frequency, gain, peak Q, one shelving or notch Q, and type.
    for (int band = 1; band <= 6; ++band) {
        int pieces = 0;
        for (const SCPPasteKeyEntry& e : g_spManagePasteKeyMap) {
            pieces += std::string(e.group) == "eq" + std::to_string(band);
        }
        EXPECT_EQ(pieces, 5) << band;
    }
}

TEST(SCPVocabulary, EffectOrderCode)
{
    EXPECT_EQ(scp::encodeEffectOrder({1, 2, 3, 4, 5}), "FECIV");
    EXPECT_EQ(scp::encodeEffectOrder({0, 6, -1, 5, 1}), "--"
                                                        "-VF");
    int values[scp::kEffectOrderSlots] = {9, 9, 9, 9, 9};
    // An unknown letter such as X decodes to 0 rather than failing, so only the length decides
    // success.
    ASSERT_TRUE(scp::decodeEffectOrder("FXCIV", values));
    EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{1, 0, 3, 4, 5}));
    // Letters are case-sensitive: f and v are unknown and give 0, as does '-'.
    ASSERT_TRUE(scp::decodeEffectOrder("fe-Iv", values));
    EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{0, 0, 0, 4, 0}));
    int untouched[scp::kEffectOrderSlots] = {7, 7, 7, 7, 7};
    // Texts of 3, 6 and 0 characters are refused and the array keeps its values, so a failed
    // decode can target live state.
    for (const char* text : {"FEC", "FECIVF", ""}) {
        EXPECT_FALSE(scp::decodeEffectOrder(text, untouched)) << text;
    }
    EXPECT_EQ(std::vector<int>(untouched, untouched + 5), (std::vector<int>{7, 7, 7, 7, 7}));
}

TEST(SCPVocabulary, WordsAndFiles)
{
    EXPECT_STREQ(scp::kNoPasscode, "    ");
    EXPECT_STREQ(scp::kIdentifyLine, "set IO:Event/Dev/Identify 0 0");
    EXPECT_STREQ(scp::kMatrixWords[static_cast<int>(VeskSCPDeviceModel::MatrixType::Speaker)], "Speaker");
    EXPECT_STREQ(scp::kMatrixOperationWords[static_cast<int>(VeskSCPDeviceModel::MatrixSetType::QuickAssign)],
                 "Quick Assign");
    // Only exact lowercase names match; anything else, "Power2" and the empty text included, gives
    // StatusField::Count.
    EXPECT_EQ(scp::statusFieldOf("lockstatus"), scp::StatusField::LockStatus);
    EXPECT_EQ(scp::statusFieldOf("power2"), scp::StatusField::Power2);
    EXPECT_EQ(scp::statusFieldOf("Power2"), scp::StatusField::Count);
    EXPECT_EQ(scp::statusFieldOf(""), scp::StatusField::Count);

    // A set of the 43 names keeping 43 members shows no name repeats.
    std::set<std::string> names(scp::kSyncFileNames, scp::kSyncFileNames + scp::kSyncFileCount);
    EXPECT_EQ(names.size(), scp::kSyncFileCount);
    EXPECT_STREQ(scp::kSyncFileNames[0], "setup");
    // File names are 1-based: index 0 gives "scene_1", index 19 "scene_20", and indices outside 0
    // to 19 give null.
    EXPECT_STREQ(scp::sceneFileName(0), "scene_1");
    EXPECT_STREQ(scp::sceneFileName(19), "scene_20");
    EXPECT_STREQ(scp::snapshotFileName(0), "snapshot_1");
    EXPECT_STREQ(scp::snapshotFileName(19), "snapshot_20");
    EXPECT_EQ(scp::sceneFileName(20), nullptr);
    EXPECT_EQ(scp::snapshotFileName(-1), nullptr);
    EXPECT_EQ(scp::sceneFileIndex("scene_20"), 19);
    EXPECT_EQ(scp::snapshotFileIndex("snapshot_1"), 0);
    // Only "scene_" followed by 1 to 20, with no leading zero or trailing text, yields an index; a
    // snapshot name never does.
    for (const char* name : {"scene_0", "scene_21", "scene_01", "scene_current", "snapshot_1", "scene_1 "}) {
        EXPECT_EQ(scp::sceneFileIndex(name), -1) << name;
    }
    EXPECT_EQ(scp::snapshotFileIndex("scene_1"), -1);
}

} // namespace
