// Setup files against the real memory, with a recording device model standing in for a connected
// processor: what reaches the processor, and that a file that fails to open or save loses nothing.
#include "SetupFileService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "../../Common/Vesk/SceneTestHelpers.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"
#include "VeskStream.h"

using namespace scenetest;

namespace {

// Lists scenes 0 to 19 as their name, with "/L" added if locked, or "-" if empty, so two libraries
// compare as vectors.
std::vector<std::string> libraryView(VeskMemAPI& api)
{
    std::vector<std::string> view;
    for (int n = 0; n < 20; ++n) {
        std::string name;
        int fs = 0;
        bool lock = false;
        view.push_back(api.getSceneIF()->getScene(n, name, fs, lock) ? name + (lock ? "/L" : "") : "-");
    }
    return view;
}

// Gives an empty array when the file cannot be opened, so an empty result does not tell a missing
// file from an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening WriteOnly truncates the file. The result is true only when every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class SetupFileServiceTest : public ::testing::Test
{
protected:
    // The order matters. The default memory is saved into m_default first, then the rich document
    // is built, scene 5 recalled and kSetupItem set to 1, which the round trip checks later. The
    // model is connected last and its calls cleared, so only each test's own calls are recorded.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        VeskStream stream;
        ASSERT_TRUE(VeskSerialize(&api).save(stream));
        const std::vector<unsigned char> bytes = bytesOf(stream);
        m_default = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        buildRichDocument(api, 2);
        ASSERT_TRUE(api.getSceneIF()->recall(5));
        setRaw(api, kSetupItem, 0, 1);
        api.connectDeviceModel(&model);
        model.clearCalls();
    }
    // Members are destroyed in reverse order, so the model goes before the memory API.
    // Disconnecting here keeps the API from holding a destroyed model.
    void TearDown() override { api.disconnectDeviceModel(); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A valid setup file of another memory: the default one, saved before the rich one was built.
    QByteArray otherSetup() const { return m_default; }

    // A snapshot of memory image, scene library and dirty flag. Two states are equal only when all
    // three are.
    struct State
    {
        std::vector<unsigned char> image;
        std::vector<std::string> library;
        bool dirty;
        bool operator==(const State& o) const
        {
            return image == o.image && library == o.library && dirty == o.dirty;
        }
    };
    State state() { return {image(), libraryView(api), api.isDirty()}; }

    QTemporaryDir dir;
    VeskMemAPI api;
    RecordingDeviceModel model;
    SetupFileService files{&api};
    QByteArray m_default;
};

TEST_F(SetupFileServiceTest, MessagesOfEveryStatus)
{
    EXPECT_EQ(SetupFileService::message(SetupFileService::Ok), QString());
    EXPECT_EQ(SetupFileService::message(SetupFileService::CannotOpen), "File cannot be opened.");
    EXPECT_EQ(SetupFileService::message(SetupFileService::CannotRead), "File cannot be read.");
    EXPECT_EQ(SetupFileService::message(SetupFileService::Invalid), "Invalid file.");
    EXPECT_EQ(SetupFileService::message(SetupFileService::SaveFailed), "Failed to save file.");
}

TEST_F(SetupFileServiceTest, RichSetupRoundTripsAndReachesTheProcessorAsOneSynchronisation)
{
    ASSERT_TRUE(api.isDirty());
    const State saved = state();
    // Saving clears the dirty flag and sends nothing to the processor.
    ASSERT_EQ(files.save(path("rich.Vesk")), SetupFileService::Ok);
    EXPECT_FALSE(api.isDirty());
    EXPECT_TRUE(model.calls().empty());
    const QByteArray first = fileBytes(path("rich.Vesk"));
    ASSERT_FALSE(first.isEmpty());

    // Another memory in between: the default one.
    files.newSetup();
    ASSERT_NE(libraryView(api), saved.library);
    model.clearCalls();

    ASSERT_EQ(files.open(path("rich.Vesk")), SetupFileService::Ok);
    EXPECT_EQ(libraryView(api), saved.library);
    EXPECT_TRUE(image() == saved.image);
    EXPECT_EQ(raw(api, kSetupItem), 1);
    EXPECT_FALSE(api.isDirty());
    // Nothing one by one: the bracket, then one synchronisation of the whole memory.
    std::vector<std::string> names;
    for (const auto& call : model.calls()) {
        names.push_back(call.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"suspendReceive", "updateAll"}));

    ASSERT_EQ(files.save(path("again.Vesk")), SetupFileService::Ok);
    // Saving the opened memory gives the same bytes, so the round trip loses nothing.
    EXPECT_EQ(fileBytes(path("again.Vesk")), first);
    // Saving over an existing file replaces it whole.
    ASSERT_TRUE(writeBytes(path("old.Vesk"), QByteArray(first.size() * 2, 'x')));
    ASSERT_EQ(files.save(path("old.Vesk")), SetupFileService::Ok);
    EXPECT_EQ(fileBytes(path("old.Vesk")), first);
}

TEST_F(SetupFileServiceTest, SizeBoundIsThirtyTwoMebibytes)
{
    QByteArray file = otherSetup();
    // Trailing zeros end the library: a file of exactly the bound still opens.
    file.append(QByteArray(static_cast<int>(SetupFileService::kMaxFileSize) - file.size(), '\0'));
    // kMaxFileSize is 32 × 1024 × 1024 = 33554432 bytes. The next append makes 33554433, one byte
    // over.
    ASSERT_EQ(file.size(), 33554432);
    ASSERT_TRUE(writeBytes(path("max.Vesk"), file));
    file.append('\0');
    ASSERT_TRUE(writeBytes(path("over.Vesk"), file));

    const State before = state();
    EXPECT_EQ(files.open(path("over.Vesk")), SetupFileService::CannotRead);
    // The oversized file is refused as CannotRead before anything is applied, so the state and the
    // model stay untouched.
    EXPECT_TRUE(state() == before);
    EXPECT_TRUE(model.calls().empty());

    EXPECT_EQ(files.open(path("max.Vesk")), SetupFileService::Ok);
    EXPECT_FALSE(api.isDirty());
    EXPECT_EQ(model.calls("updateAll").size(), 1u);
}

// Every failed open leaves memory, libraries and flags as they were and sends nothing: not even the
// synchronisation of a whole memory that did not change.
TEST_F(SetupFileServiceTest, FailedOpensChangeNothingAndSendNothing)
{
    const QByteArray valid = otherSetup();
    ASSERT_TRUE(writeBytes(path("empty.Vesk"), QByteArray()));
    ASSERT_TRUE(writeBytes(path("garbage.Vesk"), QByteArray(5000, 'g')));
    ASSERT_TRUE(writeBytes(path("cut.Vesk"), valid.left(valid.size() / 2)));
    QByteArray header = valid;
    // Only the first byte is altered; the rest of the file stays valid.
    header[0] = 'v';
    ASSERT_TRUE(writeBytes(path("header.Vesk"), header));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.Vesk"));
    ASSERT_EQ(mkfifo(path("fifo.Vesk").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("fifo.Vesk"), path("fifolink.Vesk")));
    ASSERT_TRUE(writeBytes(path("unreadable.Vesk"), valid));

    const struct
    {
        QString path;
        SetupFileService::Status status;
    } cases[] = {
        {path("missing.Vesk"), SetupFileService::CannotOpen},
        {path("folder.Vesk"), SetupFileService::CannotOpen},
        {path("fifo.Vesk"), SetupFileService::CannotOpen}, // never waits for a writer
        {path("fifolink.Vesk"), SetupFileService::CannotOpen},
        {QStringLiteral("/dev/full"), SetupFileService::CannotOpen},
        {QStringLiteral("/dev/zero"), SetupFileService::CannotOpen},
        {QString(), SetupFileService::CannotOpen},
        {path("empty.Vesk"), SetupFileService::CannotRead},
        {path("garbage.Vesk"), SetupFileService::Invalid},
        {path("cut.Vesk"), SetupFileService::Invalid},
        {path("header.Vesk"), SetupFileService::Invalid},
    };
    const State before = state();
    for (const auto& c : cases) {
        EXPECT_EQ(files.open(c.path), c.status) << c.path.toStdString();
        EXPECT_TRUE(state() == before) << c.path.toStdString();
        EXPECT_TRUE(model.calls().empty()) << c.path.toStdString();
    }
    // Edits go on reaching the processor afterwards.
    ASSERT_TRUE(api.setValue(kSnapshotItem, 2, 0, 150));
    EXPECT_EQ(model.calls("setValue").size(), 1u);
}

// A file whose fault shows only while it is applied: the memory is put back and the bracket ends without
// a synchronisation.
TEST_F(SetupFileServiceTest, FileFailingWhileAppliedIsUndoneWithoutSynchronisation)
{
    QByteArray file = otherSetup();
    // The seven-character tag has its last character at offset 6, so the file stays readable up to
    // the point where that tag is applied.
    const int tag = file.indexOf("D_scene");
    ASSERT_GE(tag, 0);
    file[tag + 6] = 'X';
    ASSERT_TRUE(writeBytes(path("late.Vesk"), file));
    const State before = state();
    EXPECT_EQ(files.open(path("late.Vesk")), SetupFileService::Invalid);
    EXPECT_TRUE(state() == before);
    std::vector<std::string> names;
    for (const auto& call : model.calls()) {
        names.push_back(call.name);
    }
    // The bracket opens and closes with no updateAll between, so the processor is never told to
    // take a memory that was rolled back.
    EXPECT_EQ(names, (std::vector<std::string>{"suspendReceive", "resumeReceive"}));
    ASSERT_TRUE(api.setValue(kSnapshotItem, 2, 0, 150));
    EXPECT_EQ(model.calls("setValue").size(), 1u);
}

TEST_F(SetupFileServiceTest, SaveOntoDevicesFifosAndFoldersFailsAndLeavesThemAlone)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.Vesk"));
    ASSERT_EQ(mkfifo(path("fifo.Vesk").toLocal8Bit().constData(), 0600), 0);
    struct stat full
    {
    };
    ASSERT_EQ(stat("/dev/full", &full), 0);
    ASSERT_TRUE(S_ISCHR(full.st_mode));

    // Targets: a character device, a fifo, a folder, an empty path and a path whose folder does
    // not exist. Each must fail and leave the memory dirty.
    for (const QString& target : {QStringLiteral("/dev/full"), path("fifo.Vesk"), path("folder.Vesk"),
                                  QString(), path("no-such-folder/a.Vesk")}) {
        EXPECT_EQ(files.save(target), SetupFileService::SaveFailed) << target.toStdString();
        EXPECT_TRUE(api.isDirty()) << target.toStdString();
    }
    struct stat after
    {
    };
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, full.st_rdev);
    EXPECT_TRUE(QFileInfo(path("fifo.Vesk")).exists());
    EXPECT_FALSE(QFileInfo(path("fifo.Vesk")).isFile());
    EXPECT_TRUE(QFileInfo(path("folder.Vesk")).isDir());
    // No regular file is left in the temporary folder, so a failed save leaves no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

// A write that fails part-way (the file size limit stands in for a full disk) leaves the old file whole
// and no temporary file behind, and the memory stays modified.
TEST_F(SetupFileServiceTest, WriteFailingPartWayLeavesTheOldFileIntact)
{
    const QByteArray old("an older setup file");
    ASSERT_TRUE(writeBytes(path("keep.Vesk"), old));
    struct rlimit saved
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending the test
    // process.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SetupFileService::Status status = files.save(path("keep.Vesk"));
    // The limit is restored before any assertion, so later file operations are not cut to 4096
    // bytes.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_EQ(status, SetupFileService::SaveFailed);
    EXPECT_EQ(fileBytes(path("keep.Vesk")), old);
    EXPECT_TRUE(api.isDirty());
    // Only the original file remains, so the temporary file of the failed save was removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"keep.Vesk"});
}

TEST_F(SetupFileServiceTest, NewSetupBuildsInsideTheBracketAndEndsClean)
{
    std::vector<std::string> during;
    // The builder runs while receiving is suspended. Its write lands in memory and is kept, but it
    // is not sent as a setValue.
    files.newSetup([&] {
        for (const auto& call : model.calls()) {
            during.push_back(call.name);
        }
        // Writes of the builder are not sent one by one.
        EXPECT_TRUE(api.setValue(kSnapshotItem, 1, 0, 120));
    });
    EXPECT_EQ(during, (std::vector<std::string>{"suspendReceive"}));
    EXPECT_EQ(libraryView(api), std::vector<std::string>(20, "-"));
    EXPECT_EQ(api.getValue(kSnapshotItem, 1, 0, nullptr), 120);
    EXPECT_FALSE(api.isDirty());
    EXPECT_TRUE(model.calls("setValue").empty());
    // The new setup ends with one synchronisation of the whole memory. The library is empty, all
    // twenty entries "-", and the memory is not dirty.
    EXPECT_EQ(model.calls().back().name, "updateAll");
}

} // namespace
