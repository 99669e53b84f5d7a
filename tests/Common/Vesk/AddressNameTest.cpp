// Address names and the per-address predicates.
#include <gtest/gtest.h>

#include <set>

#include "AddressNameData.h"
#include "ItemAttributeData.h"
#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {

class AddressName : public ::testing::Test
{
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
    const struct
    {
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
    int texts = 0;
    int readOnly = 0;
    for (int a = -1; a <= 201; ++a) {
        const bool text = api.isString(a, 3, 0);
        EXPECT_FALSE(api.isString(a, 3, 1)) << a;
        if (text) {
            // Text items are arrays of one-byte characters 0..255, long enough for a label.
            ASSERT_GE(a, 0);
            ASSERT_LT(a, SMD_ITEM_UID_NUM);
            const T_SMD_ITEM* item = sup_mixer_smdItemTbl[a];
            EXPECT_NE(item->elementCount & SMD_ARRAY_BIT, 0) << a;
            EXPECT_GE(item->elementCount & ~SMD_ARRAY_BIT, 17) << a;
            EXPECT_EQ(item->size, 1) << a;
            EXPECT_EQ(item->maximum, 255) << a;
            EXPECT_EQ(item->minimum, 0) << a;
            // Neither converted nor formatted as a number.
            EXPECT_EQ(VeskMemAPI::s_prmTbl.getTbl(a), nullptr) << a;
            ++texts;
        }
        const bool ro = api.isReadOnly(a, 5, 7);
        EXPECT_EQ(api.isReadOnly(a, 0, 0), ro) << a; // cell-independent
        if (ro) {
            // Derived by the engine's rules: a plain value with no rules of its own, never a text.
            ASSERT_GE(a, 0);
            ASSERT_LT(a, SMD_ITEM_UID_NUM);
            EXPECT_EQ(sup_mixer_smdItemTbl[a]->relationFlags, 0u) << a;
            EXPECT_FALSE(text) << a;
            EXPECT_EQ(VeskMemAPI::s_prmTbl.getTbl(a), nullptr) << a;
            ++readOnly;
        }
    }
    EXPECT_EQ(texts, 13);
    EXPECT_EQ(readOnly, 5);
    for (int a : {SMD_ITEM_UID_ChProcInName, SMD_ITEM_UID_MonMtrxCueSourceLabel,
                  SMD_ITEM_UID_InPatchDanteDescript, SMD_ITEM_UID_DevNickName}) {
        EXPECT_TRUE(api.isString(a, 3, 0)) << a;
    }
    EXPECT_FALSE(api.isString(SMD_ITEM_UID_ChProcInSourceSel, 0, 0));
    EXPECT_FALSE(api.isString(200, 0, 0));
    EXPECT_TRUE(api.isReadOnly(SMD_ITEM_UID_MonMtrxOutChInfo, 0, 0));
    EXPECT_FALSE(api.isReadOnly(SMD_ITEM_UID_DevClkSourceLockSts, 0, 0));
    EXPECT_FALSE(api.isReadOnly(199, 0, 0));
    EXPECT_FALSE(api.isReadOnly(200, 0, 0));
}

// The item attribute data agrees with the engine's dictionary.
TEST_F(AddressName, AttributesFitTheDictionary)
{
    int library = 0;
    for (int a = 0; a < SMD_ITEM_UID_NUM; ++a) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[a];
        EXPECT_EQ(api.getAddressName(a), std::string("SMD_ITEM_UID_") + kItemNames[a]);
        EXPECT_FALSE(kItemReadOnly[a] && kItemLibraryFormat[a]) << a;
        if (kItemLibraryFormat[a]) {
            // A format or the sampling rate: one value whose change sets the engine's rules going.
            EXPECT_EQ(item->elementCount & SMD_ARRAY_BIT, 0) << a;
            EXPECT_NE(item->relationFlags, 0u) << a;
            ++library;
        }
    }
    EXPECT_EQ(library, 8);
    EXPECT_TRUE(kItemLibraryFormat[SMD_ITEM_UID_DevFsInfo]);
}

} // namespace
