// Wake pipes of task flags, event flags and mailboxes: one pipe, one mutex and
// a pending mark per object, so that at most one byte is ever in the pipe. A
// waiter holds the pipe while it polls, so deletion never closes it under one.
#include "oswrap_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {

const unsigned char kWakeByte = 0xFF;

bool setPipeFlags(int fd)
{
    int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl | O_NONBLOCK) < 0)
        return false;
    int fdfl = fcntl(fd, F_GETFD);
    return fdfl >= 0 && fcntl(fd, F_SETFD, fdfl | FD_CLOEXEC) >= 0;
}

int64_t monotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Drops one hold; the kernel write lock is held. The last holder closes.
OSW_ER releasePipe(OswWakePipe* p)
{
    if (--p->holders != 0)
        return OSW_E_OK;
    OSW_ER r = destroySyncObj(&p->sync);
    delete p;
    return r;
}

} // namespace

OSW_ER osw_wakeCreate(OswWake* wake)
{
    OswWakePipe* p = new (std::nothrow) OswWakePipe;
    if (p == nullptr)
        return OSW_E_SYS;
    int fds[2];
    if (pipe(fds) != 0) {
        delete p;
        return OSW_E_SYS;
    }
    if (!setPipeFlags(fds[0]) || !setPipeFlags(fds[1]) || pthread_mutex_init(&p->sync.lock, nullptr) != 0) {
        close(fds[0]);
        close(fds[1]);
        delete p;
        return OSW_E_SYS;
    }
    p->sync.fd[0] = fds[0];
    p->sync.fd[1] = fds[1];
    p->pending = 0;
    p->holders = 1;
    wake->pipe = p;
    return OSW_E_OK;
}

OSW_ER osw_wakeDestroy(OswWake* wake)
{
    OswWakePipe* p = wake->pipe;
    wake->pipe = nullptr;
    return p != nullptr ? releasePipe(p) : OSW_E_OK;
}

OSW_ER destroySyncObj(T_OSW_SYNC_OBJ* obj)
{
    if (obj == nullptr)
        return OSW_E_PAR;
    bool ok = true;
    if (close(obj->fd[0]) != 0)
        ok = false;
    if (close(obj->fd[1]) != 0)
        ok = false;
    pthread_mutex_destroy(&obj->lock);
    return ok ? OSW_E_OK : OSW_E_SYS;
}

bool osw_wakeSignal(OswWake* wake)
{
    OswWakePipe* p = wake->pipe;
    if (p == nullptr)
        return false;
    bool ok = true;
    pthread_mutex_lock(&p->sync.lock);
    if (!p->pending) {
        ssize_t n;
        do {
            n = write(p->sync.fd[1], &kWakeByte, 1);
        } while (n < 0 && errno == EINTR);
        if (n == 1) {
            p->pending = 1;
        } else {
            ok = false;
        }
    }
    pthread_mutex_unlock(&p->sync.lock);
    return ok;
}

void osw_wakeConsume(OswWake* wake)
{
    OswWakePipe* p = wake->pipe;
    if (p == nullptr)
        return;
    pthread_mutex_lock(&p->sync.lock);
    if (p->pending) {
        unsigned char b;
        ssize_t n;
        do {
            n = read(p->sync.fd[0], &b, 1);
        } while (n < 0 && errno == EINTR);
        p->pending = 0;
    }
    pthread_mutex_unlock(&p->sync.lock);
}

OSW_ER osw_blockOnWake(OswWake* wake, int32_t tmout)
{
    // Held across the wait: deleting the object cannot close this pipe, so
    // the number polled below (also after an interrupted poll) stays its own.
    OswWakePipe* pipe = wake->pipe;
    if (pipe == nullptr)
        return OSW_E_SYS;
    ++pipe->holders;
    _osw_module_unlock();
    const int64_t deadline = tmout >= 0 ? monotonicMs() + tmout : 0;
    struct pollfd p;
    p.fd = pipe->sync.fd[0];
    p.events = POLLIN;
    OSW_ER r;
    for (;;) {
        int wait = -1;
        if (tmout >= 0) {
            int64_t left = deadline - monotonicMs();
            if (left < 0)
                left = 0;
            wait = left > 0x7FFFFFFF ? 0x7FFFFFFF : (int)left;
        }
        p.revents = 0;
        int n = poll(&p, 1, wait);
        if (n > 0) {
            r = OSW_E_OK; // readable: the caller re-examines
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
    releasePipe(pipe);
    return r;
}
