// Records of the remote socket back end: command buffers and their queues,
// the remote manager, decoded parameter views, the handler table and the
// network forms of the socket layer's records.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "oswrap.h"
#include "vsock_slip.h"
#include "vsock_types.h"

// Packet geometry: a 16-byte big-endian header and at most 4096 payload bytes.
constexpr uint32_t VSOCK_PKT_HEADER_SIZE = 16;
constexpr uint32_t VSOCK_PKT_MAX_PAYLOAD = 4096;
constexpr uint32_t VSOCK_PKT_MAX_SIZE = VSOCK_PKT_HEADER_SIZE + VSOCK_PKT_MAX_PAYLOAD;
constexpr uint32_t VSOCK_PKT_MAX_PARAMS = 10;
constexpr uint16_t VSOCK_PARAM_TYPE = 1;
// Frame area of a command buffer; encoding uses 8224 bytes of it, and the raw
// packet is built in its upper half so that encoding in place is safe.
constexpr uint32_t VSOCK_FRAME_AREA_SIZE = 8226;
constexpr uint32_t VSOCK_FRAME_CAPACITY = 8224;
constexpr uint32_t VSOCK_RAW_OFFSET = VSOCK_PKT_MAX_SIZE;
constexpr uint32_t VSOCK_PARAM_AREA_SIZE = 88;
constexpr uint32_t VSOCK_REMOTE_BUFFERS = 51;
// Send buffers that acknowledgements and answers to server requests leave
// free for client calls, so that server traffic cannot starve them.
constexpr uint32_t VSOCK_REMOTE_CLIENT_RESERVE = 16;
constexpr uint32_t VSOCK_REMOTE_RAW_SIZE = 8224;
// A request not acknowledged or answered within this time is given up.
constexpr uint32_t VSOCK_REMOTE_EXPIRY_MS = 5000;

// Kind byte.
constexpr uint8_t VSOCK_KIND_SET = 1;
constexpr uint8_t VSOCK_KIND_GET = 2;
constexpr uint8_t VSOCK_KIND_NOTIFY = 4;
constexpr uint8_t VSOCK_KIND_ACK = 0x40;
constexpr uint8_t VSOCK_KIND_ANSWER = 0x80;
constexpr uint8_t VSOCK_KIND_BASE_MASK = 0x3F;

// Command indices (rows of the command index table); 28 + row builds the
// answer of that row.
constexpr uint32_t VSOCK_CMDIDX_COUNT = 27;
constexpr uint32_t VSOCK_CMDIDX_ANSWER_BASE = 28;
constexpr uint32_t VSOCK_CMDIDX_ANSWER_LAST = 54;

// Buffer states.
enum : int32_t {
    VSOCK_CMD_FREE = 0,
    VSOCK_CMD_BUILDING = 1,
    VSOCK_CMD_QUEUED = 2,
    VSOCK_CMD_WRITING = 3,
    VSOCK_CMD_RX_DECODED = 4,
    VSOCK_CMD_RX_ACCEPTED = 5,
    VSOCK_CMD_WAITING = 6,
    VSOCK_CMD_ACKED = 7,
    VSOCK_CMD_RX_FINISHED = 8,
    VSOCK_CMD_RX_COLLECTING = 10,
    VSOCK_CMD_NO_BUFFER = 11
};

// Network forms: same size and layout as the in-memory records, with the
// listed fields big-endian.
typedef netc_addr VSOCK_ADDR;
typedef netc_local_addr VSOCK_ADDRUNIT;
typedef netc_endpoint VSOCK_ENDPOINT;
typedef netc_sock_create VSOCK_SOCK_CREATE;
typedef netc_sock_opt VSOCK_SOCK_OPT;
static_assert(sizeof(VSOCK_ADDR) == 24, "VSOCK_ADDR is 24 bytes");
static_assert(sizeof(VSOCK_ADDRUNIT) == 28, "VSOCK_ADDRUNIT is 28 bytes");
static_assert(sizeof(VSOCK_ENDPOINT) == 28, "VSOCK_ENDPOINT is 28 bytes");
static_assert(sizeof(VSOCK_SOCK_CREATE) == 36, "VSOCK_SOCK_CREATE is 36 bytes");
static_assert(sizeof(VSOCK_SOCK_OPT) == 24, "VSOCK_SOCK_OPT is 24 bytes");
static_assert(offsetof(netc_endpoint, addr) == 4 && offsetof(netc_sock_create, local) == 8 &&
                  offsetof(netc_sock_create, option) == 32 && offsetof(netc_local_addr, mask) == 24,
              "record layout");

// One command buffer: a packet being built, sent, received or matched.
struct VSOCK_CMD_DATA
{
    VSOCK_CMD_DATA* next;
    int32_t state;
    int32_t timerArmed;
    T_OSW_TIMER timer;
    // Completion pointers of a waiting requester. Atomic because a requester
    // that gives up withdraws them (under the answer queue's lock) while the
    // buffer may already serve another request.
    std::atomic<std::atomic<uint8_t>*> done;
    std::atomic<int32_t*> result;
    uint32_t seq;
    uint8_t kind;
    uint8_t category;
    uint8_t command;
    uint8_t count;
    alignas(8) uint8_t param[VSOCK_PARAM_AREA_SIZE]; // what the answer handler needs
    uint32_t length;
    uint8_t frame[VSOCK_FRAME_AREA_SIZE];
};

typedef int32_t (*VSOCK_LOCK_FN)(uint16_t index, uint16_t take);
typedef int32_t (*VSOCK_WRITE_FN)(int32_t link, const uint8_t* bytes, uint32_t count, uint32_t* written);
typedef int32_t (*VSOCK_READ_FN)(int32_t link, uint8_t* buffer, uint32_t room, uint32_t* received);
typedef int32_t (*VSOCK_NOTIFY_FN)(void);

// First-in first-out list of command buffers; links change only under its lock.
struct VSOCK_CMD_QUEUE
{
    VSOCK_LOCK_FN lock;
    uint16_t lockIndex;
    VSOCK_CMD_DATA* head;
    VSOCK_CMD_DATA* tail;
    VSOCK_NOTIFY_FN notify;
};

// One decoded parameter; data points into the received packet.
struct VSOCK_PARAM_VIEW
{
    uint16_t length;
    uint16_t type;
    const uint8_t* data;
};

struct VSOCK_REMOTE_MANAGE;

// Handler record of one (command, kind). check, when set, tells whether an
// answer carries every parameter the answer handler reads (0 = complete); an
// incomplete answer is dropped and completes nothing.
typedef int32_t (*VSOCK_REQ_HANDLER)(uint8_t* packet, const VSOCK_PARAM_VIEW* views, VSOCK_CMD_DATA* answer,
                                     int32_t* packetState, VSOCK_REMOTE_MANAGE* manager,
                                     VSOCK_CMD_QUEUE* sendQueue);
typedef int32_t (*VSOCK_ANS_HANDLER)(uint8_t* packet, const VSOCK_PARAM_VIEW* views, int32_t* packetState,
                                     void* requestArgs, void* context);
typedef int32_t (*VSOCK_TMO_HANDLER)(VSOCK_CMD_DATA* request, void* context);
typedef int32_t (*VSOCK_ANS_CHECK)(const VSOCK_PARAM_VIEW* views, uint32_t count);

struct VSOCK_CMD_HANDLER
{
    VSOCK_REQ_HANDLER request;
    VSOCK_ANS_HANDLER answer;
    VSOCK_TMO_HANDLER timeout;
    VSOCK_ANS_CHECK check;
};

struct VSOCK_CMD_ENTRY
{
    uint64_t code;
    const VSOCK_CMD_HANDLER* kind1;
    const VSOCK_CMD_HANDLER* kind2;
    const VSOCK_CMD_HANDLER* kind4;
};

struct VSOCK_CATEGORY
{
    const VSOCK_CMD_ENTRY* entries;
    uint64_t count;
};

struct VSOCK_REMOTE_INIT
{
    VSOCK_LOCK_FN lock;
    VSOCK_READ_FN read;
    VSOCK_WRITE_FN write;
    VSOCK_NOTIFY_FN sendNotify;
    void* context;
    const VSOCK_CATEGORY* categories;
    uint16_t categoryCount;
};

struct VSOCK_TX_ENGINE
{
    int32_t link;
    VSOCK_CMD_QUEUE* send;
    VSOCK_CMD_QUEUE* answer;
    VSOCK_CMD_QUEUE* freeSend;
    VSOCK_CMD_DATA* current;
    VSOCK_WRITE_FN write;
    uint32_t written;
    void* context;
};

struct VSOCK_RX_ENGINE
{
    int32_t link;
    VSOCK_CMD_QUEUE* received;
    VSOCK_CMD_QUEUE* freeRecv;
    VSOCK_CMD_QUEUE* answer;
    VSOCK_CMD_QUEUE* freeSend;
    VSOCK_CMD_QUEUE* send;
    VSOCK_SLIP_RX slip;
    uint8_t raw[VSOCK_REMOTE_RAW_SIZE];
    uint32_t fill;
    uint32_t scan;
    VSOCK_CMD_DATA* current;
    VSOCK_READ_FN read;
    void* context;
};

struct VSOCK_REMOTE_MANAGE
{
    std::atomic<int32_t> initialised;
    std::atomic<VSOCK_LOCK_FN> lock;
    VSOCK_WRITE_FN write;
    VSOCK_READ_FN read;
    VSOCK_NOTIFY_FN sendNotify;
    VSOCK_CMD_QUEUE freeSend; // lock index 1
    VSOCK_CMD_QUEUE send; // lock index 2
    VSOCK_CMD_QUEUE answer; // lock index 3
    VSOCK_CMD_QUEUE freeRecv; // lock index 4
    VSOCK_CMD_QUEUE received; // lock index 5
    uint32_t seq; // taken and advanced under the free send queue's lock
    VSOCK_CMD_DATA txBuf[VSOCK_REMOTE_BUFFERS];
    VSOCK_CMD_DATA rxBuf[VSOCK_REMOTE_BUFFERS];
    VSOCK_TX_ENGINE tx;
    VSOCK_RX_ENGINE rx;
    void* context;
    const VSOCK_CATEGORY* categories;
    uint16_t categoryCount;
};

enum : uint16_t {
    VSOCK_LOCK_MANAGER = 0,
    VSOCK_LOCK_FREE_SEND = 1,
    VSOCK_LOCK_SEND = 2,
    VSOCK_LOCK_ANSWER = 3,
    VSOCK_LOCK_FREE_RECV = 4,
    VSOCK_LOCK_RECEIVED = 5,
    VSOCK_LOCK_COUNT = 6
};
