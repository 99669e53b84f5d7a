#include "VeskSerialize.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "Scene.h"
#include "SceneManager.h"
#include "SceneTestHelpers.h"
#include "Snapshot.h"
#include "SnapshotManager.h"
#include "VeskMemAPI.h"
#include "VeskStream.h"

using namespace scenetest;

namespace {

const size_t kHeader = 40;

struct Document : ::testing::Test
{
    VeskMemAPI api;
    VeskSerialize serialize{&api};

    std::vector<unsigned char> save()
    {
        VeskStream stream;
        EXPECT_TRUE(serialize.save(stream));
        return bytesOf(stream);
    }

    bool load(const std::vector<unsigned char>& bytes)
    {
        VeskStream stream;
        EXPECT_TRUE(stream.setData(bytes.data(), static_cast<unsigned>(bytes.size())));
        return serialize.load(stream);
    }

    // Offset of the record after the one starting at offset (setup and scene records carry their size).
    static size_t next(const std::vector<unsigned char>& b, size_t offset)
    {
        return offset + u32At(b, offset + 4);
    }
};

} // namespace

TEST_F(Document, NewDocumentIsByteIdenticalToTheIndependentEncoder)
{
    // tests/Common/Vesk/tools/make_new_document.py writes the fixture from the record layouts alone; the test
    // generated.vesk_new_document checks that the fixture is what it makes of today's dictionary.
    const std::vector<unsigned char> expected = readFile(VESK_TEST_DATA_DIR "/Vesk/new_document.Vesk");
    ASSERT_FALSE(expected.empty());
    const std::vector<unsigned char> saved = save();
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected);

    // 40 header bytes, the setup record at 40, the current scene with index 0, nothing else.
    const size_t scene = next(saved, kHeader);
    EXPECT_EQ(saved[scene + 15], 0);
    EXPECT_EQ(next(saved, scene), saved.size());
    EXPECT_EQ(u32At(saved, kHeader),
              crc32(0, saved.data() + kHeader + 4, static_cast<uInt>(scene - kHeader - 4)));
}

namespace {

// Library state as the user sees it: per library index the name and lock, or "-" for an empty slot.
std::vector<std::string> libraryView(VeskMemAPI& api)
{
    std::vector<std::string> view;
    for (int n = 0; n < 20; ++n) {
        std::string name;
        int fs = 0;
        bool lock = false;
        view.push_back(api.getSceneIF()->getScene(n, name, fs, lock)
                           ? name + (lock ? "/L" : "") + "/fs" + std::to_string(fs)
                           : "-");
    }
    return view;
}

size_t findBytes(const std::vector<unsigned char>& b, const std::string& what, size_t from = 0)
{
    for (size_t i = from; i + what.size() <= b.size(); ++i) {
        if (std::memcmp(b.data() + i, what.data(), what.size()) == 0)
            return i;
    }
    return std::string::npos;
}

} // namespace

TEST_F(Document, LoadingTheNewDocumentEmptiesTheLibrary)
{
    const std::vector<unsigned char> fresh = save();
    buildRichDocument(api, 1);
    ASSERT_TRUE(load(fresh));
    EXPECT_EQ(libraryView(api), std::vector<std::string>(20, "-"));
    EXPECT_EQ(raw(api, kSceneItem), 0);
    EXPECT_EQ(save(), fresh);
}

TEST_F(Document, RichDocumentSavesLoadsAndSavesByteIdentically)
{
    buildRichDocument(api);
    ASSERT_TRUE(api.getSceneIF()->recall(4));
    const std::vector<unsigned char> first = save();
    const std::vector<std::string> view = libraryView(api);
    ASSERT_TRUE(api.init());
    ASSERT_EQ(libraryView(api), std::vector<std::string>(20, "-"));
    ASSERT_TRUE(load(first));
    EXPECT_EQ(libraryView(api), view);
    EXPECT_EQ(raw(api, kSetupItem), 2);
    const std::vector<unsigned char> second = save();
    ASSERT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);

    // Twenty library records follow the current scene, each with its memory index.
    size_t offset = next(first, kHeader);
    for (int s = -1; s < 20; ++s) {
        ASSERT_LT(offset, first.size());
        EXPECT_EQ(first[offset + 15], s < 0 ? 0 : s);
        offset = next(first, offset);
    }
    EXPECT_EQ(offset, first.size());
}

TEST_F(Document, HeaderOtherThanVeskProjectFailsBeforeAnythingChanges)
{
    const std::vector<unsigned char> fresh = save();
    buildRichDocument(api, 1);
    const std::vector<unsigned char> before = image();
    const std::vector<std::string> view = libraryView(api);
    const struct
    {
        size_t at;
        unsigned char byte;
    } cases[] = {{0, 'v'}, {11, 'T'}, {11, 0}, {12, ' '}, {4, '_'}};
    for (const auto& c : cases) {
        std::vector<unsigned char> bad = fresh;
        bad[c.at] = c.byte;
        EXPECT_FALSE(load(bad)) << c.at;
        EXPECT_TRUE(image() == before) << c.at;
        EXPECT_EQ(libraryView(api), view);
    }
}

TEST_F(Document, FailedLoadLeavesMemoryCurrentSceneAndLibraryAsTheyWere)
{
    buildRichDocument(api, 2);
    const std::vector<unsigned char> file = save();
    // Another state to return to: a setup value that the file's setup record would change.
    setRaw(api, kSetupItem, 0, 1);
    ASSERT_TRUE(api.getSceneIF()->recall(7));
    api.clearDirty();
    ASSERT_TRUE(api.getSceneIF()->remove(2));
    const std::vector<unsigned char> before = image();
    const std::vector<std::string> view = libraryView(api);
    const bool dirty = api.isDirty();

    std::vector<std::vector<unsigned char>> broken;
    // The current scene's converted data lacks its data chunk: found only when it is recalled, after the
    // setup record was applied.
    std::vector<unsigned char> noDataChunk = file;
    const size_t tag = findBytes(noDataChunk, "D_scene");
    ASSERT_NE(tag, std::string::npos);
    noDataChunk[tag + 6] = 'X';
    broken.push_back(noDataChunk);
    // The current scene record is cut short.
    broken.emplace_back(file.begin(), file.begin() + static_cast<long>(next(file, kHeader) + 100));
    // The setup record's data size runs past the end.
    std::vector<unsigned char> hugeSetup = file;
    hugeSetup[kHeader + 11] = 0x7F;
    broken.push_back(hugeSetup);

    for (size_t i = 0; i < broken.size(); ++i) {
        EXPECT_FALSE(load(broken[i])) << i;
        EXPECT_TRUE(image() == before) << i;
        EXPECT_EQ(libraryView(api), view) << i;
        EXPECT_EQ(raw(api, kSetupItem), 1) << i;
        EXPECT_EQ(api.getSceneManager()->getCurrentScene()->getName(), "Scene name 7") << i;
        EXPECT_EQ(api.getSceneManager()->getCurrentScene()->getSnapshotIF()->getNumOfSnapshot(), 2) << i;
        EXPECT_EQ(api.isDirty(), dirty) << i;
    }
}

// check reads as load reads and applies nothing; it passes a file whose fault shows only when applied.
TEST_F(Document, CheckAgreesWithLoadAndChangesNothing)
{
    buildRichDocument(api, 2);
    const std::vector<unsigned char> file = save();
    ASSERT_TRUE(api.getSceneIF()->recall(7));
    ASSERT_TRUE(api.getSceneIF()->remove(2));
    const std::vector<unsigned char> before = image();
    const std::vector<std::string> view = libraryView(api);

    std::vector<unsigned char> noDataChunk = file;
    noDataChunk[findBytes(noDataChunk, "D_scene") + 6] = 'X';
    std::vector<unsigned char> badHeader = file;
    badHeader[0] = 'v';
    const struct
    {
        std::vector<unsigned char> bytes;
        bool checks;
    } cases[] = {
        {file, true},
        {noDataChunk, true},
        {badHeader, false},
        {{}, false},
        {std::vector<unsigned char>(file.begin(),
                                    file.begin() + static_cast<long>(next(file, kHeader) + 100)),
         false},
        {std::vector<unsigned char>(kHeader, 'x'), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        VeskStream stream;
        ASSERT_TRUE(stream.setData(cases[i].bytes.data(), static_cast<unsigned>(cases[i].bytes.size())));
        EXPECT_EQ(serialize.check(stream), cases[i].checks) << i;
        EXPECT_TRUE(image() == before) << i;
        EXPECT_EQ(libraryView(api), view) << i;
    }
    EXPECT_FALSE(load(noDataChunk));
    EXPECT_TRUE(image() == before);
}

namespace {

// A setup record whose converted data holds one 4-byte unsigned value of the item uid.
std::vector<unsigned char> setupRecordOf(unsigned short uid, std::uint32_t value)
{
    std::vector<unsigned char> data;
    const auto chunk = [&data](const char* tag, const std::vector<unsigned char>& payload) {
        unsigned char header[32] = {};
        std::memcpy(header, tag, std::strlen(tag));
        const std::uint32_t version = 10100;
        const std::uint32_t size = static_cast<std::uint32_t>(payload.size());
        std::memcpy(header + 24, &version, 4);
        std::memcpy(header + 28, &size, 4);
        data.insert(data.end(), header, header + 32);
        data.insert(data.end(), payload.begin(), payload.end());
    };
    chunk("F_setup", {static_cast<unsigned char>(uid >> 8), static_cast<unsigned char>(uid), 1, 4});
    std::vector<unsigned char> le(4);
    std::memcpy(le.data(), &value, 4);
    chunk("D_setup", le);
    std::vector<unsigned char> record(16, 0);
    const std::uint32_t recordSize = static_cast<std::uint32_t>(16 + data.size());
    const std::uint32_t dataSize = recordSize - 8;
    std::memcpy(record.data() + 4, &recordSize, 4);
    std::memcpy(record.data() + 8, &dataSize, 4);
    record[12] = 1;
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

} // namespace

// The memory image is put back byte for byte, including items that no record list names and items
// that the recall post-process derives from others.
TEST_F(Document, FailedLoadRestoresTheImageByteForByteFromDerivedStates)
{
    buildRichDocument(api, 1);
    std::vector<unsigned char> file = save();
    const size_t tag = findBytes(file, "D_scene");
    ASSERT_NE(tag, std::string::npos);
    file[tag + 6] = 'X'; // the current scene breaks after the setup record was applied
    std::vector<unsigned char> alarm(file.begin(), file.begin() + static_cast<long>(kHeader));
    const std::vector<unsigned char> setup = setupRecordOf(189, 7);
    alarm.insert(alarm.end(), setup.begin(), setup.end());
    alarm.insert(alarm.end(), file.begin() + static_cast<long>(next(file, kHeader)), file.end());

    const int kOutLevel = 28;
    const int kOutLevelForRecall = 29;
    const int kSpeakerSet = 119;
    const int kAlarm = 189;
    struct Start
    {
        int address;
        int value;
    };
    const std::vector<std::vector<Start>> starts = {
        {{kAlarm, 3}},
        {{kOutLevel, -200}, {kOutLevelForRecall, -500}},
        {{kSpeakerSet, 1}},
        {{kSpeakerSet, 2}, {kOutLevelForRecall, 100}},
        {{kSpeakerSet, 3}, {kAlarm, 1}},
        {{kSpeakerSet, 4}, {kOutLevel, 0}},
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        ASSERT_TRUE(api.init());
        for (const Start& s : starts[i])
            setRaw(api, s.address, 0, s.value);
        const std::vector<unsigned char> before = image();
        for (const auto& bad : {alarm, file}) {
            EXPECT_FALSE(load(bad)) << i;
            EXPECT_TRUE(image() == before) << i;
            for (const Start& s : starts[i])
                EXPECT_EQ(raw(api, s.address), s.value) << i << " address " << s.address;
        }
    }
}

TEST_F(Document, LibraryRecordsTolerance)
{
    buildRichDocument(api, 1);
    const std::vector<unsigned char> file = save();
    const size_t lib0 = next(file, next(file, kHeader));
    const size_t lib1 = next(file, lib0);
    const size_t lib2 = next(file, lib1);

    // A file cut inside a library record, or inside a record's header, is damaged: nothing changes.
    const std::vector<std::string> full = libraryView(api);
    const std::vector<unsigned char> before = image();
    for (size_t cut : {lib2 + 60, lib2 + 6, lib1 + 3, lib0 + 200}) {
        EXPECT_FALSE(load(std::vector<unsigned char>(file.begin(), file.begin() + static_cast<long>(cut))))
            << "cut at " << cut;
        EXPECT_TRUE(image() == before) << "cut at " << cut;
        EXPECT_EQ(libraryView(api), full) << "cut at " << cut;
    }

    // An empty record (size 8) still ends the library; what follows it stays unread.
    std::vector<unsigned char> ended(file.begin(), file.begin() + static_cast<long>(lib2));
    const unsigned char empty[] = {0xf3, 0xf7, 0xf0, 0xe4, 0x08, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff};
    ended.insert(ended.end(), std::begin(empty), std::end(empty));
    ASSERT_TRUE(load(ended));
    std::vector<std::string> view = libraryView(api);
    EXPECT_EQ(view[0], "Scene name 0/L/fs1");
    EXPECT_EQ(view[1], "Scene name 1/fs1");
    EXPECT_EQ(std::count(view.begin(), view.end(), "-"), 18);

    // Two records with the same index: the later one replaces the earlier one.
    std::vector<unsigned char> twice(file.begin(), file.begin() + static_cast<long>(lib2));
    twice[lib1 + 15] = 0;
    ASSERT_TRUE(load(twice));
    view = libraryView(api);
    EXPECT_EQ(view[0], "Scene name 1/fs1");
    EXPECT_EQ(std::count(view.begin(), view.end(), "-"), 19);

    // A name stored with 32 characters keeps all of them; an index beyond 19 ends the list.
    std::vector<unsigned char> named = file;
    std::memset(named.data() + lib0 + 24, 'N', 32);
    named[lib1 + 15] = 20;
    ASSERT_TRUE(load(named));
    view = libraryView(api);
    EXPECT_EQ(view[0], std::string(32, 'N') + "/L/fs1");
    EXPECT_EQ(std::count(view.begin(), view.end(), "-"), 19);
}

TEST_F(Document, LockedCurrentSceneStillSavesAndWritesItsLock)
{
    buildRichDocument(api, 1);
    ASSERT_TRUE(api.getSceneIF()->recall(3)); // scene 3 is locked
    ASSERT_TRUE(api.getSceneManager()->getCurrentScene()->isLocked());
    EXPECT_FALSE(api.getSceneIF()->store(5)); // storing into a slot still refuses

    const std::vector<unsigned char> file = save();
    ASSERT_FALSE(file.empty());
    const size_t current = next(file, kHeader);
    EXPECT_EQ(file[current + 13] & 1, 1);

    VeskStream record;
    ASSERT_TRUE(serialize.getSceneData(0, record));
    const std::vector<unsigned char> bytes = bytesOf(record);
    EXPECT_EQ(bytes[13] & 1, 1);
    EXPECT_EQ(bytes[15], 255);
}

TEST_F(Document, FileNewStartsWithACleanCurrentScene)
{
    const std::vector<unsigned char> fresh = save();
    buildRichDocument(api);
    ASSERT_TRUE(api.getSceneIF()->recall(0)); // locked, named, with snapshots
    ASSERT_TRUE(api.init());
    Scene* current = api.getSceneManager()->getCurrentScene();
    EXPECT_EQ(current->getName(), "");
    EXPECT_FALSE(current->isLocked());
    EXPECT_EQ(current->getSnapshotIF()->getNumOfSnapshot(), 0);
    EXPECT_EQ(save(), fresh);
}

TEST_F(Document, FileAboveThirtyTwoMebibytesIsRefusedUnread)
{
    std::vector<unsigned char> file = save();
    const std::vector<unsigned char> before = image();
    file.resize(VeskSerialize::MAX_FILE_SIZE + 1);
    EXPECT_FALSE(load(file));
    file.resize(VeskSerialize::MAX_FILE_SIZE);
    EXPECT_TRUE(load(file)); // trailing zeros: an empty library record ends the list
    EXPECT_TRUE(image() == before);
}

TEST_F(Document, SetupRecordSizesAndRoundTrip)
{
    VeskStream stream;
    ASSERT_TRUE(serialize.getSetupData(stream));
    const std::vector<unsigned char> b = bytesOf(stream);
    EXPECT_EQ(b.size() % 4, 0u);
    EXPECT_EQ(u32At(b, 4), b.size());
    EXPECT_EQ(u32At(b, 8), b.size() - 8);
    EXPECT_EQ(u32At(b, 0), crc32(0, b.data() + 4, static_cast<uInt>(b.size() - 4)));

    setRaw(api, kSetupItem, 0, 2);
    VeskStream in;
    fill(in, b);
    EXPECT_TRUE(serialize.setSetupData(in));
    EXPECT_EQ(raw(api, kSetupItem), 0);

    // A data size of 8 or less holds no data.
    std::vector<unsigned char> bad = b;
    bad[8] = 8;
    bad[9] = bad[10] = bad[11] = 0;
    fill(in, bad);
    EXPECT_FALSE(serialize.setSetupData(in));
}
