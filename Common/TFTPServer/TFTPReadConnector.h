// Sends one file of the server's table to the peer that asked to read it:
// DATA blocks of 512 bytes in lockstep with the peer's ACKs (RFC 1350), each
// block repeated at most 5 times, 1000 ms apart, while no ACK comes.
#pragma once

#include "TFTPConnector.h"
#include "TFTPPacket.h"
#include "oswrap.h"

#include <string>
#include <vector>

class TFTPReadConnector : public TFTPConnector
{
public:
    TFTPReadConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer, unsigned short port,
                      std::string name);
    // Ends the receive task before this class's members go.
    ~TFTPReadConnector() override;

    // Copies the file and sends block 1; a missing file is answered with
    // ERROR 1 and false.
    bool initialize() override;
    void receive(const char* data, int length) override;
    void idle() override;

private:
    void sendBlock();

    const std::string m_name;
    // Last block the peer acknowledged; the block in flight is this plus one.
    int m_block = 0;
    int m_retry = 0;
    std::vector<unsigned char> m_contents;
    T_OSW_TIMER m_timer = {};
    char m_packet[TFTPPacket::kHeaderSize + TFTPPacket::kBlockSize];
};
