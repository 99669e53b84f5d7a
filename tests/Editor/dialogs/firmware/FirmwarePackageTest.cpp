// The package reader against fixtures written by make_package.py; what it hands over is compared with what
// Info-ZIP's unzip lists and extracts from the same archive.
#include "FirmwarePackage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Status = FirmwarePackage::Status;

// Each test gets a fresh temporary directory; archives are generated into it per fixture kind and
// the reader's output is checked against the unzip tool run on the same file.
class FirmwarePackageTest : public ::testing::Test
{
protected:
    // Runs the Python interpreter on the generator script with the kind and target path, waiting
    // up to 120 s; failures are non-fatal, so on a failed run the returned path may not exist and
    // the later read reports the failure.
    QString make(const char* kind)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(kind) + QStringLiteral(".zip"));
        QProcess python;
        python.start(QStringLiteral(VESK_PYTHON),
                     {QStringLiteral(VESK_MAKE_PACKAGE), QString::fromLatin1(kind), path});
        EXPECT_TRUE(python.waitForFinished(120000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return path;
    }

    // Only standard output is returned; standard error is dropped, and a timeout is recorded as a
    // non-fatal failure.
    static QByteArray run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        EXPECT_TRUE(process.waitForFinished(120000));
        return process.readAllStandardOutput();
    }

    // Entry names as unzip lists them, directories left out, in the form the reader hands them over.
    static std::vector<std::string> unzipNames(const QString& archive)
    {
        std::vector<std::string> names;
        for (const QByteArray& line :
             run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}).split('\n')) {
            // unzip -Z1 ends its listing with a newline, so the split yields a trailing empty
            // piece that must be skipped.
            if (line.isEmpty()) {
                continue;
            }
            std::string name = line.toStdString();
            // Directory detection and comparison happen after this, so names stored with backslash
            // separators match the reader's slash form.
            std::replace(name.begin(), name.end(), '\\', '/');
            if (!FirmwarePackage::isDirectoryName(name)) {
                names.push_back(name);
            }
        }
        return names;
    }

    // md5sum of `unzip -p` of one stored name; unzip's wildcard characters are escaped.
    static std::string unzipMd5(const QString& archive, const QByteArray& storedName)
    {
        // Escaping makes unzip take the name literally: a stored "a[1].bin" becomes the pattern
        // a\[1\].bin.
        QByteArray pattern;
        for (char c : storedName) {
            if (c == '\\' || c == '*' || c == '?' || c == '[' || c == ']') {
                pattern += '\\';
            }
            pattern += c;
        }
        // Archive and pattern go in as positional parameters $1 and $2 ("sh" fills $0), so quotes
        // or spaces in a name never reach the shell's parser.
        const QByteArray out = run(QStringLiteral("sh"),
                                   {QStringLiteral("-c"), QStringLiteral("unzip -p \"$1\" \"$2\" | md5sum"),
                                    QStringLiteral("sh"), archive, QString::fromLocal8Bit(pattern)});
        // md5sum prints 32 lowercase hex digits followed by a file name; only the digest is kept.
        return out.left(32).toStdString();
    }

    static std::string md5(const std::vector<char>& content)
    {
        // fromRawData wraps the vector's bytes without copying, which holds because the vector
        // outlives the hash call; toHex gives lowercase, as md5sum does.
        return QCryptographicHash::hash(
                   QByteArray::fromRawData(content.data(), static_cast<int>(content.size())),
                   QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    }

    // Every handed-over file equals unzip's listing and extraction; storedNames are the raw names in order.
    void expectSameAsUnzip(const QString& archive, const FirmwarePackage::FileList& files)
    {
        const std::vector<std::string> names = unzipNames(archive);
        // An ASSERT in a void helper returns only from this helper; the calling test goes on.
        ASSERT_EQ(files.size(), names.size());
        // The raw stored names keep their backslashes because unzip must be asked for the entry
        // exactly as stored; filtering on the slashed form keeps the indices aligned with names.
        std::vector<QByteArray> stored;
        for (const QByteArray& line :
             run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}).split('\n')) {
            QByteArray slashed = line;
            slashed.replace('\\', '/');
            if (!line.isEmpty() && !FirmwarePackage::isDirectoryName(slashed.toStdString())) {
                stored.push_back(line);
            }
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            // The reader cuts names at kMaxNameLength bytes; substr leaves a shorter name whole.
            EXPECT_EQ(files[i].first, names[i].substr(0, FirmwarePackage::kMaxNameLength)) << i;
            EXPECT_EQ(md5(files[i].second), unzipMd5(archive, stored[i])) << names[i];
        }
    }

    // Removed with the fixture, taking every generated archive with it.
    QTemporaryDir m_dir;
};

TEST_F(FirmwarePackageTest, GoodPackageHandsOverWhatUnzipExtracts)
{
    const QString archive = make("good");
    // Chunk sizes that split entries at odd places must not change a byte.
    for (std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(65536)}) {
        SCOPED_TRACE(chunk);
        // A fresh reader per chunk size, so no state carries over between sizes.
        FirmwarePackage package(chunk);
        ASSERT_EQ(package.read(archive), Status::Valid);
        EXPECT_EQ(package.version(), QStringLiteral("1.2.0"));
        const FirmwarePackage::FileList files = package.takeFiles();
        expectSameAsUnzip(archive, files);

        // Archive order, backslashes made slashes, folders left out, the empty entry kept, odd names kept as
        // data (nothing is made of them on disk).
        std::vector<std::string> names;
        for (const auto& file : files) {
            names.push_back(file.first);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"fw/main.bin", "updater_contents.xml", "fw/dsp/dsp.bin",
                                                   "empty.bin", "updater_contents_v2.xml",
                                                   "../outside/escape.bin", "/absolute.bin"}));
        // Index 3 is empty.bin in the list checked above.
        EXPECT_TRUE(files[3].second.empty());
        // The "../outside" entry must not have been written relative to the temporary directory.
        EXPECT_FALSE(QDir(m_dir.path() + QStringLiteral("/../outside")).exists());
        // takeFiles moves the contents out; a second call finds nothing.
        EXPECT_TRUE(package.takeFiles().empty());
    }
}

TEST_F(FirmwarePackageTest, AcceptedManifests)
{
    const struct
    {
        const char* kind;
        const char* version;
    } cases[] = {
        {"manifest_v2", "1.2.0"},
        {"manifest_in_updater_folder", "1.2.0"},
        // An element before the version is skipped whole, with the version nested in it.
        {"sibling_before_version", "1.2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        FirmwarePackage package;
        // The archive is generated inside the call, so a generator failure shows up here too.
        EXPECT_EQ(package.read(make(c.kind)), Status::Valid);
        EXPECT_EQ(package.version(), QString::fromLatin1(c.version));
    }
}

TEST_F(FirmwarePackageTest, RefusedPackagesAreInvalid)
{
    for (const char* kind : {"manifest_folder", "wrong_case", "root_lower", "root_longer", "nested_version",
                             "empty_value", "missing_value", "second_attribute", "no_manifest", "not_xml",
                             "empty_archive", "not_zip", "flipped", "short_declared"}) {
        SCOPED_TRACE(kind);
        FirmwarePackage package;
        // A refused package must also leave nothing to take.
        EXPECT_EQ(package.read(make(kind)), Status::Invalid);
        EXPECT_TRUE(package.takeFiles().empty());
    }
    FirmwarePackage package;
    // This path is never created, so the reader is given a file that does not exist.
    EXPECT_EQ(package.read(m_dir.filePath(QStringLiteral("missing.zip"))), Status::Invalid);
}

TEST_F(FirmwarePackageTest, LongNameIsCutTo512Bytes)
{
    const QString archive = make("long_name");
    FirmwarePackage package;
    ASSERT_EQ(package.read(archive), Status::Valid);
    const FirmwarePackage::FileList files = package.takeFiles();
    ASSERT_EQ(files.size(), 2u);
    // The second entry carries the long name; its cut length equals the cap exactly.
    EXPECT_EQ(files[1].first.size(), FirmwarePackage::kMaxNameLength);
    expectSameAsUnzip(archive, files);
}

TEST_F(FirmwarePackageTest, FileOfExactly64MiBIsReadOneByteMoreIsNot)
{
    const QString exact = make("size_cap");
    // The cap applies to the archive file's size on disk, and a file of exactly kMaxFileSize is
    // accepted.
    ASSERT_EQ(QFileInfo(exact).size(), FirmwarePackage::kMaxFileSize);
    FirmwarePackage package;
    ASSERT_EQ(package.read(exact), Status::Valid);
    expectSameAsUnzip(exact, package.takeFiles());

    const QString over = make("size_over");
    ASSERT_EQ(QFileInfo(over).size(), FirmwarePackage::kMaxFileSize + 1);
    // The same reader object is reused; one byte over the cap makes the read Invalid.
    EXPECT_EQ(package.read(over), Status::Invalid);
}

TEST_F(FirmwarePackageTest, ContentsAreCappedAt64MiBInTotal)
{
    FirmwarePackage package;
    ASSERT_EQ(package.read(make("expands_to_cap")), Status::Valid);
    std::size_t total = 0;
    for (const auto& file : package.takeFiles()) {
        total += file.second.size();
    }
    // The total is inclusive: contents adding up to exactly kMaxContentSize are still handed over.
    EXPECT_EQ(total, FirmwarePackage::kMaxContentSize);

    // Past the cap the manifest is still read, so the user is asked, but nothing can be handed over.
    for (const char* kind : {"expands_past_cap", "past_cap_manifest_last"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(package.read(make(kind)), Status::ExceedsLimit);
        EXPECT_EQ(package.version(), QStringLiteral("1.2.0"));
        EXPECT_TRUE(package.takeFiles().empty());
    }
}

} // namespace
