// Reads one firmware package as the Update button does, takes the hand-over list, and prints the result
// with the process's peak resident set size. Usage: firmware_package_read <package.zip>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "FirmwarePackage.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <package.zip>\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    FirmwarePackage package;
    const FirmwarePackage::Status status = package.read(QString::fromLocal8Bit(argv[1]));
    const FirmwarePackage::FileList files = package.takeFiles();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::size_t total = 0;
    for (const auto& file : files) {
        total += file.second.size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("status %d, %zu files, %zu bytes, %.1f ms, peak RSS %.1f MiB\n", static_cast<int>(status),
                files.size(), total, ms, usage.ru_maxrss / 1024.0);
    return status == FirmwarePackage::Status::Invalid ? 1 : 0;
}
