// Which interfaces the device dialog offers, and the six MAC bytes handed to the device list.
#include <gtest/gtest.h>

#include "NetworkInterfaceFilter.h"

namespace {

using Entry = NetworkInterfaceRecord::Ipv4Entry;

// One row of the filter table; `what` is streamed into each failure message so a failing
// expectation names its row.
struct FilterCase
{
    const char* what;
    NetworkInterfaceRecord record;
    bool usable;
};

// Builds a record named "if"; `valid` defaults to true, so only the "invalid" row overrides it.
NetworkInterfaceRecord record(const char* hardware, bool loopback, QList<Entry> ipv4, bool valid = true)
{
    NetworkInterfaceRecord r;
    r.name = QStringLiteral("if");
    r.hardwareAddress = QString::fromLatin1(hardware);
    r.valid = valid;
    r.loopback = loopback;
    r.ipv4 = ipv4;
    return r;
}

const Entry kA{QStringLiteral("10.0.0.1"), QStringLiteral("255.255.255.0")};
const Entry kB{QStringLiteral("10.0.1.1"), QStringLiteral("255.255.255.0")};

TEST(NetworkInterfaceFilter, Table)
{
    const FilterCase cases[] = {
        {"ethernet, one IPv4", record("02:00:00:00:00:01", false, {kA}), true},
        {"two IPv4", record("02:00:00:00:00:01", false, {kA, kB}), true},
        {"loopback",
         record("00:00:00:00:00:00", true, {{QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0")}}),
         false},
        {"loopback with an address", record("02:00:00:00:00:01", true, {kA}), false},
        {"null address", record("00:00:00:00:00:00", false, {kA}), false},
        {"empty address", record("", false, {kA}), false},
        {"four-byte tunnel", record("0A:00:00:01", false, {kA}), false},
        {"twenty-byte InfiniBand",
         record("80:00:02:08:FE:80:00:00:00:00:00:00:00:02:C9:03:00:0A:BC:DE", false, {kA}), false},
        {"seven parts", record("02:00:00:00:00:01:02", false, {kA}), false},
        {"no IPv4", record("02:00:00:00:00:01", false, {}), false},
        {"invalid", record("02:00:00:00:00:01", false, {kA}, false), false},
    };
    // Records are appended in table order, so the indices returned by `usable()` are row
    // positions: only rows 0 and 1 pass `isUsable`, giving {0, 1}.
    QList<NetworkInterfaceRecord> records;
    for (const FilterCase& c : cases) {
        EXPECT_EQ(c.usable, NetworkInterfaceFilter::isUsable(c.record)) << c.what;
        records.append(c.record);
    }
    EXPECT_EQ((QList<int>{0, 1}), NetworkInterfaceFilter::usable(records));
}

TEST(NetworkInterfaceFilter, HardwareAddressBytes)
{
    // Every byte starts at 9, so a byte the parser failed to write would show up in the comparison
    // below.
    unsigned char mac[6] = {9, 9, 9, 9, 9, 9};
    // Mixed-case input ("2b", "3C") is expected to give the same bytes as upper case, e.g. "2b"
    // becomes 0x2B.
    ASSERT_TRUE(NetworkInterfaceFilter::parseHardwareAddress(QStringLiteral("00:1A:2b:3C:4D:FF"), mac));
    const unsigned char expected[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFF};
    EXPECT_EQ(0, memcmp(expected, mac, 6));

    // An unreadable part (empty, not hexadecimal) gives 0; its neighbours are still read.
    ASSERT_TRUE(NetworkInterfaceFilter::parseHardwareAddress(QStringLiteral("::zz:1:2:3"), mac));
    // "::zz:1:2:3" still splits into six parts ("", "", "zz", "1", "2", "3"), so the call
    // succeeds.
    const unsigned char partial[6] = {0, 0, 0, 1, 2, 3};
    EXPECT_EQ(0, memcmp(partial, mac, 6));

    // Any other number of parts leaves the bytes untouched: nothing is read beyond the parts present.
    unsigned char untouched[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(NetworkInterfaceFilter::parseHardwareAddress(QStringLiteral("0A:00:00:01"), untouched));
    EXPECT_FALSE(NetworkInterfaceFilter::parseHardwareAddress(QString(), untouched));
    // All six bytes are checked after both refused calls, the four-part string and the empty one.
    for (unsigned char b : untouched) {
        EXPECT_EQ(7, b);
    }
}

} // namespace
