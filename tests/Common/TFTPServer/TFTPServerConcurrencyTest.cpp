// Parallel transfers, table changes while files are read, servers created and
// deleted at once, and deletion in the middle of running transfers.
#include "TFTPTestSupport.h"

#include <atomic>
#include <thread>

namespace {

using Bytes = std::vector<unsigned char>;

// Lockstep read by a raw peer; false when the transfer broke off.
bool fetch(const netc_addr& local, uint16_t port, const std::string& name, std::string* out,
           const std::atomic<bool>* stop = nullptr, int waitMs = 3000)
{
    RawPeer peer(local);
    peer.sendTo(port, tftpRequest(1, name, "octet"));
    out->clear();
    for (uint16_t block = 1;; ++block) {
        Datagram d;
        if (!peer.receive(&d, waitMs) || tftpOpcode(d.bytes) != 3 || tftpBlock(d.bytes) != block)
            return false;
        *out += d.bytes.substr(4);
        // With stop set, the read ends after the current block without acknowledging it, leaving
        // the server's transfer unanswered.
        if (stop != nullptr && stop->load())
            return true;
        peer.sendTo(d.fromPort, tftpAck(block));
        // 40000 bytes take 79 blocks: 78 full ones and a last one of 64 bytes, which ends the
        // loop.
        if (d.bytes.size() < 516)
            return true;
    }
}

// Lockstep write by a raw peer; returns false on any missing or wrong ACK.
bool upload(const netc_addr& local, uint16_t port, const std::string& name, const std::string& bytes)
{
    RawPeer peer(local);
    peer.sendTo(port, tftpRequest(2, name, "octet"));
    Datagram d;
    if (!peer.receive(&d, 3000) || d.bytes != tftpAck(0))
        return false;
    const uint16_t transfer = d.fromPort;
    for (uint16_t block = 1;; ++block) {
        // Byte offset of the block, e.g. 1024 for block 3. Past the end an empty chunk is sent, so
        // a size that is a multiple of 512 still ends with a short block. 3001 bytes go out as
        // five full blocks and a sixth of 441 bytes.
        const size_t offset = static_cast<size_t>(block - 1) * 512;
        const std::string chunk = offset < bytes.size() ? bytes.substr(offset, 512) : std::string();
        peer.sendTo(transfer, tftpData(block, chunk));
        if (!peer.receive(&d, 3000) || d.bytes != tftpAck(block))
            return false;
        if (chunk.size() < 512)
            return true;
    }
}

class TFTPServerConcurrency : public TFTPFixture
{
};

TEST_F(TFTPServerConcurrency, ParallelReadsWritesAndTableChanges)
{
    RecordingObserver observer;
    auto server = openServer(&observer);
    ASSERT_TRUE(server);
    const Bytes file = pattern(40000);
    ASSERT_TRUE(server->setFile("f", file));
    std::atomic<bool> done{false};
    // Adds, lists and removes another file throughout the run, so reads and writes meet table
    // changes.
    std::thread churn([&] {
        for (int i = 0; !done.load(); ++i) {
            server->setFile("churn", Bytes(static_cast<size_t>(i % 700), 1));
            server->getFileList();
            server->removeFile("churn");
        }
    });
    std::vector<std::thread> peers;
    std::atomic<int> good{0};
    // Even i read "f"; odd i upload "up1", "up3" and "up5" with 3001, 3003 and 3005 bytes.
    for (int i = 0; i < 6; ++i) {
        peers.emplace_back([&, i] {
            if (i % 2 == 0) {
                std::string got;
                if (fetch(m_local, m_port, "f", &got) && got == std::string(file.begin(), file.end()))
                    ++good;
            } else {
                const Bytes mine = pattern(3000 + static_cast<size_t>(i), static_cast<unsigned>(i));
                if (upload(m_local, m_port, "up" + std::to_string(i), std::string(mine.begin(), mine.end())))
                    ++good;
            }
        });
    }
    for (std::thread& t : peers)
        t.join();
    // Churn stops only after every peer has finished.
    done.store(true);
    churn.join();
    EXPECT_EQ(good.load(), 6);
    // Six transfers succeeded, so six reports are awaited.
    ASSERT_TRUE(observer.waitForEvents(6));
    for (int i = 1; i < 6; i += 2)
        EXPECT_EQ(server->getFile("up" + std::to_string(i)),
                  pattern(3000 + static_cast<size_t>(i), static_cast<unsigned>(i)));
}

TEST_F(TFTPServerConcurrency, DeletionDuringTransfersCallsNoObserver)
{
    for (int round = 0; round < 5; ++round) {
        RecordingObserver observer;
        auto server = openServer(&observer);
        ASSERT_TRUE(server);
        // Too large to be fetched before the deletion.
        ASSERT_TRUE(server->setFile("f", pattern(10u << 20)));
        std::atomic<bool> stop{false};
        std::vector<std::thread> peers;
        for (int i = 0; i < 4; ++i) {
            peers.emplace_back([&, port = m_port] {
                std::string got;
                // Each peer waits at most 300 ms per block, so it gives up soon after the
                // deletion.
                fetch(m_local, port, "f", &got, &stop, 300);
            });
        }
        // Any moment before the transfers end will do; this is early in their lives.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        server.reset();
        // Counted right after deletion and compared again after the peers end, so a late report
        // would also fail the test.
        const size_t after = observer.events().size();
        // Releases peers that are still receiving blocks.
        stop.store(true);
        for (std::thread& t : peers)
            t.join();
        EXPECT_EQ(after, 0u);
        EXPECT_EQ(observer.events().size(), after);
    }
}

TEST_F(TFTPServerConcurrency, ServersCreatedAndDeletedAtOnce)
{
    std::vector<std::thread> owners;
    std::atomic<int> opened{0};
    for (int i = 0; i < 4; ++i) {
        owners.emplace_back([&, i] {
            for (int round = 0; round < 10; ++round) {
                // Each thread uses its own port and no observer, and opens and deletes a server in
                // each of ten rounds.
                TFTPServer server(nullptr, m_local, m_local, static_cast<unsigned short>(52000 + i), 0);
                if (server.isEnable())
                    ++opened;
                server.setFile("a", Bytes(10, 1));
            }
        });
    }
    for (std::thread& t : owners)
        t.join();
    // 4 threads × 10 rounds = 40: every server must have opened.
    EXPECT_EQ(opened.load(), 40);
    // Every deleted server has left the global list.
    EXPECT_TRUE(TFTPServer::g_serverList.empty());
}

} // namespace
