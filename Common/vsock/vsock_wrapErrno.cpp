/*
 * Translates the errno of a failed host socket call into the layer's status code by looking it up
 * in a table for that call. The same errno can mean different things per call: for example, EINVAL
 * is a parameter error for socket() but a state error for bind(). Each table is scanned in order
 * and the first matching row wins. An errno not listed for the call, or a call value outside the
 * enum, yields VSOCK_ERR_HOST.
 */
#include "vsock_wrapErrno.h"

#include <cerrno>
#include <cstddef>

namespace {

struct ErrnoCode
{
    int error;
    int32_t code;
};

// Single-letter aliases keep the tables compact; they are undefined right after the tables so they
// cannot clash with anything later in this file.
#define P VSOCK_ERR_PARAM
#define S VSOCK_ERR_STATE
#define R VSOCK_ERR_RESOURCE
#define W VSOCK_PENDING
#define T VSOCK_ERR_TIMEOUT

const ErrnoCode kSocket[] = {{EINVAL, P}, {EPROTONOSUPPORT, P}, {EAFNOSUPPORT, P}, {EACCES, S},
                             {ENOMEM, R}, {ENFILE, R},          {EMFILE, R},       {ENOBUFS, R}};
const ErrnoCode kFcntl[] = {{EPERM, P},   {EBADF, P},  {EFAULT, P}, {EINVAL, P}, {EINTR, S},
                            {EDEADLK, S}, {EACCES, S}, {EAGAIN, S}, {EMFILE, R}, {ENOLCK, R}};
const ErrnoCode kSockopt[] = {{EBADF, P}, {EFAULT, P}, {EINVAL, P}, {ENOTSOCK, P}, {ENOPROTOOPT, P}};
const ErrnoCode kBind[] = {{ENOENT, P},        {EBADF, P},        {EFAULT, P}, {ENOTDIR, P}, {ENOTSOCK, P},
                           {EADDRNOTAVAIL, P}, {ENAMETOOLONG, P}, {EACCES, S}, {EINVAL, S},  {EROFS, S},
                           {EADDRINUSE, S},    {ELOOP, S},        {ENOMEM, R}};
const ErrnoCode kListen[] = {{EBADF, P}, {ENOTSOCK, P}, {EADDRINUSE, S}, {EOPNOTSUPP, S}};
const ErrnoCode kAccept[] = {{EBADF, P},      {EFAULT, P}, {ENOTSOCK, P},     {EPERM, S},
                             {EINTR, S},      {EINVAL, S}, {ECONNABORTED, S}, {EPROTO, S},
                             {EOPNOTSUPP, S}, {ENOMEM, R}, {ENFILE, R},       {EMFILE, R},
                             {ENOBUFS, R},    {EAGAIN, W}, {EWOULDBLOCK, W}};
// For connect, EINPROGRESS is the normal outcome of a non-blocking connect and maps to
// VSOCK_PENDING, while EAGAIN maps to a resource error rather than to pending.
const ErrnoCode kConnect[] = {{EBADF, P},       {EFAULT, P},   {ENOTSOCK, P},     {EAFNOSUPPORT, P},
                              {ENETUNREACH, P}, {EPERM, S},    {EACCES, S},       {EALREADY, S},
                              {EADDRINUSE, S},  {EISCONN, S},  {ECONNREFUSED, S}, {EAGAIN, R},
                              {EINPROGRESS, W}, {ETIMEDOUT, T}};
const ErrnoCode kSend[] = {{EBADF, P},      {EINVAL, P},     {ENOTSOCK, P}, {EMSGSIZE, P},
                           {EOPNOTSUPP, P}, {EINTR, S},      {EACCES, S},   {EFAULT, S},
                           {EPIPE, S},      {ECONNRESET, S}, {EISCONN, S},  {ENOTCONN, S},
                           {ENOMEM, R},     {ENOBUFS, R},    {EAGAIN, W},   {EWOULDBLOCK, W}};
const ErrnoCode kRecv[] = {{EBADF, P},    {EINVAL, P},       {ENOTSOCK, P}, {EINTR, S},  {EFAULT, S},
                           {ENOTCONN, S}, {ECONNREFUSED, S}, {ENOMEM, R},   {EAGAIN, W}, {EWOULDBLOCK, W}};
const ErrnoCode kClose[] = {{EBADF, P}, {EINTR, S}, {EIO, S}};
const ErrnoCode kShutdown[] = {{EBADF, P}, {ENOTSOCK, P}, {ENOTCONN, S}};

#undef P
#undef S
#undef R
#undef W
#undef T

struct Table
{
    const ErrnoCode* rows;
    size_t count;
};

// Takes the row count from the array's reference type, so adding a row to a table needs no
// separate count update.
template <size_t N> constexpr Table table(const ErrnoCode (&rows)[N])
{
    return Table{rows, N};
}

// The order must follow vsock_host_call, because the enum value indexes this array directly. The
// static_assert below only catches a wrong table count, not a reordering.
const Table kTables[] = {table(kSocket), table(kFcntl),  table(kSockopt), table(kBind),
                         table(kListen), table(kAccept), table(kConnect), table(kSend),
                         table(kRecv),   table(kClose),  table(kShutdown)};
static_assert(sizeof(kTables) / sizeof(kTables[0]) == VSOCK_HOST_CALL_COUNT, "one table per host call");

} // namespace

int32_t vsock_wrapMapErrno(vsock_host_call call, int error)
{
    if (call < 0 || call >= VSOCK_HOST_CALL_COUNT)
        return VSOCK_ERR_HOST;
    const Table& t = kTables[call];
    // Linear scan. Where the host defines EAGAIN and EWOULDBLOCK as the same value, the first of
    // the two rows matches; both rows give VSOCK_PENDING, so the result is the same either way.
    for (size_t i = 0; i < t.count; ++i) {
        if (t.rows[i].error == error)
            return t.rows[i].code;
    }
    return VSOCK_ERR_HOST;
}
