// Raw TFTP packets against a live server on the loopback: every refusal and
// transfer error with the packet the peer gets and the observer's report, and
// the lockstep details of the read and write transfers.
#include "TFTPTestSupport.h"

#include "TFTPErrorConnector.h"
#include "TFTPTestHooks.h"
#include "oswrap.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <thread>

namespace {

// Encodes v as two bytes, high byte first, as TFTP opcodes and block numbers are sent; u16(5) is
// "\0\5".
std::string u16(uint16_t v)
{
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

// One malformed or refused packet, with the error code and text the peer must get back.
struct ErrorCase
{
    const char* what;
    std::string packet;
    int code;
    const char* text;
};

class TFTPRawPacket : public TFTPFixture
{
protected:
    void SetUp() override
    {
        TFTPFixture::SetUp();
        // The second argument limits file size; later tests pass 1000 and 4096 to provoke
        // refusals, while 100000 leaves room for every transfer here.
        m_server = openServer(&m_observer, 100000);
        ASSERT_TRUE(m_server);
        // 1500 bytes make three DATA blocks of 512, 512 and 476 bytes, so a read always has a
        // middle block to repeat.
        m_file = pattern(1500);
        ASSERT_TRUE(m_server->setFile("f", m_file));
    }
    void TearDown() override
    {
        m_server.reset();
        TFTPFixture::TearDown();
    }

    // Expects an ERROR packet with code and text from a port other than the
    // server's, and the observer's matching report.
    void expectError(RawPeer& peer, int code, const std::string& text, size_t eventsBefore,
                     uint16_t fromPort = 0)
    {
        Datagram d;
        ASSERT_TRUE(peer.receive(&d));
        EXPECT_EQ(tftpOpcode(d.bytes), 5);
        // In an ERROR packet the field after the opcode holds the error code, so tftpBlock reads
        // it.
        EXPECT_EQ(tftpBlock(d.bytes), code);
        EXPECT_EQ(tftpErrorText(d.bytes), text);
        // Errors come from a transfer port of their own, never from the listening port.
        EXPECT_NE(d.fromPort, m_port);
        if (fromPort != 0) {
            EXPECT_EQ(d.fromPort, fromPort);
        }
        // Waits for exactly one report after eventsBefore and checks the last one, so a report
        // from an earlier case in a table cannot satisfy a later case.
        ASSERT_TRUE(m_observer.waitForEvents(eventsBefore + 1));
        const TFTPEvent e = m_observer.events().back();
        EXPECT_EQ(e.kind, TFTPEvent::Error);
        EXPECT_EQ(e.code, code);
        EXPECT_EQ(e.text, text);
        // Only the first four bytes of the address are compared, as for an IPv4 address.
        EXPECT_EQ(std::memcmp(e.peer.addr, m_local.addr, 4), 0);
    }

    // Starts a read of "f": answers the connector's port.
    uint16_t startRead(RawPeer& peer)
    {
        // Opcode 1 is a read request. The first DATA packet (opcode 3, block 1) comes from the new
        // transfer port, and every later packet of the read must go to that port.
        peer.sendTo(m_port, tftpRequest(1, "f", "octet"));
        Datagram d;
        EXPECT_TRUE(peer.receive(&d));
        EXPECT_EQ(tftpOpcode(d.bytes), 3);
        EXPECT_EQ(tftpBlock(d.bytes), 1);
        EXPECT_NE(d.fromPort, m_port);
        return d.fromPort;
    }

    uint16_t startWrite(RawPeer& peer, const std::string& name)
    {
        peer.sendTo(m_port, tftpRequest(2, name, "octet"));
        Datagram d;
        // A write request is accepted with ACK 0 sent from the transfer port.
        EXPECT_TRUE(peer.receive(&d));
        EXPECT_EQ(d.bytes, tftpAck(0));
        return d.fromPort;
    }

    RecordingObserver m_observer;
    std::unique_ptr<TFTPServer> m_server;
    std::vector<unsigned char> m_file;
};

TEST_F(TFTPRawPacket, RefusedRequestsOnTheServerPort)
{
    const ErrorCase cases[] = {
        {"one byte", std::string(1, '\1'), 4, ""},
        {"DATA to the server port", tftpData(1, "x"), 4, ""},
        {"ACK to the server port", tftpAck(1), 4, ""},
        {"ERROR to the server port", u16(5) + u16(0) + std::string(1, '\0'), 4, ""},
        {"unknown opcode", u16(9) + "f" + std::string(1, '\0'), 4, ""},
        {"empty file name", tftpRequest(1, "", "octet"), 1, ""},
        {"mode in capitals", tftpRequest(1, "f", "OCTET"), 4, ""},
        {"unknown mode", tftpRequest(2, "f", "binary"), 4, ""},
        {"name without zero byte", u16(1) + "f", 4, ""},
        {"missing file", tftpRequest(1, "nothing", "octet"), 1, ""},
    };
    // Each case uses a new peer, so every packet comes from a fresh port and cannot be taken as
    // part of an earlier transfer.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(m_local);
        const size_t before = m_observer.events().size();
        peer.sendTo(m_port, c.packet);
        expectError(peer, c.code, c.text, before);
    }
    // No refused request may alter the stored file.
    EXPECT_EQ(m_server->getFile("f"), m_file);
}

// tftp-hpa acknowledges an ERROR; that ACK must not turn the refused read of
// a missing file into a completed one while the refusal is being reported.
TEST_F(TFTPRawPacket, AckAfterTheErrorOfAMissingFileChangesNothing)
{
    RawPeer peer(m_local);
    // Written by the reporting task, read after the report has been recorded.
    std::atomic<bool> acked{false};
    Datagram refusal;
    m_observer.setOnEvent([&](const TFTPEvent& e) {
        // Only an Error report triggers the ACK. The refusal is read inside the callback, so it
        // must already have been sent when the report begins; the 1000 ms timeout bounds the wait.
        if (e.kind != TFTPEvent::Error || !peer.receive(&refusal, 1000))
            return;
        // The ACK goes to the port the refusal came from, where a peer that acknowledges an ERROR
        // would send it.
        peer.sendTo(refusal.fromPort, tftpAck(1));
        acked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the report lasts while the ACK lands
    });
    peer.sendTo(m_port, tftpRequest(1, "missing", "octet"));
    // Returns once the single report is recorded, after the callback and its sleep have ended.
    ASSERT_TRUE(m_observer.waitForEvents(1));
    // The ERROR went out before the report ended, and the ACK was answered to its port.
    ASSERT_TRUE(acked.load());
    EXPECT_EQ(tftpOpcode(refusal.bytes), 5);
    EXPECT_EQ(tftpBlock(refusal.bytes), 1);
    EXPECT_NE(refusal.fromPort, m_port);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // time for a second event, never to come
    // Deleting the server ends its tasks, so any late report would already be in events.
    m_server.reset();
    const std::vector<TFTPEvent> events = m_observer.events();
    // Exactly one event is expected, the refusal with code 1; a read mistaken for finished would
    // add a SendFile.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, TFTPEvent::Error);
    EXPECT_EQ(events[0].code, 1);
}

TEST_F(TFTPRawPacket, AcceptedModesAndOptionsCarryBytesUnchanged)
{
    // All three modes deliver the stored bytes unchanged, with no netascii line conversion.
    for (const char* mode : {"netascii", "octet", "mail"}) {
        SCOPED_TRACE(mode);
        RawPeer peer(m_local);
        // Option fields after the mode (RFC 2347) are ignored: no OACK.
        peer.sendTo(m_port, tftpRequest(1, "f", mode) + "blksize" + std::string(1, '\0') + "1428" +
                                std::string(1, '\0'));
        std::string got;
        // Lockstep read: each DATA packet must carry the next block number and is acknowledged to
        // its sender's port. A packet shorter than 516 bytes (4 header + 512 data) is the last
        // one, here block 3 with 480 bytes.
        for (uint16_t block = 1;; ++block) {
            Datagram d;
            ASSERT_TRUE(peer.receive(&d));
            ASSERT_EQ(tftpOpcode(d.bytes), 3);
            ASSERT_EQ(tftpBlock(d.bytes), block);
            got += d.bytes.substr(4);
            peer.sendTo(d.fromPort, tftpAck(block));
            if (d.bytes.size() < 516)
                break;
        }
        EXPECT_EQ(got, std::string(m_file.begin(), m_file.end()));
    }
    // One SendFile report per mode, three in all, and nothing else.
    ASSERT_TRUE(m_observer.waitForEvents(3));
    for (const TFTPEvent& e : m_observer.events())
        EXPECT_EQ(e.kind, TFTPEvent::SendFile);
}

TEST_F(TFTPRawPacket, ReadTransferErrors)
{
    const ErrorCase cases[] = {
        {"one byte", std::string(1, '\0'), 4, "Length(Operation)"},
        {"DATA instead of ACK", tftpData(1, ""), 4, "NotAcknowledge"},
        {"ACK without block number", u16(4) + std::string(1, '\0'), 4, "Length(Block)"},
        {"ACK of block 0", tftpAck(0), 5, "BlockNumber"},
        {"ACK of a block not sent yet", tftpAck(2), 5, "BlockNumber"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(m_local);
        // Each case starts its own read, so the bad packet arrives while block 1 waits for its
        // ACK; ACK 0 and ACK 2 are both refused as wrong block numbers.
        const uint16_t transfer = startRead(peer);
        const size_t before = m_observer.events().size();
        peer.sendTo(transfer, c.packet);
        expectError(peer, c.code, c.text, before, transfer);
    }
}

TEST_F(TFTPRawPacket, WriteTransferErrors)
{
    const ErrorCase cases[] = {
        {"one byte", std::string(1, '\3'), 4, "Length(Operation)"},
        {"ACK instead of DATA", tftpAck(1), 4, "Data"},
        {"DATA without block number", u16(3) + std::string(1, '\0'), 4, "Length(Block)"},
        {"DATA block 0", tftpData(0, ""), 5, "BlockNumber"},
        {"DATA block 2 first", tftpData(2, ""), 5, "BlockNumber"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(m_local);
        const uint16_t transfer = startWrite(peer, "w");
        const size_t before = m_observer.events().size();
        peer.sendTo(transfer, c.packet);
        expectError(peer, c.code, c.text, before, transfer);
    }
    // found starts true, so the check fails unless getFile clears it; a broken-off write leaves no
    // file "w".
    bool found = true;
    m_server->getFile("w", &found);
    EXPECT_FALSE(found);
}

TEST_F(TFTPRawPacket, UploadOverTheSizeLimitIsRefusedAndDropsTheOldEntry)
{
    m_server.reset();
    // With a 1000-byte limit, block 1 brings 512 bytes and is acknowledged, while block 2 would
    // make 1012 bytes and is refused with code 3.
    m_server = openServer(&m_observer, 1000);
    ASSERT_TRUE(m_server->setFile("w", pattern(10)));
    RawPeer peer(m_local);
    const uint16_t transfer = startWrite(peer, "w");
    peer.sendTo(transfer, tftpData(1, std::string(512, 'a')));
    Datagram d;
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(d.bytes, tftpAck(1));
    peer.sendTo(transfer, tftpData(2, std::string(500, 'b')));
    // eventsBefore is 0 because this new server has reported nothing yet.
    expectError(peer, 3, "", 0, transfer);
    bool found = true;
    m_server->getFile("w", &found);
    // The old 10-byte "w" is removed too, not kept in place of the refused upload.
    EXPECT_FALSE(found);
}

// Every block of an upload over the limit is still acknowledged and the refusal comes after the last one,
// but nothing past the limit is held meanwhile.
TEST_F(TFTPRawPacket, UploadOverTheSizeLimitIsNotStored)
{
    m_server.reset();
    m_server = openServer(&m_observer, 4096);
    // Resets the high-water mark of upload buffering, so the check below covers only this
    // transfer.
    tftp_testResetPeakUploadBuffer();
    RawPeer peer(m_local);
    const uint16_t transfer = startWrite(peer, "big");
    Datagram d;
    // 64 blocks of 512 bytes make 32768 bytes, eight times the limit, and each block is still
    // acknowledged with its own number.
    for (uint16_t block = 1; block <= 64; ++block) {
        peer.sendTo(transfer, tftpData(block, std::string(512, static_cast<char>('a' + block % 26))));
        ASSERT_TRUE(peer.receive(&d));
        ASSERT_EQ(d.bytes, tftpAck(block));
    }
    // "end" is shorter than 512 bytes, so block 65 ends the upload, and only then does the refusal
    // come.
    peer.sendTo(transfer, tftpData(65, "end"));
    expectError(peer, 3, "", 0, transfer);
    // Upload buffering never grew past the 4096-byte limit.
    EXPECT_LE(tftp_testPeakUploadBuffer(), 4096u);
    bool found = true;
    m_server->getFile("big", &found);
    EXPECT_FALSE(found);
}

// With a single task id left, a read that has just finished frees it at once: the next request, sent right
// after the last acknowledgement, is served on its first receipt.
TEST_F(TFTPRawPacket, NextRequestAfterAFinishedTransferIsServedAtOnce)
{
    ASSERT_TRUE(m_server->setFile("small", pattern(100)));
    T_OSW_TASK_DEF def = {};
    // Filler tasks only occupy task ids: each loops until its wait call returns OSW_E_TERMINATE
    // and then exits.
    def.task = [](intptr_t) {
        uint32_t bits = 0;
        while (oswrap_VtwaiTfl(&bits, 0, OSW_TMO_FEVR) != OSW_E_TERMINATE) { }
        oswrap_ExtTsk();
        return 0;
    };
    def.name = "filler";
    std::vector<uint16_t> fillers;
    uint16_t id = 0;
    // Creates fillers until creation fails, taking every free task id.
    while (oswrap_AcreTsk(&id, &def) == OSW_E_OK) {
        fillers.push_back(id);
    }
    ASSERT_FALSE(fillers.empty());
    oswrap_DelTsk(fillers.back()); // exactly one left for the transfers
    fillers.pop_back();
    // Each request from a port of its own, as a new transfer identifier.
    std::vector<std::unique_ptr<RawPeer>> peers;
    // Five reads in a row share the single free id, so each can start only if the previous one has
    // released it.
    for (int round = 0; round < 5; ++round) {
        peers.push_back(std::make_unique<RawPeer>(m_local));
        RawPeer& peer = *peers.back();
        // "small" holds 100 bytes: one DATA packet of 104 bytes, so block 1 is also the last.
        peer.sendTo(m_port, tftpRequest(1, "small", "octet"));
        Datagram d;
        // The request is sent only once, and its answer must arrive within 900 ms.
        ASSERT_TRUE(peer.receive(&d, 900)) << "request " << round << " not served on first receipt";
        ASSERT_EQ(tftpOpcode(d.bytes), 3);
        peer.sendTo(d.fromPort, tftpAck(1)); // the last block: the transfer ends here
    }
    // Frees the task ids again so later tests can create tasks.
    for (uint16_t filler : fillers) {
        oswrap_DelTsk(filler);
    }
}

TEST_F(TFTPRawPacket, UploadBeyondTheFileCountIsRefused)
{
    m_server.reset();
    // The third argument 1 allows one file, and "a" already fills it. The upload of "b" is
    // accepted with ACK 0, then refused with code 3 when its first and only block arrives.
    m_server = openServer(&m_observer, 0, 1);
    ASSERT_TRUE(m_server->setFile("a", pattern(10)));
    RawPeer peer(m_local);
    const uint16_t transfer = startWrite(peer, "b");
    peer.sendTo(transfer, tftpData(1, "small"));
    expectError(peer, 3, "", 0, transfer);
    // The table still holds only "a".
    EXPECT_EQ(m_server->getFileList(), std::list<std::string>{"a"});
}

TEST_F(TFTPRawPacket, ErrorConnectorAnswersAnyDatagramWithIllegalOperation)
{
    // The error connector lives only while it sends its packet, so its
    // datagram handling is driven directly.
    TFTPErrorConnector connector(m_server.get(), m_local, m_local, 4242, TFTPServer::FileNotFound, "");
    // Although built with FileNotFound, the connector answers any incoming datagram by reporting
    // code 4 with text "ErrorConnector", and then closes.
    connector.receive("x", 1);
    ASSERT_TRUE(m_observer.waitForEvents(1));
    EXPECT_EQ(m_observer.events()[0].code, 4);
    EXPECT_EQ(m_observer.events()[0].text, "ErrorConnector");
    EXPECT_FALSE(connector.isOpen());
}

// Another host may neither read nor replace a file, and its refusal does not
// reach the observer (it would abort the owner's transfer).
TEST_F(TFTPRawPacket, OtherHostGetsAccessViolation)
{
    RawPeer stranger(tftpIpv4(127, 0, 0, 2));
    for (const std::string& request :
         {tftpRequest(1, "f", "octet"), tftpRequest(2, "f", "octet"), tftpAck(1)}) {
        stranger.sendTo(m_port, request);
        Datagram d;
        ASSERT_TRUE(stranger.receive(&d));
        EXPECT_EQ(tftpOpcode(d.bytes), 5);
        // Code 2 comes back for the read, the write and the stray ACK alike.
        EXPECT_EQ(tftpBlock(d.bytes), 2);
        Datagram more;
        // No DATA or ACK follows the refusal within 100 ms.
        EXPECT_FALSE(stranger.receive(&more, 100)) << "no transfer starts";
    }
    EXPECT_EQ(m_server->getFile("f"), m_file);
    // The stranger's refusals are not reported to the observer.
    EXPECT_TRUE(m_observer.events().empty());
}

TEST_F(TFTPRawPacket, EmptyAndFullBlockFiles)
{
    ASSERT_TRUE(m_server->setFile("empty", {}));
    ASSERT_TRUE(m_server->setFile("512", pattern(512)));
    RawPeer peer(m_local);
    peer.sendTo(m_port, tftpRequest(1, "empty", "octet"));
    Datagram d;
    ASSERT_TRUE(peer.receive(&d));
    // An empty file is sent as one DATA block 1 with no payload, and its ACK ends the read.
    EXPECT_EQ(d.bytes, tftpData(1, ""));
    peer.sendTo(d.fromPort, tftpAck(1));
    ASSERT_TRUE(m_observer.waitForEvents(1));
    EXPECT_EQ(m_observer.events()[0].kind, TFTPEvent::SendFile);
    EXPECT_EQ(m_observer.events()[0].name, "empty");

    RawPeer second(m_local);
    second.sendTo(m_port, tftpRequest(1, "512", "octet"));
    ASSERT_TRUE(second.receive(&d));
    EXPECT_EQ(tftpBlock(d.bytes), 1);
    // A 512-byte file fills block 1 (516 bytes with header). A full block does not end a transfer,
    // so an empty block 2 follows.
    EXPECT_EQ(d.bytes.size(), 516u);
    second.sendTo(d.fromPort, tftpAck(1));
    ASSERT_TRUE(second.receive(&d));
    EXPECT_EQ(d.bytes, tftpData(2, ""));
    second.sendTo(d.fromPort, tftpAck(2));
    ASSERT_TRUE(m_observer.waitForEvents(2));
    EXPECT_EQ(m_observer.events()[1].kind, TFTPEvent::SendFile);
}

TEST_F(TFTPRawPacket, RepeatedAckResendsAndStrangePortsAreIgnored)
{
    RawPeer peer(m_local);
    RawPeer otherPort(m_local);
    const uint16_t transfer = startRead(peer);
    // Same host, another port: not this transfer's identifier.
    otherPort.sendTo(transfer, tftpAck(1));
    Datagram d;
    EXPECT_FALSE(otherPort.receive(&d, 100));
    peer.sendTo(transfer, tftpAck(1));
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(tftpBlock(d.bytes), 2);
    // A repeated ACK 1 makes the server send block 2 again, holding bytes 512 to 1023 of the file.
    peer.sendTo(transfer, tftpAck(1));
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(tftpBlock(d.bytes), 2) << "a repeated ACK sends the current block again";
    EXPECT_EQ(d.bytes.substr(4), std::string(m_file.begin() + 512, m_file.begin() + 1024));
    peer.sendTo(transfer, tftpAck(2));
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(tftpBlock(d.bytes), 3);
    // The last block carries the remaining 1500 - 1024 = 476 bytes.
    EXPECT_EQ(d.bytes.size(), 4u + 1500 - 1024);
    peer.sendTo(transfer, tftpAck(3));
    ASSERT_TRUE(m_observer.waitForEvents(1));
    EXPECT_EQ(m_observer.events()[0].kind, TFTPEvent::SendFile);
}

TEST_F(TFTPRawPacket, RepeatedRequestCreatesNoSecondTransfer)
{
    RawPeer peer(m_local);
    // Both requests come from one port, so the second is treated as part of the first transfer.
    peer.sendTo(m_port, tftpRequest(1, "f", "octet"));
    peer.sendTo(m_port, tftpRequest(1, "f", "octet"));
    Datagram d;
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(tftpBlock(d.bytes), 1);
    // No second DATA block 1 arrives within 150 ms.
    EXPECT_FALSE(peer.receive(&d, 150));
}

TEST_F(TFTPRawPacket, WriteOfTwoFullBlocksReportsBeforeTheFinalAck)
{
    RawPeer peer(m_local);
    // Starts true, so the final check fails if the ReceiveFile callback never runs.
    bool ackAlreadySent = true;
    m_observer.setOnEvent([&](const TFTPEvent& e) {
        if (e.kind != TFTPEvent::ReceiveFile)
            return;
        char byte;
        // Peeks without blocking: recv returns a non-negative count only if the final ACK is
        // already queued on the peer's socket.
        ackAlreadySent = recv(peer.fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
    });
    const uint16_t transfer = startWrite(peer, "w");
    // 1024 bytes are two full blocks, so an empty DATA block 3 is needed to end the upload.
    const std::vector<unsigned char> bytes = pattern(1024, 7);
    const std::string first(bytes.begin(), bytes.begin() + 512);
    const std::string second(bytes.begin() + 512, bytes.end());
    Datagram d;
    peer.sendTo(transfer, tftpData(1, first));
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(d.bytes, tftpAck(1));
    // A repeated block is written again at the same place and acknowledged again.
    peer.sendTo(transfer, tftpData(1, first));
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(d.bytes, tftpAck(1));
    peer.sendTo(transfer, tftpData(2, second));
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(d.bytes, tftpAck(2));
    peer.sendTo(transfer, tftpData(3, ""));
    ASSERT_TRUE(m_observer.waitForEvents(1));
    ASSERT_TRUE(peer.receive(&d));
    EXPECT_EQ(d.bytes, tftpAck(3));
    // The ReceiveFile report ran before ACK 3 was sent.
    EXPECT_FALSE(ackAlreadySent);
    EXPECT_EQ(m_observer.events()[0].kind, TFTPEvent::ReceiveFile);
    EXPECT_EQ(m_observer.events()[0].name, "w");
    EXPECT_EQ(m_server->getFile("w"), bytes);
}

TEST_F(TFTPRawPacket, DeletingTheServerCutsTransfersOffSilently)
{
    RawPeer reader(m_local);
    RawPeer writer(m_local);
    startRead(reader);
    const uint16_t transfer = startWrite(writer, "w");
    writer.sendTo(transfer, tftpData(1, std::string(512, 'x')));
    Datagram d;
    ASSERT_TRUE(writer.receive(&d));
    // The server is deleted while the read waits for ACK 1 and the write waits for block 2;
    // neither transfer produces a report.
    m_server.reset();
    EXPECT_TRUE(m_observer.events().empty());
}

} // namespace
