// Engine fixture for the relation-rule tests: writes and reads by uid, raw pokes that bypass the rules,
// the set of (uid, channel) that the editor's task would be told about, and image snapshots.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "CsmdApi.h"

namespace reltest {

using Changes = std::set<std::pair<unsigned, unsigned>>; // (uid, channel)

class RelationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stored value, sign-extended for signed items.
    int Get(unsigned uid, unsigned channel = 0, unsigned index = 0);
    // User-level write: check flags 1, mode 2 (the memory API's own edits).
    int Set(unsigned uid, int value, unsigned channel = 0, unsigned index = 0);
    // Stores the value bytes directly, without range check, marks or rules.
    void Poke(unsigned uid, int value, unsigned channel = 0, unsigned index = 0);
    // The (uid, channel) pairs whose editor dirty bit is set; consumes them like the change hook does.
    Changes TakeChanges();
    std::vector<unsigned char> Image() const;
    // Values of one item's channel range (element index fixed).
    std::vector<int> Column(unsigned uid, unsigned firstChannel, unsigned endChannel, unsigned index = 0);

    std::unique_ptr<CsmdApi> m_api;
};

unsigned Channels(unsigned uid);
unsigned Elements(unsigned uid);

} // namespace reltest
