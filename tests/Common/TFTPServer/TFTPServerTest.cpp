// The file table with its limits, opening and closing servers, and the server
// list.
#include "TFTPTestSupport.h"

#include "TFTPPacket.h"

namespace {

using Bytes = std::vector<unsigned char>;

class TFTPServerTable : public TFTPFixture
{
};

// The size limit is 100 bytes. The entries b (10), a (20) and B (0) hold 30.
TEST_F(TFTPServerTable, SetGetRemoveAndList)
{
    auto server = openServer(nullptr, 100);
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->setFile("b", Bytes(10, 1)));
    EXPECT_TRUE(server->setFile("a", Bytes(20, 2)));
    EXPECT_TRUE(server->setFile("B", {}));
    // The list is in byte order: 'B' (0x42) sorts before 'a' and 'b'.
    EXPECT_EQ(server->getFileList(), (std::list<std::string>{"B", "a", "b"}));
    bool found = false;
    EXPECT_EQ(server->getFile("a", &found), Bytes(20, 2));
    EXPECT_TRUE(found);
    // found tells an empty entry apart from a missing one, since both return no bytes.
    EXPECT_TRUE(server->getFile("B", &found).empty());
    EXPECT_TRUE(found) << "an empty entry exists";
    EXPECT_TRUE(server->getFile("c", &found).empty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(server->removeFile("a"));
    EXPECT_FALSE(server->removeFile("a"));
    // 20 bytes left the total: 10 + 90 fit exactly.
    EXPECT_TRUE(server->setFile("c", Bytes(90, 3)));
    // The table is at 10 + 90 = 100 of 100, so even one more byte is refused.
    EXPECT_FALSE(server->setFile("d", Bytes(1, 4)));
}

TEST_F(TFTPServerTable, RefusedReplacementLeavesTheNameAbsent)
{
    auto server = openServer(nullptr, 100);
    ASSERT_TRUE(server->setFile("x", Bytes(50, 1)));
    ASSERT_TRUE(server->setFile("y", Bytes(40, 1)));
    // x 50 + y 40 = 90. Replacing x with 61 would make 40 + 61 = 101 > 100, so it is refused and x
    // is also gone.
    EXPECT_FALSE(server->setFile("x", Bytes(61, 2)));
    bool found = true;
    server->getFile("x", &found);
    EXPECT_FALSE(found);
    // Its old 50 bytes were given back.
    EXPECT_TRUE(server->setFile("x", Bytes(60, 2)));
}

TEST_F(TFTPServerTable, LimitsOfZeroAndFileCount)
{
    // Limits of 0 mean none. 40 << 20 is 41,943,040 bytes, and 301 entries are all accepted.
    auto unlimited = openServer(nullptr, 0, 0);
    EXPECT_TRUE(unlimited->setFile("big", Bytes(40u << 20, 1)));
    for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(unlimited->setFile(std::to_string(i), Bytes(1, 1)));
    unlimited.reset();

    auto counted = openServer(nullptr, 0, 2);
    EXPECT_TRUE(counted->setFile("a", {}));
    EXPECT_TRUE(counted->setFile("b", {}));
    EXPECT_FALSE(counted->setFile("c", {}));
    EXPECT_TRUE(counted->setFile("b", Bytes(5, 1))) << "replacing does not add an entry";
}

TEST_F(TFTPServerTable, TakenPortIsNotEnabledAndTwoServersServeTheirOwnFiles)
{
    auto first = openServer(nullptr);
    const uint16_t firstPort = m_port;
    TFTPServer clash(nullptr, m_local, m_local, firstPort, 0);
    // clash stays alive as a disabled server until the end of the test.
    EXPECT_FALSE(clash.isEnable());

    auto second = openServer(nullptr);
    ASSERT_NE(m_port, firstPort);
    ASSERT_TRUE(first->setFile("n", Bytes{'1'}));
    ASSERT_TRUE(second->setFile("n", Bytes{'2'}));
    // The list holds 3: first, the disabled clash and second.
    EXPECT_EQ(TFTPServer::g_serverList.size(), 3u);

    for (auto [port, expected] : {std::make_pair(firstPort, '1'), std::make_pair(m_port, '2')}) {
        RawPeer peer(m_local);
        // Each port answers a read (opcode 1) of "n" with data block 1 holding that server's own
        // byte.
        peer.sendTo(port, tftpRequest(1, "n", "octet"));
        Datagram d;
        ASSERT_TRUE(peer.receive(&d));
        EXPECT_EQ(d.bytes, tftpData(1, std::string(1, expected)));
    }
    first.reset();
    second.reset();
    // Only clash is left, since first and second were destroyed.
    EXPECT_EQ(TFTPServer::g_serverList.size(), 1u);
}

TEST_F(TFTPServerTable, AddressThatCannotBeBoundIsNotEnabled)
{
    // TEST-NET-1 is never a local address.
    TFTPServer server(nullptr, tftpIpv4(192, 0, 2, 1), m_local, 50111, 0);
    EXPECT_FALSE(server.isEnable());
    EXPECT_TRUE(server.setFile("a", Bytes{1})) << "the table works without a socket";
}

// A transfer copies its file when it starts: replacing or removing the entry
// later does not change what the peer gets.
TEST_F(TFTPServerTable, ReadWorksOnItsOwnCopy)
{
    auto server = openServer(nullptr);
    const Bytes file = pattern(600);
    ASSERT_TRUE(server->setFile("f", file));
    RawPeer peer(m_local);
    peer.sendTo(m_port, tftpRequest(1, "f", "octet"));
    Datagram d;
    ASSERT_TRUE(peer.receive(&d));
    // The first 512-byte block has already gone out when the entry is replaced with 3 bytes.
    ASSERT_TRUE(server->setFile("f", Bytes(3, 0)));
    // The transfer replies from its own port, d.fromPort, so the ack goes there and not to m_port.
    peer.sendTo(d.fromPort, tftpAck(1));
    ASSERT_TRUE(peer.receive(&d));
    // Block 2 holds bytes 512..599 (88 bytes) of the original 600-byte pattern.
    EXPECT_EQ(d.bytes, tftpData(2, std::string(file.begin() + 512, file.end())));
    server->removeFile("f");
}

} // namespace
