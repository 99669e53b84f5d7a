// Answers one refused request with an ERROR packet from a new socket, so the
// packet carries a transfer identifier of its own (RFC 1350), then ends.
#pragma once

#include "TFTPConnector.h"

class TFTPErrorConnector : public TFTPConnector
{
public:
    TFTPErrorConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer, unsigned short port,
                       TFTPServer::ErrorCode code, const std::string& text);
    // Ends the receive task before this class's members go.
    ~TFTPErrorConnector() override;

    // Sends the ERROR packet and reports it; always false, so the server
    // deletes the connector at once.
    bool initialize() override;
    void receive(const char* data, int length) override;

private:
    const TFTPServer::ErrorCode m_code;
    const std::string m_text;
};
