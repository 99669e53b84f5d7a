// Receives one file that the peer asked to write and stores it in the
// server's table once complete: ACK 0 opens the transfer, each DATA block is
// acknowledged (RFC 1350); the last ACK is repeated at most 5 times, 1000 ms
// apart, while no DATA comes.
#pragma once

#include "TFTPConnector.h"
#include "TFTPPacket.h"
#include "oswrap.h"

#include <string>
#include <vector>

class TFTPWriteConnector : public TFTPConnector
{
public:
    TFTPWriteConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer, unsigned short port,
                       std::string name);
    // Ends the receive task before this class's members go.
    ~TFTPWriteConnector() override;

    bool initialize() override;
    void receive(const char* data, int length) override;
    void idle() override;

private:
    void sendAcknowledge();

    const std::string m_name;
    // Last block accepted.
    int m_block = 0;
    int m_retry = 0;
    std::vector<unsigned char> m_contents;
    // The upload has passed the server's size limit: its blocks are still acknowledged (the peer learns of
    // the refusal after its last block, as before) but no longer stored.
    bool m_overLimit = false;
    T_OSW_TIMER m_timer = {};
};
