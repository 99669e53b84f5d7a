// Serves files from memory with TFTPServer on 127.0.0.1 until SIGINT or
// SIGTERM, for the tftpd-hpa comparison (bench/tftp_vs_tftpd_hpa.sh).
// Usage: tftp_serve <port> <file>...   (each served under its base name)
#include "TFTPServer.h"
#include "oswrap.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Written only by the signal handler and read by the wait loop; volatile sig_atomic_t is the type
// a handler may safely write.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <port> <file>...\n", argv[0]);
        return 2;
    }
    // The handlers are installed first, so that a signal during setup still stops the loop instead
    // of killing the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    oswrap_init();
    netc_addr loopback;
    std::memset(&loopback, 0, sizeof loopback);
    loopback.family = NETC_FAMILY_IPV4;
    loopback.addr[0] = 127;
    loopback.addr[3] = 1;
    int status = 0;
    {
        // The port comes from atoi, so an argument that is not a number gives port 0.
        TFTPServer server(nullptr, loopback, loopback, static_cast<unsigned short>(std::atoi(argv[1])), 0);
        if (!server.isEnable()) {
            std::fprintf(stderr, "cannot open port %s\n", argv[1]);
            status = 1;
        }
        // Each file is read whole and served under the text after its last slash. A file that
        // cannot be opened is served with no bytes.
        for (int i = 2; i < argc && status == 0; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            const char* slash = std::strrchr(argv[i], '/');
            server.setFile(slash != nullptr ? slash + 1 : argv[i], bytes);
        }
        if (status == 0) {
            // The flush lets a script reading the pipe see "ready" at once.
            std::printf("ready\n");
            std::fflush(stdout);
        }
        // pause sleeps until a signal is handled, and the loop then checks g_stop again. The
        // server is destroyed at the end of the block, before oswrap_exit.
        while (status == 0 && !g_stop)
            pause();
    }
    oswrap_exit();
    return status;
}
