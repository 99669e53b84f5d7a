// Seeded random sequences of user-level writes (formats, sources, speaker sets, talkback, sample rate,
// patches), with the relation invariants checked after every write. A failure names its seed and step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "SmdRelationFixture.h"

using reltest::RelationTest;

namespace {

// One user-level write. RunSequence passes it to Set as (uid, value, channel, index) and prints
// all four fields in the step trace.
struct Write
{
    unsigned uid;
    unsigned channel;
    unsigned index;
    int value;
};

// Owners of positioned settings and the tag item that follows each position.
struct Space
{
    const char* name;
    unsigned codeItem;
    unsigned positions;
    unsigned tagItem;
    int firstTag;
    int tagCount;
};
// The order matters. Index s here matches row s of Plan() and of Owners(). Tags in a space run
// from firstTag to firstTag + tagCount - 1.
const Space kSpaces[] = {
    {"matrix inputs", 23, 32, 155, 1, 40}, // patch IDs no rule clears or renumbers
    {"matrix outputs", 25, 32, 12, 1, 200},
    {"speaker matrix outputs", 146, 32, 137, 1, 200},
    {"direct outputs", 147, 6, 125, 1, 100},
};

// CheckAfter expects the two items of each pair to be equal on every channel. It takes the channel
// count from the first item of the pair.
const unsigned kMirrors[][2] = {{36, 35}, {44, 43}, {62, 61}, {65, 64},   {69, 68},
                                {82, 81}, {84, 83}, {86, 85}, {191, 190}, {198, 197}};

class InvariantTest : public RelationTest
{
protected:
    // Draws one of twenty cases with equal odds. Cases 14 and 15 both produce a patch write, so
    // patches come up twice as often as any other kind.
    Write RandomWrite(std::mt19937& rng);
    // Positions each owner should hold, computed from the formats.
    std::vector<std::vector<unsigned>> Plan();
    // Tags of the held positions of every owner, per space.
    std::vector<std::map<unsigned, std::vector<int>>> Owners();
    void TagNewPositions();
    void CheckAfter(const Write& w, int status, unsigned fsBefore,
                    const std::vector<std::map<unsigned, std::vector<int>>>& ownersBefore);
    void RunSequence(unsigned seed, unsigned steps);

    // Both bounds are inclusive, so Pick(rng, 0, 7) can return 7.
    int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
};

Write InvariantTest::RandomWrite(std::mt19937& rng)
{
    const int small[] = {0, 0, 1, 2, 2, 2, 4, 6, 8};
    // One draw in six takes any width from 0 to 32. Otherwise a width comes from the small table,
    // where repeated entries make 0 and 2 more likely.
    auto format = [&]() { return Pick(rng, 0, 5) == 0 ? Pick(rng, 0, 32) : small[Pick(rng, 0, 8)]; };
    switch (Pick(rng, 0, 19)) {
    case 0:
        return {3, unsigned(Pick(rng, 0, 7)), 0, format()};
    case 1:
        return {8, unsigned(Pick(rng, 0, 7)), 0, Pick(rng, 0, 2)};
    case 2:
        // The first output is never given a width below 2.
        return {5, 0, 0, std::max(2, format())};
    case 3:
        return {unsigned(Pick(rng, 0, 1) ? 10 : 11), unsigned(Pick(rng, 0, 7)), 0, Pick(rng, 0, 2)};
    case 4: {
        const unsigned sel[] = {0, 6, 13, 15};
        return {sel[Pick(rng, 0, 3)], unsigned(Pick(rng, 0, 7)), 0, Pick(rng, 0, 1)};
    }
    case 5:
        return {unsigned(Pick(rng, 0, 1) ? 198 : 14), 0, 0, Pick(rng, 0, 1)};
    case 6:
        return {123, unsigned(Pick(rng, 0, 3)), 0, format()};
    case 7: {
        if (Pick(rng, 0, 2)) {
            return {124, unsigned(Pick(rng, 0, 3)), 0, Pick(rng, 0, 1)};
        }
        // The editor offers only sets that have channels.
        const int set = Pick(rng, 0, 4);
        // The value depends on the current state. A set number from 1 to 4 is written only if
        // speaker set (set - 1) has a nonzero format; otherwise the write is 0.
        return {119, 0, 0, set != 0 && Get(123, unsigned(set - 1)) != 0 ? set : 0};
    }
    case 8: {
        const unsigned tb[] = {69, 70, 71, 58};
        const unsigned uid = tb[Pick(rng, 0, 3)];
        // Item 58 has only channel 0. Item 71 takes values from 0 to 3, and the others take 0 or
        // 1.
        return {uid, uid == 58 ? 0u : unsigned(Pick(rng, 0, 7)), 0, Pick(rng, 0, uid == 71 ? 3 : 1)};
    }
    case 9:
        return {72, unsigned(Pick(rng, 0, 7)), unsigned(Pick(rng, 0, 47)), Pick(rng, 0, 1)};
    case 10: {
        const unsigned gui[] = {36, 44, 62, 65, 82, 84, 86, 191, 35, 61, 81};
        const unsigned uid = gui[Pick(rng, 0, 10)];
        // The channel is drawn within the item's own channel count. The same holds in the later
        // cases that use reltest::Channels.
        return {uid, unsigned(Pick(rng, 0, int(reltest::Channels(uid)) - 1)), 0, Pick(rng, 0, 1)};
    }
    case 11:
        return {177, 0, 0, Pick(rng, 0, 5)};
    case 12: {
        const unsigned trim[] = {4, 9, 16};
        const unsigned uid = trim[Pick(rng, 0, 2)];
        return {uid, unsigned(Pick(rng, 0, int(reltest::Channels(uid)) - 1)), 0, Pick(rng, -240, 240)};
    }
    case 13: {
        const unsigned att[] = {40, 60, 63};
        const unsigned uid = att[Pick(rng, 0, 2)];
        return {uid, unsigned(Pick(rng, 0, int(reltest::Channels(uid)) - 1)), 0, Pick(rng, -240, 240)};
    }
    case 14:
    case 15: {
        const unsigned patch[] = {148, 150, 152, 154, 157, 162, 165, 168, 149, 153, 169};
        const unsigned uid = patch[Pick(rng, 0, 10)];
        // Items 149, 153 and 169 are only ever written with 1. The other patch items get a routing
        // ID from 0 to 218 at a random channel and element.
        const int value = uid == 149 || uid == 153 || uid == 169 ? 1 : Pick(rng, 0, 218);
        return {uid, unsigned(Pick(rng, 0, int(reltest::Channels(uid)) - 1)),
                unsigned(Pick(rng, 0, int(reltest::Elements(uid)) - 1)), value};
    }
    case 16:
        return {67, unsigned(Pick(rng, 0, 7)), unsigned(Pick(rng, 0, 7)), Pick(rng, 0, 1)};
    case 17:
        return {126, unsigned(Pick(rng, 0, 31)), 0, Pick(rng, 0, 2)};
    case 18: {
        // GPI inputs holding one of the mirrored switches.
        const int types[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 14};
        if (Pick(rng, 0, 1)) {
            return {77, unsigned(Pick(rng, 0, 15)), 0, Pick(rng, 0, 3)};
        }
        // Packs a listed type into bits 16 and up and a number from 0 to 7 into the low bits. For
        // example, type 8 with 5 gives 0x80005.
        return {78, unsigned(Pick(rng, 0, 15)), 0, (types[Pick(rng, 0, 9)] << 16) | Pick(rng, 0, 7)};
    }
    default:
        return {129, unsigned(Pick(rng, 0, 31)), 0, Pick(rng, 0, 1)};
    }
}

std::vector<std::vector<unsigned>> InvariantTest::Plan()
{
    // Four rows, in the order of kSpaces. Entry o of a row is the number of positions owner o
    // should hold.
    std::vector<std::vector<unsigned>> held(4);
    // Monitor matrix: owners in code order take consecutive positions until one does not fit.
    auto stopPlan = [](const std::vector<int>& formats) {
        std::vector<unsigned> out;
        unsigned next = 0;
        bool stop = false;
        for (int f : formats) {
            stop = stop || next + unsigned(f) > 32;
            out.push_back(stop ? 0 : unsigned(f));
            next += out.back();
        }
        return out;
    };
    // Owners of the inputs in code order: eight main sources, then eight cue sources. Column
    // returns the half-open range of channels.
    std::vector<int> in = Column(3, 0, 8);
    for (int f : Column(8, 0, 8)) {
        in.push_back(f);
    }
    held[0] = stopPlan(in);
    // Owners of the outputs: item 5 first, then eight channels each of items 10 and 11.
    std::vector<int> out{Get(5)};
    for (int f : Column(10, 0, 8)) {
        out.push_back(f);
    }
    for (int f : Column(11, 0, 8)) {
        out.push_back(f);
    }
    held[1] = stopPlan(out);
    // Processed speaker sets go to the speaker matrix outputs (32 positions) and the others to the
    // direct outputs (6). Unlike stopPlan, a set that does not fit gets 0 while later sets may
    // still fit. For example, unprocessed sets of 4, 4, 2 give 4, 0, 2.
    unsigned m = 0;
    unsigned d = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const unsigned f = unsigned(Get(123, k));
        const bool processed = Get(124, k) != 0;
        const bool fitsMatrix = processed && m + f <= 32;
        const bool fitsDirect = !processed && d + f <= 6;
        held[2].push_back(fitsMatrix ? f : 0);
        held[3].push_back(fitsDirect ? f : 0);
        m += held[2].back();
        d += held[3].back();
    }
    return held;
}

std::vector<std::map<unsigned, std::vector<int>>> InvariantTest::Owners()
{
    // For each space, maps each owner code to the tags of its positions in position order.
    // Positions with code 0 are skipped.
    std::vector<std::map<unsigned, std::vector<int>>> out(4);
    for (unsigned s = 0; s < 4; ++s) {
        for (unsigned p = 0; p < kSpaces[s].positions; ++p) {
            const int code = Get(kSpaces[s].codeItem, p);
            if (code != 0) {
                out[s][unsigned(code)].push_back(Get(kSpaces[s].tagItem, p));
            }
        }
    }
    return out;
}

// Gives every held position whose tag is 0 the lowest tag in the space's range that no position
// uses. This lets CheckAfter follow settings that a later write moves.
void InvariantTest::TagNewPositions()
{
    for (const Space& s : kSpaces) {
        std::vector<bool> used(unsigned(s.firstTag + s.tagCount), false);
        for (unsigned p = 0; p < s.positions; ++p) {
            const int tag = Get(s.tagItem, p);
            if (tag >= s.firstTag && tag < s.firstTag + s.tagCount) {
                used[unsigned(tag)] = true;
            }
        }
        for (unsigned p = 0; p < s.positions; ++p) {
            if (Get(s.codeItem, p) == 0 || Get(s.tagItem, p) != 0) {
                continue;
            }
            int tag = s.firstTag;
            while (used[unsigned(tag)]) {
                ++tag;
            }
            used[unsigned(tag)] = true;
            Poke(s.tagItem, tag, p);
        }
    }
}

void InvariantTest::CheckAfter(const Write& w, int status, unsigned fsBefore,
                               const std::vector<std::map<unsigned, std::vector<int>>>& ownersBefore)
{
    // A negative status from Set counts as a failed rule.
    EXPECT_GE(status, 0) << "a rule failed";

    for (const auto& p : kMirrors) {
        for (unsigned c = 0; c < reltest::Channels(p[0]); ++c) {
            EXPECT_EQ(Get(p[0], c), Get(p[1], c)) << "mirror " << p[0] << "/" << p[1] << " channel " << c;
        }
    }

    // Allocation codes agree with the formats, inside the channel budget.
    const auto plan = Plan();
    // Owner o is expected as code o + 1, repeated as many times as the plan gives it, then 0 up to
    // the end. For example, output widths 4, 2 give 1,1,1,1,2,2,0,...
    for (unsigned s = 0; s < 4; ++s) {
        std::vector<int> expect;
        for (unsigned o = 0; o < plan[s].size(); ++o) {
            expect.insert(expect.end(), plan[s][o], int(o + 1));
        }
        // A fatal check, so that a plan longer than the space ends CheckAfter before the resize.
        ASSERT_LE(expect.size(), kSpaces[s].positions) << kSpaces[s].name;
        expect.resize(kSpaces[s].positions, 0);
        EXPECT_EQ(Column(kSpaces[s].codeItem, 0, kSpaces[s].positions), expect) << kSpaces[s].name;
    }
    const unsigned fs = unsigned(Get(177));
    // Only right after a write of item 177 that moves the rate to 4 or 5. Each of the first three
    // spaces may then hold at most 16 positions.
    if (w.uid == 177 && fs != fsBefore && (fs == 4 || fs == 5)) {
        for (unsigned s = 0; s < 3; ++s) {
            unsigned used = 0;
            for (unsigned p = 0; p < kSpaces[s].positions; ++p) {
                used += Get(kSpaces[s].codeItem, p) != 0 ? 1 : 0;
            }
            EXPECT_LE(used, 16u) << kSpaces[s].name << " after the rate change";
        }
    }

    // No patch keeps a routing ID that the rate change removed.
    if (w.uid == 177 && fs != fsBefore && fs >= 2) {
        // From rate 4 up, a wider set of half-open ID ranges must be absent; at rates 2 and 3 only
        // IDs 57 to 88. Item 155 is checked too, although RandomWrite never writes it.
        const bool quad = fs >= 4;
        const unsigned patches[] = {148, 150, 152, 154, 155, 157, 162, 165, 168};
        for (unsigned uid : patches) {
            for (unsigned c = 0; c < reltest::Channels(uid); ++c) {
                for (unsigned e = 0; e < reltest::Elements(uid); ++e) {
                    const int id = Get(uid, c, e);
                    const bool gone = quad ? (id >= 41 && id < 89) || (id >= 93 && id < 97) ||
                                                 (id >= 101 && id < 105) || (id >= 124 && id < 140) ||
                                                 (id >= 160 && id < 176) || (id >= 197 && id < 213)
                                           : id >= 57 && id < 89;
                    EXPECT_FALSE(gone) << "patch " << uid << " channel " << c << " holds " << id;
                }
            }
        }
    }

    // Derived items agree with what they are derived from.
    int anyTb = 0;
    // Item 38 must be 1 exactly when some channel of item 68 is nonzero and item 58 is nonzero.
    for (unsigned d = 0; d < 8; ++d) {
        anyTb |= Get(68, d);
    }
    EXPECT_EQ(Get(38), anyTb != 0 && Get(58) != 0 ? 1 : 0) << "dim for talkback";
    // Item 66 channel k must be 1 exactly when some j has item 67 (k, j) equal to 1 and item 81 or
    // item 83 nonzero on channel j.
    for (unsigned k = 0; k < 8; ++k) {
        int cut = 0;
        for (unsigned j = 0; j < 8; ++j) {
            cut |= Get(67, k, j) == 1 && (Get(81, j) != 0 || Get(83, j) != 0) ? 1 : 0;
        }
        EXPECT_EQ(Get(66, k), cut) << "auto-cut of studio speaker " << k;
    }

    // Every owner keeps the settings of the positions it holds before and after the write, at the
    // sampling rates where the whole matrix shifts.
    if (fsBefore < 4) {
        const auto after = Owners();
        for (unsigned s = 0; s < 4; ++s) {
            for (const auto& owner : ownersBefore[s]) {
                auto it = after[s].find(owner.first);
                if (it == after[s].end()) {
                    continue;
                }
                const size_t kept = std::min(owner.second.size(), it->second.size());
                EXPECT_EQ(std::vector<int>(owner.second.begin(), owner.second.begin() + long(kept)),
                          std::vector<int>(it->second.begin(), it->second.begin() + long(kept)))
                    << kSpaces[s].name << " of owner " << owner.first;
            }
        }
    }
}

void InvariantTest::RunSequence(unsigned seed, unsigned steps)
{
    // Resets the fixture, so each seed starts from the same state.
    SetUp();
    std::mt19937 rng(seed);
    for (unsigned step = 0; step < steps; ++step) {
        const Write w = RandomWrite(rng);
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << " step " << step << ": item " << w.uid << " channel " << w.channel
                     << " index " << w.index << " := " << w.value);
        // Tags positions the previous write created before the snapshot is taken, so the checks
        // can follow them.
        TagNewPositions();
        const unsigned fsBefore = unsigned(Get(177));
        const auto owners = Owners();
        std::ostringstream state;
        state << "speaker sets (format/process):";
        for (unsigned k = 0; k < 4; ++k) {
            state << " " << Get(123, k) << "/" << Get(124, k);
        }
        state << "; main sources:";
        for (unsigned s = 0; s < 8; ++s) {
            state << " " << Get(3, s);
        }
        state << "; rate " << Get(177);
        // Both traces stay in scope through Set and CheckAfter, so any failure prints the seed,
        // the step, the write and the state before it.
        SCOPED_TRACE(state.str());
        const int status = Set(w.uid, w.value, w.channel, w.index);
        CheckAfter(w, status, fsBefore, owners);
        // Stops at the first failing step so that the trace names it.
        if (HasFailure()) {
            return;
        }
    }
    // The image is consistent with itself: recalling it into itself changes nothing.
    unsigned size = 0;
    // Queries the size first, then serialises the whole image into a buffer of that size.
    ASSERT_GE(m_api->GetCnvFileDataSize(&size, CsmdApi::VERSION, smd_FileItemAll, 0xFFFF), 0);
    std::vector<unsigned char> record(size);
    const auto name = reinterpret_cast<const signed char*>("self");
    ASSERT_GE(m_api->GetCnvFileData(record.data(), name, 0, CsmdApi::VERSION, smd_FileItemAll, 0xFFFF), 0);
    const auto before = Image();
    // Drops pending notifications so that only the ones caused by the recall are counted.
    TakeChanges();
    EXPECT_EQ(m_api->RecallFileData(record.data(), size, name, 6, 0xFFFF, 0, 0), 0) << "seed " << seed;
    EXPECT_EQ(Image() == before, true) << "seed " << seed;
    for (const auto& change : TakeChanges()) {
        ADD_FAILURE() << "seed " << seed << ": recalling the image into itself changed item " << change.first
                      << " channel " << change.second;
    }
}

} // namespace

// The record is taken once from the default state. Each flag value then restores the default with
// SetUp, recalls the record and expects no notification.
TEST_F(InvariantTest, DefaultRecordIntoTheDefaultImageNotifiesNothing)
{
    unsigned size = 0;
    ASSERT_GE(m_api->GetCnvFileDataSize(&size, CsmdApi::VERSION, smd_FileItemAll, 0xFFFF), 0);
    std::vector<unsigned char> record(size);
    const auto name = reinterpret_cast<const signed char*>("default");
    ASSERT_GE(m_api->GetCnvFileData(record.data(), name, 0, CsmdApi::VERSION, smd_FileItemAll, 0xFFFF), 0);
    for (unsigned char flags : {0, 1, 2}) {
        SetUp();
        EXPECT_EQ(m_api->RecallFileData(record.data(), size, name, 6, 0xFFFF, 0, flags), 0);
        EXPECT_TRUE(TakeChanges().empty()) << "post flags " << int(flags);
    }
}

TEST_F(InvariantTest, RandomUserWritesKeepTheRelationsConsistent)
{
    // 40 seeds of 250 writes each, stopping after the first seed that fails.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RunSequence(seed, 250);
        if (HasFailure()) {
            break;
        }
    }
}
