/*
 * Refuses one request: once its own socket and task run, error() sends the ERROR packet, reports
 * it and terminates; any datagram that still arrives is answered with ERROR 4.
 */
#include "TFTPErrorConnector.h"

TFTPErrorConnector::TFTPErrorConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer,
                                       unsigned short port, TFTPServer::ErrorCode code,
                                       const std::string& text)
    : TFTPConnector(server, local, peer, port)
    , m_code(code)
    , m_text(text)
{
}

TFTPErrorConnector::~TFTPErrorConnector()
{
    terminate();
}

bool TFTPErrorConnector::initialize()
{
    if (TFTPConnector::initialize())
        error(m_code, m_text);
    return false;
}

void TFTPErrorConnector::receive(const char*, int)
{
    error(TFTPServer::IllegalOperation, "ErrorConnector");
}
