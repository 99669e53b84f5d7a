#include "SetupFileService.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

#include "VeskMemAPI.h"
#include "VeskSerialize.h"
#include "VeskStream.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

static_assert(SetupFileService::kMaxFileSize == static_cast<qint64>(VeskSerialize::MAX_FILE_SIZE),
              "the reader's bound is the format's");

SetupFileService::SetupFileService(VeskMemAPI* memAPI)
    : m_pMemAPI(memAPI)
{
}

QString SetupFileService::message(Status status)
{
    static const char* const kTexts[] = {
        "",
        QT_TRANSLATE_NOOP("SetupFileService", "File cannot be opened."),
        QT_TRANSLATE_NOOP("SetupFileService", "File cannot be read."),
        QT_TRANSLATE_NOOP("SetupFileService", "Invalid file."),
        QT_TRANSLATE_NOOP("SetupFileService", "Failed to save file."),
    };
    static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == StatusCount, "one text per status");
    if (status <= Ok || status >= StatusCount) {
        return QString();
    }
    return QCoreApplication::translate("SetupFileService", kTexts[status]);
}

// Only a regular file is opened: a FIFO or device would block the open or never end. On Unix the file is
// opened without blocking and tested on the open descriptor, so a name swapped after a test cannot slip by.
SetupFileService::Status SetupFileService::readFile(const QString& path, QByteArray& bytes) const
{
    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return CannotOpen;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return CannotOpen;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return CannotOpen;
    }
#else
    if (!QFileInfo(path).isFile()) {
        return CannotOpen;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return CannotOpen;
    }
#endif
    if (file.size() > kMaxFileSize) {
        return CannotRead;
    }
    // One byte more than allowed tells a file that grew since its size was taken.
    bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.isEmpty() || bytes.size() > kMaxFileSize) {
        bytes.clear();
        return CannotRead;
    }
    return Ok;
}

SetupFileService::Status SetupFileService::open(const QString& path)
{
    QByteArray bytes;
    const Status read = readFile(path, bytes);
    if (read != Ok) {
        return read;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned int>(bytes.size());
    VeskStream stream;
    VeskSerialize serialize(m_pMemAPI);
    // Checked whole first: a file that cannot load never opens the device bracket.
    if (!stream.setData(data, size) || !serialize.check(stream) || !stream.setData(data, size)) {
        return Invalid;
    }
    m_pMemAPI->updateDeviceTerminate();
    if (!serialize.load(stream)) {
        // The load put the memory back; the processor still holds it, so nothing is pushed.
        m_pMemAPI->updateDeviceCancel();
        return Invalid;
    }
    m_pMemAPI->clearDirty();
    m_pMemAPI->updateDeviceAll();
    return Ok;
}

SetupFileService::Status SetupFileService::save(const QString& path)
{
    // The temporary file is renamed over the target: over a device, FIFO or directory that would replace
    // the node itself, so only a regular file (or a new name) is a target.
    const QFileInfo target(path);
    if (path.isEmpty() || (target.exists() && !target.isFile())) {
        return SaveFailed;
    }
    VeskStream stream;
    VeskSerialize serialize(m_pMemAPI);
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 0;
    if (!serialize.save(stream) || !stream.getData(data, size)) {
        return SaveFailed;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return SaveFailed;
    }
    if (file.write(reinterpret_cast<const char*>(data.get()), size) != static_cast<qint64>(size)) {
        file.cancelWriting(); // the temporary file goes with the object; the target stays as it was
        return SaveFailed;
    }
    if (!file.commit()) {
        return SaveFailed;
    }
    m_pMemAPI->clearDirty();
    return Ok;
}

void SetupFileService::newSetup(const std::function<void()>& build)
{
    m_pMemAPI->updateDeviceTerminate();
    m_pMemAPI->init();
    if (build) {
        build();
    }
    m_pMemAPI->clearDirty();
    m_pMemAPI->updateDeviceAll();
}
