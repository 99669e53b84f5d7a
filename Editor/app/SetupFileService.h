// Reading and writing setup files and replacing the whole parameter memory, without any window: the main
// window asks the questions and shows the messages, this class does the work.
//
// A file that fails to open changes nothing: it is read and checked whole before the memory is touched,
// and a load that still fails puts the memory back and ends the device bracket without pushing anything
// to the processor. Saving goes to a temporary file beside the target, renamed over it only once every
// byte is written, so a failed save leaves the old file as it was.
#pragma once

#include <QString>
#include <functional>

class VeskMemAPI;

class SetupFileService
{
public:
    enum Status {
        Ok,
        CannotOpen, // missing, not a regular file, or unreadable
        CannotRead, // empty, larger than the bound, or a read error
        Invalid, // not a setup file, or one that does not load
        SaveFailed,
        StatusCount
    };

    // A setup file is read whole and may hold at most this many bytes.
    static constexpr qint64 kMaxFileSize = 33554432;

    explicit SetupFileService(VeskMemAPI* memAPI);

    // The message box text of a failed status; empty for Ok.
    static QString message(Status status);

    // Replaces the memory and the libraries with the file at path. On success the memory is clean and a
    // connected processor receives the new memory by a synchronisation.
    Status open(const QString& path);
    // Writes the memory and the libraries to path; on success the memory is clean. The target must be a
    // regular file or not exist yet.
    Status save(const QString& path);
    // Default memory, empty libraries, then build (the setup wizard's answers) when given; clean
    // afterwards, and a connected processor receives it by a synchronisation.
    void newSetup(const std::function<void()>& build = {});

private:
    Status readFile(const QString& path, QByteArray& bytes) const;

    VeskMemAPI* m_pMemAPI;
};
