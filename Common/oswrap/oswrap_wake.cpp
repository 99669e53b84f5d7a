// Wake pipes of task flags, event flags and mailboxes: one pipe, one mutex and
// a pending mark per object, so that at most one byte is ever in the pipe.
#include "oswrap_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {

const unsigned char kWakeByte = 0xFF;

bool setPipeFlags(int fd) {
    int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl | O_NONBLOCK) < 0) return false;
    int fdfl = fcntl(fd, F_GETFD);
    return fdfl >= 0 && fcntl(fd, F_SETFD, fdfl | FD_CLOEXEC) >= 0;
}

int64_t monotonicMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

OSW_ER osw_wakeCreate(OswWake* wake) {
    int fds[2];
    if (pipe(fds) != 0) return OSW_E_SYS;
    if (!setPipeFlags(fds[0]) || !setPipeFlags(fds[1]) ||
        pthread_mutex_init(&wake->sync.lock, nullptr) != 0) {
        close(fds[0]);
        close(fds[1]);
        return OSW_E_SYS;
    }
    wake->sync.fd[0] = fds[0];
    wake->sync.fd[1] = fds[1];
    wake->pending = 0;
    return OSW_E_OK;
}

OSW_ER osw_wakeDestroy(OswWake* wake) {
    OSW_ER r = destroySyncObj(&wake->sync);
    wake->sync.fd[0] = -1;
    wake->sync.fd[1] = -1;
    wake->pending = 0;
    return r;
}

OSW_ER destroySyncObj(T_OSW_SYNC_OBJ* obj) {
    if (obj == nullptr) return OSW_E_PAR;
    bool ok = true;
    if (close(obj->fd[0]) != 0) ok = false;
    if (close(obj->fd[1]) != 0) ok = false;
    pthread_mutex_destroy(&obj->lock);
    return ok ? OSW_E_OK : OSW_E_SYS;
}

bool osw_wakeSignal(OswWake* wake) {
    bool ok = true;
    pthread_mutex_lock(&wake->sync.lock);
    if (!wake->pending) {
        ssize_t n;
        do {
            n = write(wake->sync.fd[1], &kWakeByte, 1);
        } while (n < 0 && errno == EINTR);
        if (n == 1) {
            wake->pending = 1;
        } else {
            ok = false;
        }
    }
    pthread_mutex_unlock(&wake->sync.lock);
    return ok;
}

void osw_wakeConsume(OswWake* wake) {
    pthread_mutex_lock(&wake->sync.lock);
    if (wake->pending) {
        unsigned char b;
        ssize_t n;
        do {
            n = read(wake->sync.fd[0], &b, 1);
        } while (n < 0 && errno == EINTR);
        wake->pending = 0;
    }
    pthread_mutex_unlock(&wake->sync.lock);
}

OSW_ER osw_blockOnWake(int fd, int32_t tmout) {
    _osw_module_unlock();
    const int64_t deadline = tmout >= 0 ? monotonicMs() + tmout : 0;
    struct pollfd p;
    p.fd = fd;
    p.events = POLLIN;
    OSW_ER r;
    for (;;) {
        int wait = -1;
        if (tmout >= 0) {
            int64_t left = deadline - monotonicMs();
            if (left < 0) left = 0;
            wait = left > 0x7FFFFFFF ? 0x7FFFFFFF : (int)left;
        }
        p.revents = 0;
        int n = poll(&p, 1, wait);
        if (n > 0) {
            r = OSW_E_OK; // readable, or the pipe went away: the caller re-examines
            break;
        }
        if (n == 0) {
            r = OSW_E_TMOUT;
            break;
        }
        if (errno != EINTR) {
            r = OSW_E_SYS;
            break;
        }
    }
    _osw_module_lock();
    return r;
}
