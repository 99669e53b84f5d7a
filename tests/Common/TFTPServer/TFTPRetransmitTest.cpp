// Retransmission and time-outs on the task layer's settable millisecond clock:
// a silent peer gets the packet once plus 5 repetitions 1000 ms apart, and the
// observer hears of the time-out 1000 ms after the last one.
#include "TFTPTestSupport.h"

namespace {

class TFTPRetransmit : public TFTPFixture
{
protected:
    void SetUp() override
    {
        TFTPFixture::SetUp();
        m_clock.reset(new ManualClock());
        m_server = openServer(&m_observer);
        ASSERT_TRUE(m_server);
        ASSERT_TRUE(m_server->setFile("f", pattern(700)));
    }
    void TearDown() override
    {
        m_server.reset();
        m_clock.reset();
        TFTPFixture::TearDown();
    }

    // Expects `first` and then 5 copies of it, each when the clock reaches
    // 1000 ms after the previous one and not 1 ms earlier; then the time-out
    // event 1000 ms after the last copy, and nothing more on the wire.
    void expectSixCopiesThenTimeout(RawPeer& peer, const std::string& first, TFTPEvent::Kind timeout)
    {
        Datagram d;
        ASSERT_TRUE(peer.receive(&d));
        ASSERT_EQ(d.bytes, first);
        const uint16_t transfer = d.fromPort;
        for (int copy = 2; copy <= 7; ++copy) {
            SCOPED_TRACE(copy);
            m_clock->advance(999);
            EXPECT_FALSE(peer.receive(&d, 60)) << "sent before 1000 ms passed";
            m_clock->advance(1);
            if (copy == 7)
                break;
            ASSERT_TRUE(peer.receive(&d));
            EXPECT_EQ(d.bytes, first);
            EXPECT_EQ(d.fromPort, transfer);
        }
        ASSERT_TRUE(m_observer.waitForEvents(1));
        const std::vector<TFTPEvent> events = m_observer.events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, timeout);
        m_clock->advance(5000);
        EXPECT_FALSE(peer.receive(&d, 100)) << "nothing after the time-out";
    }

    std::unique_ptr<ManualClock> m_clock;
    RecordingObserver m_observer;
    std::unique_ptr<TFTPServer> m_server;
};

TEST_F(TFTPRetransmit, SilentReaderGetsSixCopiesThenSendTimeout)
{
    RawPeer peer(m_local);
    peer.sendTo(m_port, tftpRequest(1, "f", "octet"));
    const std::vector<unsigned char> file = m_server->getFile("f");
    expectSixCopiesThenTimeout(peer, tftpData(1, std::string(file.begin(), file.begin() + 512)),
                               TFTPEvent::SendTimeout);
    EXPECT_EQ(m_observer.events()[0].name, "f");
}

TEST_F(TFTPRetransmit, SilentWriterGetsSixAcksThenReceiveTimeout)
{
    RawPeer peer(m_local);
    peer.sendTo(m_port, tftpRequest(2, "w", "octet"));
    expectSixCopiesThenTimeout(peer, tftpAck(0), TFTPEvent::ReceiveTimeout);
    bool found = true;
    m_server->getFile("w", &found);
    EXPECT_FALSE(found);
}

// An ACK resets the count: after 4 repetitions of block 1 the peer still gets
// 5 repetitions of block 2.
TEST_F(TFTPRetransmit, AckRestartsTheRepetitionCount)
{
    RawPeer peer(m_local);
    peer.sendTo(m_port, tftpRequest(1, "f", "octet"));
    Datagram d;
    ASSERT_TRUE(peer.receive(&d));
    const uint16_t transfer = d.fromPort;
    for (int i = 0; i < 4; ++i) {
        m_clock->advance(1000);
        ASSERT_TRUE(peer.receive(&d));
        EXPECT_EQ(tftpBlock(d.bytes), 1);
    }
    peer.sendTo(transfer, tftpAck(1));
    ASSERT_TRUE(peer.receive(&d));
    const std::string block2 = d.bytes;
    EXPECT_EQ(tftpBlock(block2), 2);
    for (int i = 0; i < 5; ++i) {
        m_clock->advance(1000);
        ASSERT_TRUE(peer.receive(&d));
        EXPECT_EQ(d.bytes, block2);
    }
    EXPECT_TRUE(m_observer.events().empty());
    m_clock->advance(1000);
    ASSERT_TRUE(m_observer.waitForEvents(1));
    EXPECT_EQ(m_observer.events()[0].kind, TFTPEvent::SendTimeout);
}

} // namespace
