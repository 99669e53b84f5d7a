// Consistency of the item dictionary, channel groups and item lists against each other and against the
// data file they are generated from.
#include "SmdTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace smdtest;

namespace {

// Byte range of one block of the mixer image, looked up by the single bit that an item's block
// field carries.
struct BlockRange
{
    // Block flag; each row of kBlocks has a different single bit, from 0x1 to 0x100.
    unsigned bit;
    // Offset of the block's first byte in the image.
    unsigned first;
    // Length in bytes, so the block covers [first, first + bytes).
    unsigned bytes;
};

// The blocks lie back to back: each first is the previous first plus its bytes, e.g. 0 + 6920 =
// 6920 and 6920 + 236 = 7156. The last ends at 18320 + 164 = 18484, the image size that
// TextAndWideItems checks.
const BlockRange kBlocks[] = {{0x1, 0, 6920},      {0x2, 6920, 236},   {0x4, 7156, 796},
                              {0x8, 7952, 1188},   {0x10, 9140, 5172}, {0x20, 14312, 1496},
                              {0x40, 15808, 1672}, {0x80, 17480, 840}, {0x100, 18320, 164}};

// Linear lookup by exact bit value, so a field with several bits set or an unknown bit gives
// nullptr, which the callers treat as a failed check.
const BlockRange* blockOf(unsigned bit)
{
    for (const BlockRange& b : kBlocks)
        if (b.bit == bit)
            return &b;
    return nullptr;
}

} // namespace

// Walks every descriptor and checks its fields against fixed expectations: the uid equals its
// table index, the size is 1, 2 or 4, the default lies in [minimum, maximum], and the relation
// flags and recall target are the ones expected for that uid.
TEST(SmdDictionary, DescriptorsAreWellFormed)
{
    // Uids whose descriptors must carry relation flags; a uid in neither set must have flags 0.
    const std::set<unsigned> relWrite = {0,  1,  3,   4,   5,   6,   8,   9,   10,  11,  13, 15,
                                         16, 28, 35,  36,  40,  43,  44,  58,  60,  61,  62, 63,
                                         64, 65, 67,  68,  69,  70,  71,  72,  81,  82,  83, 84,
                                         85, 86, 123, 124, 126, 129, 177, 190, 191, 197, 198};
    // Subset of relWrite whose items expect the wider mask.
    const std::set<unsigned> relFile = {36, 44, 62, 65, 69, 82, 84, 86, 191, 198};
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        SCOPED_TRACE(uid);
        const T_SMD_ITEM* it = item(uid);
        EXPECT_EQ(it->uid, uid);
        EXPECT_TRUE(it->size == 1 || it->size == 2 || it->size == 4);
        EXPECT_LE(it->kind, SMD_KIND_UNSIGNED);
        EXPECT_EQ(it->taskMask, 0x2Eu);
        EXPECT_NE(blockOf(it->block), nullptr);
        EXPECT_LE(it->group, 34);
        EXPECT_LE(it->minimum, it->maximum);
        EXPECT_GE(it->defaultValue, it->minimum);
        EXPECT_LE(it->defaultValue, it->maximum);
        // relFile is tested first because each of its uids is also in relWrite; 36, for instance,
        // must get 0x3FFFFFF and not 0x1FFFFFF.
        const unsigned expectRel = relFile.count(uid) ? 0x3FFFFFF : relWrite.count(uid) ? 0x1FFFFFF : 0;
        EXPECT_EQ(it->relationFlags, expectRel);
        // Only uids 1 and 39 name a recall target; -1 means none.
        const int expectTarget = uid == 1 ? 198 : uid == 39 ? 196 : -1;
        EXPECT_EQ(it->recallTarget, expectTarget);
        ASSERT_NE(it->name, nullptr);
    }
    // Five descriptor constants are named apart from their address names.
    EXPECT_EQ(&itemMonMtrxMatrxinMixOn, item(18));
    EXPECT_EQ(&itemMonMtrxMatrxinSourceInfo, item(23));
    EXPECT_EQ(&itemMonMtrxMatrxinAssDimCategoryInfo, item(24));
    EXPECT_EQ(&itemDevGenfuncOn, item(190));
    EXPECT_EQ(&itemDevGenfuncOnForGui, item(191));
    EXPECT_STREQ(item(18)->name, "MonMtrxMatrixInOnl");
    EXPECT_STREQ(item(34)->name, "MonProcMainMonCommonDimLevel");
    EXPECT_STREQ(item(113)->name, "ChProcInFaderLevel");
}

// Lays every (uid, channel, element) byte into an owner map of the whole image. Each byte must lie
// inside its item's block and belong to exactly one item, so overlapping descriptors fail at the
// first shared byte.
TEST(SmdDictionary, EveryValueLiesInItsBlockAndOwnsItsBytes)
{
    std::vector<int> owner(SMD_MIXER_SIZE, -1);
    unsigned itemBytes = 0;
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        const T_SMD_ITEM* it = item(uid);
        const BlockRange* block = blockOf(it->block);
        ASSERT_NE(block, nullptr);
        for (unsigned c = 0; c < channels(uid); ++c) {
            for (unsigned e = 0; e < elements(uid); ++e) {
                // Same formula as offsetOf: the place relative to the image, plus channel steps of
                // the group stride and element steps of the item size.
                const unsigned at = offsetOf(uid, c, e);
                for (unsigned b = 0; b < it->size; ++b) {
                    ASSERT_GE(at + b, block->first) << "uid " << uid << " ch " << c;
                    ASSERT_LT(at + b, block->first + block->bytes) << "uid " << uid << " ch " << c;
                    ASSERT_EQ(owner[at + b], -1)
                        << "byte " << at + b << " of uid " << uid << " owned by " << owner[at + b];
                    owner[at + b] = static_cast<int>(uid);
                    ++itemBytes;
                }
            }
        }
    }
    // The 18113 owned bytes plus the 371 left at -1 add up to the 18484-byte image, so the unused
    // gaps are pinned down exactly as well.
    EXPECT_EQ(itemBytes, 18113u);
    EXPECT_EQ(std::count(owner.begin(), owner.end(), -1), 371);
    // Item 117 sits just after 118 and the eight channel-strip records.
    EXPECT_EQ(offsetOf(118, 0, 0), 9136u);
    EXPECT_EQ(offsetOf(117, 0, 0), 9137u);
    // Channel 7 of item 79 starts 148 bytes before item 118 at 9136, which is four bytes short of
    // 9140, where block 0x10 begins.
    EXPECT_EQ(offsetOf(79, 7, 0) + 148, 9136u);
}

// For each group, the lowest channel-0 offset of its members is taken as the start of the record.
// Each member's elements must end within one stride of that start, or channel c would spill into
// channel c + 1.
TEST(SmdDictionary, GroupsHoldTheirItemsWithinOneStride)
{
    // The table is indexed by group - 1 and is closed by a row at index SMD_GROUP_NUM whose group
    // is 0.
    ASSERT_EQ(smd_StrAryTbl[SMD_GROUP_NUM].group, 0);
    for (unsigned g = 1; g <= SMD_GROUP_NUM; ++g) {
        SCOPED_TRACE(g);
        const T_SMD_STRARY& row = smd_StrAryTbl[g - 1];
        ASSERT_EQ(row.group, static_cast<short>(g));
        ASSERT_GT(row.channels, 0);
        ASSERT_GT(row.stride, 0u);
        unsigned first = SMD_MIXER_SIZE;
        std::vector<unsigned> members;
        for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
            if (item(uid)->group == g) {
                members.push_back(uid);
                first = std::min(first, offsetOf(uid, 0, 0));
            }
        }
        // A group row that no item points at fails here.
        ASSERT_FALSE(members.empty());
        for (unsigned uid : members) {
            // For example, a member at first + 10 with four two-byte elements ends at first + 18
            // and needs a stride of at least 18.
            const unsigned end = offsetOf(uid, 0, 0) + elements(uid) * item(uid)->size;
            EXPECT_LE(end - first, row.stride) << "uid " << uid;
        }
    }
}

// Reads the group table back through the engine's model and checks that each group's change-bit
// array holds at least one bit per channel.
TEST(SmdDictionary, ChannelChangeBitArraysFitTheirGroups)
{
    auto api = makeEngine();
    const T_SMD_STRARY* rows = api->GetCore()->GetModel()->GetStrAry();
    for (unsigned g = 0; g < SMD_GROUP_NUM; ++g) {
        SCOPED_TRACE(rows[g].group);
        // Groups 22, 25 and 26 get 8 bytes (64 bits); every other group gets 4 bytes (32 bits).
        const bool wide = rows[g].group == 22 || rows[g].group == 25 || rows[g].group == 26;
        EXPECT_EQ(rows[g].chChgBytes, wide ? 8u : 4u);
        // chChgBytes * 8 is the bit count, so a group may have at most 32 or 64 channels.
        EXPECT_GE(rows[g].chChgBytes * 8, rows[g].channels);
        EXPECT_NE(rows[g].chChgBits, nullptr);
    }
    EXPECT_EQ(rows[SMD_GROUP_NUM].group, 0);
}

// One item list, with the number of item rows and group rows it must contain.
struct ListCase
{
    const char* name;
    const T_FILE_ITEM* list;
    unsigned itemRows;
    unsigned groupRows;
};

// Runs RowsMatchTheirGroups once for each ListCase.
class SmdItemList : public ::testing::TestWithParam<ListCase>
{
};

// Walks a list up to SMD_FILE_END. A group row sets the instance count from its low 16 bits, and
// each item row after it must have that many channels, appear only once and count toward the
// expected totals.
TEST_P(SmdItemList, RowsMatchTheirGroups)
{
    const ListCase& c = GetParam();
    unsigned items = 0;
    unsigned groups = 0;
    unsigned instances = 0;
    std::set<unsigned> seen;
    // Without a leading group row, instances would stay 0 for the first items.
    ASSERT_TRUE(c.list[0].type & SMD_FILE_GROUP) << "a list begins with a group row";
    for (const T_FILE_ITEM* row = c.list; row->type != SMD_FILE_END; ++row) {
        if (row->type & SMD_FILE_GROUP) {
            ++groups;
            instances = row->type & 0xFFFF;
            EXPECT_EQ(row->item, nullptr);
            continue;
        }
        // A row without the group flag must be exactly SMD_FILE_ITEM.
        ASSERT_EQ(row->type, SMD_FILE_ITEM);
        ASSERT_NE(row->item, nullptr);
        ++items;
        // set::insert returns false on a repeated uid.
        EXPECT_TRUE(seen.insert(row->item->uid).second) << "uid " << row->item->uid << " twice";
        EXPECT_EQ(instances, channels(row->item->uid)) << "uid " << row->item->uid;
    }
    EXPECT_EQ(items, c.itemRows);
    EXPECT_EQ(groups, c.groupRows);
}

// The all and currentScene lists both hold 197 items in 33 groups; the other lists hold fewer
// rows.
INSTANTIATE_TEST_SUITE_P(Lists, SmdItemList,
                         ::testing::Values(ListCase{"all", smd_FileItemAll, 197, 33},
                                           ListCase{"currentScene", smd_FileItemCurrentScene, 197, 33},
                                           ListCase{"scene", smd_FileItemScene, 54, 20},
                                           ListCase{"sceneDefault", smd_FileItemSceneDefault, 9, 4},
                                           ListCase{"snapshot", smd_FileItemSnapshot, 88, 15},
                                           ListCase{"snapshotForSync", smd_FileItemSnapshotForSync, 103, 19},
                                           ListCase{"setup", smd_FileItemSetup, 18, 10}),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             // The list name becomes the test name suffix, e.g.
                             // Lists/SmdItemList.RowsMatchTheirGroups/scene.
                             return std::string(info.param.name);
                         });

// Every uid appears in the all list except 1 and 189. The current-scene list must then be the same
// sequence, row by row, up to and including its END row.
TEST(SmdDictionary, AllListHoldsEveryItemButOneAnd189)
{
    std::set<unsigned> seen;
    for (const T_FILE_ITEM* row = smd_model_GetAllData(); row->type != SMD_FILE_END; ++row)
        if (row->type == SMD_FILE_ITEM)
            seen.insert(row->item->uid);
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid)
        EXPECT_EQ(seen.count(uid), (uid == 1 || uid == 189) ? 0u : 1u) << uid;
    const T_FILE_ITEM* current = smd_model_GetCurrentScene();
    // current advances in step with row, so both lists must reach SMD_FILE_END on the same row.
    for (const T_FILE_ITEM* row = smd_model_GetAllData();; ++row, ++current) {
        ASSERT_EQ(row->type, current->type);
        ASSERT_EQ(row->item, current->item);
        if (row->type == SMD_FILE_END)
            break;
    }
}

// Label items are 12 uids of 17 one-byte elements in the range 0..255. A four-byte unsigned item
// with maximum 2147483647 must be one of 75, 78, 171 or 189.
TEST(SmdDictionary, TextAndWideItems)
{
    const std::set<unsigned> labels = {2, 7, 12, 79, 137, 159, 160, 161, 164, 167, 170, 172};
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        if (labels.count(uid)) {
            EXPECT_EQ(elements(uid), 17u) << uid;
            EXPECT_EQ(item(uid)->size, 1u);
            EXPECT_EQ(item(uid)->minimum, 0);
            EXPECT_EQ(item(uid)->maximum, 255);
        }
        // This checks only one direction: any such item must be in the list, but the four listed
        // uids are not required to meet the condition.
        if (item(uid)->size == 4 && item(uid)->kind == SMD_KIND_UNSIGNED &&
            item(uid)->maximum == 2147483647) {
            EXPECT_TRUE(uid == 75 || uid == 78 || uid == 171 || uid == 189) << uid;
        }
    }
    // Item 188 has 26 elements, unlike the 17-element labels.
    EXPECT_EQ(elements(188), 26u);
    // 18484 is where the last block in kBlocks ends, and the image address is the static
    // smd_mixerImage.
    EXPECT_EQ(smd_GetMixerSize(), 18484);
    EXPECT_EQ(smd_GetMixerAdr(), smd_mixerImage);
}

// The generated source must follow the data file it claims to come from.
TEST(SmdDictionary, GeneratedTableMatchesDataFile)
{
    // The data file sits in the source tree beside the generator and is reached from the test data
    // directory.
    std::ifstream in(VESK_TEST_DATA_DIR "/../../Common/smd/gen/smd_dictionary.txt");
    ASSERT_TRUE(in.good());
    // Maps each type name to (size, kind): kind 0 for the signed names and 1 for the unsigned
    // ones.
    const std::map<std::string, std::pair<unsigned, unsigned>> types = {
        {"int8", {1, 0}},   {"uint8", {1, 1}}, {"int16", {2, 0}},
        {"uint16", {2, 1}}, {"int32", {4, 0}}, {"uint32", {4, 1}}};
    // Each list found in the file is erased from this map, so the map must be empty at the end.
    std::map<std::string, const T_FILE_ITEM*> lists = {
        {"all", smd_FileItemAll},           {"currentScene", smd_FileItemCurrentScene},
        {"scene", smd_FileItemScene},       {"sceneDefault", smd_FileItemSceneDefault},
        {"snapshot", smd_FileItemSnapshot}, {"snapshotForSync", smd_FileItemSnapshotForSync},
        {"setup", smd_FileItemSetup}};
    std::string line;
    unsigned rows = 0;
    unsigned groups = 0;
    unsigned texts = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        // Splits the line on '|' and trims spaces at both ends of each column. A column of only
        // spaces becomes empty, because npos + 1 wraps to 0.
        while (std::getline(ss, col, '|')) {
            col.erase(0, col.find_first_not_of(' '));
            col.erase(col.find_last_not_of(' ') + 1);
            cols.push_back(col);
        }
        // Group row: group | number | channels | stride | first offset. The offset is recomputed
        // from the members, as in GroupsHoldTheirItemsWithinOneStride.
        if (cols.size() == 5 && cols[0] == "group") {
            const unsigned g = std::stoul(cols[1]);
            ASSERT_GE(g, 1u);
            ASSERT_LE(g, SMD_GROUP_NUM);
            EXPECT_EQ(smd_StrAryTbl[g - 1].channels, std::stoul(cols[2]));
            EXPECT_EQ(smd_StrAryTbl[g - 1].stride, std::stoul(cols[3]));
            unsigned first = SMD_MIXER_SIZE;
            for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid)
                if (item(uid)->group == g)
                    first = std::min(first, offsetOf(uid, 0, 0));
            EXPECT_EQ(first, std::stoul(cols[4])) << "group " << g;
            ++groups;
            continue;
        }
        // Text row: text | uid | expected descriptor name.
        if (cols.size() == 3 && cols[0] == "text") {
            EXPECT_STREQ(item(std::stoul(cols[1]))->name, cols[2].c_str());
            ++texts;
            continue;
        }
        // List row: list | name | tokens, compared token by token with the generated list and then
        // with its END row. A repeated list name fails the count check, because the first copy was
        // already erased.
        if (cols.size() == 3 && cols[0] == "list") {
            ASSERT_TRUE(lists.count(cols[1])) << cols[1];
            std::stringstream rowsText(cols[2]);
            std::string token;
            const T_FILE_ITEM* row = lists.at(cols[1]);
            while (rowsText >> token) {
                // A token that starts with '(' stands for a group row: the number after its first
                // two characters, added to SMD_FILE_GROUP, gives the expected type.
                if (token[0] == '(') {
                    EXPECT_EQ(row->type, SMD_FILE_GROUP + std::stoul(token.substr(2)))
                        << cols[1] << " " << token;
                } else {
                    ASSERT_EQ(row->type, SMD_FILE_ITEM) << cols[1] << " " << token;
                    EXPECT_EQ(row->item->uid, std::stoul(token)) << cols[1];
                }
                ++row;
            }
            EXPECT_EQ(row->type, SMD_FILE_END) << cols[1];
            lists.erase(cols[1]);
            continue;
        }
        // Any other line is skipped, including one whose column count is wrong, but the item rows
        // must still add up to SMD_ITEM_NUM.
        if (cols.size() != 12 || cols[0] != "item")
            continue;
        const unsigned uid = std::stoul(cols[1]);
        ASSERT_LT(uid, SMD_ITEM_NUM);
        SCOPED_TRACE(uid);
        const T_SMD_ITEM* it = item(uid);
        ++rows;
        ASSERT_TRUE(types.count(cols[3]));
        EXPECT_EQ(it->size, types.at(cols[3]).first);
        EXPECT_EQ(it->kind, types.at(cols[3]).second);
        // '-' in the element column means a scalar, that is, one element.
        EXPECT_EQ(elements(uid), cols[4] == "-" ? 1u : std::stoul(cols[4]));
        EXPECT_EQ(it->group, std::stoul(cols[5]));
        EXPECT_EQ(it->minimum, std::stoi(cols[6]));
        EXPECT_EQ(it->maximum, std::stoi(cols[7]));
        EXPECT_EQ(it->defaultValue, std::stoi(cols[8]));
        // The offset column is that of channel 0, element 0.
        EXPECT_EQ(offsetOf(uid, 0, 0), std::stoul(cols[9]));
        // The block column is hexadecimal, so it is parsed in base 16.
        EXPECT_EQ(it->block, std::stoul(cols[10], nullptr, 16));
    }
    // A missing item, group or text row shows up here as a low count; 58 text rows are expected.
    EXPECT_EQ(rows, SMD_ITEM_NUM);
    EXPECT_EQ(groups, SMD_GROUP_NUM);
    EXPECT_EQ(texts, 58u);
    EXPECT_TRUE(lists.empty()) << "every list is in the data file";
}
