// Events of a TFTPServer's transfers. Called on the server's and its
// connectors' tasks (see TFTPServer.h); an implementation must not delete the
// server from inside a call.
#pragma once

#include "TFTPServer.h"

#include <string>

class ITFTPServerObserver
{
public:
    virtual ~ITFTPServerObserver() = default;
    // An upload of `name` is complete and stored in the server's table.
    virtual void receiveFile(TFTPServer* server, const netc_addr& peer, const std::string& name) = 0;
    // An upload stopped: no DATA for 1000 ms after the fifth repeated ACK.
    virtual void receiveTimeout(TFTPServer* server, const netc_addr& peer, const std::string& name) = 0;
    // The peer acknowledged the last block of `name`.
    virtual void sendFile(TFTPServer* server, const netc_addr& peer, const std::string& name) = 0;
    // A download stopped: no ACK for 1000 ms after the fifth repeated block.
    virtual void sendTimeout(TFTPServer* server, const netc_addr& peer, const std::string& name) = 0;
    // A request was refused or a transfer failed with `code`; `text` is the
    // text of the ERROR packet (often empty).
    virtual void error(TFTPServer* server, const netc_addr& peer, TFTPServer::ErrorCode code,
                       const std::string& text) = 0;
};
