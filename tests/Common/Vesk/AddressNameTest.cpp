// Address names and the per-address predicates.
#include <gtest/gtest.h>

#include <set>

#include "VeskMemAPI.h"
#include "smd_item_table.h"

namespace {

class AddressName : public ::testing::Test {
protected:
    VeskMemAPI api;
};

TEST_F(AddressName, TableIsCompleteAndUnique)
{
    std::set<std::string> names;
    for (int a = 0; a <= 198; ++a) {
        const std::string name = api.getAddressName(a);
        ASSERT_EQ(name.rfind("SMD_ITEM_UID_", 0), 0u) << a;
        EXPECT_GT(name.size(), 13u) << a;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(api.getAddress(name), a) << name; // every name resolves back to its own address
    }
    EXPECT_EQ(api.getAddressName(199), "");
    EXPECT_EQ(api.getAddressName(200), "ITEM_UID_UserAssignable");
}

TEST_F(AddressName, Lookups)
{
    const struct {
        const char* name;
        int address;
    } cases[] = {
        {"SMD_ITEM_UID_ChProcInFaderLevel", 113},
        {"SMD_ITEM_UID_MonMtrxMatrxinOn", 18},
        {"SMD_ITEM_UID_MonMtrxMatrxinMixOn", -1}, // the item constant's name does not bind
        {"SMD_ITEM_UID_MonMtrxSourceInfo", 23},
        {"SMD_ITEM_UID_MonMtrxAssDimCategoryInfo", 24},
        {"SMD_ITEM_UID_DevGenfunc", 190},
        {"SMD_ITEM_UID_DevGenfuncForGui", 191},
        {"SMD_ITEM_UID_DevGenfuncOn", -1},
        {"SMD_ITEM_UID_MonMtrxMainMonSourceSel", 0},
        {"SMD_ITEM_UID_MonMtrxMainMonSourceSumForGui", 198},
        {"ITEM_UID_UserAssignable", 200},
        {"", -1},
        {"smd_item_uid_ChProcInFaderLevel", -1},
        {"SMD_ITEM_UID_ChProcInFaderLevel ", -1},
        {"SMD_ITEM_UID_", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api.getAddress(c.name), c.address) << c.name;
    }
    for (int a : {-1, 201, 1000}) {
        EXPECT_EQ(api.getAddressName(a), "") << a;
    }
}

TEST_F(AddressName, MostNamesMatchTheItemTextOrSymbol)
{
    // Spot checks against the dictionary: the names that bind by item symbol.
    EXPECT_EQ(api.getAddressName(79), "SMD_ITEM_UID_ChProcInName");
    EXPECT_EQ(api.getAddressName(177), "SMD_ITEM_UID_DevFsInfo");
    EXPECT_EQ(api.getAddressName(196), "SMD_ITEM_UID_MonProcMainMonLipSyncDlyExt");
}

TEST_F(AddressName, StringAndReadOnlyPredicates)
{
    const int texts[] = {2, 7, 12, 79, 137, 159, 160, 161, 164, 167, 170, 172, 188};
    for (int a = -1; a <= 201; ++a) {
        const bool text = std::find(std::begin(texts), std::end(texts), a) != std::end(texts);
        EXPECT_EQ(api.isString(a, 3, 0), text) << a;
        EXPECT_FALSE(api.isString(a, 3, 1)) << a;
        if (text) {
            // Text items are exactly the arrays of one-byte characters.
            const T_SMD_ITEM* item = sup_mixer_smdItemTbl[a];
            EXPECT_NE(item->elementCount & SMD_ARRAY_BIT, 0) << a;
            EXPECT_EQ(item->size, 1) << a;
        }
        const bool readOnly = a == 23 || a == 24 || a == 25 || a == 146 || a == 147;
        EXPECT_EQ(api.isReadOnly(a, 5, 7), readOnly) << a;
    }
    EXPECT_FALSE(api.isReadOnly(179, 0, 0));
}

} // namespace
