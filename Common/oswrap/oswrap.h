// oswrap: the task layer. A small uITRON-style kernel (tasks, task flags,
// semaphores, event flags, mailboxes, millisecond timers) on POSIX threads.
//
// Every call returns a 32-bit status code: 0 success, negative (top bit set)
// failure, and the two positive outcomes OSW_R_NOID (9) and OSW_R_EXPIRED (12).
// Callers treat a negative result as failure except OSW_E_TMOUT and
// OSW_E_TERMINATE from the waits, which steer their loops.
#ifndef OSWRAP_H
#define OSWRAP_H

#include <pthread.h>
#include <stdint.h>

typedef int32_t OSW_ER;

#define OSW_E_OK ((OSW_ER)0)
#define OSW_R_NOID ((OSW_ER)9) // caller could not be given an identity (id 0)
#define OSW_R_EXPIRED ((OSW_ER)12) // a millisecond timer has expired
#define OSW_E_WAKE ((OSW_ER)0x80000000u) // writing a wake byte failed
#define OSW_E_NOSPT ((OSW_ER)0x80000002u) // service not supported in this build
#define OSW_E_PAR ((OSW_ER)0x80000005u) // id out of range or null argument
#define OSW_E_MBXID ((OSW_ER)0x80000006u) // mailbox id out of 1..100 (send, receive)
#define OSW_E_NOEXS ((OSW_ER)0x80000007u) // no such object, or the caller is no task
#define OSW_E_OBJ ((OSW_ER)0x80000008u) // object or layer in the wrong state
#define OSW_E_NOTSKID ((OSW_ER)0x80000009u) // caller has id 0 (CheckReqTerminate)
#define OSW_E_TMOUT ((OSW_ER)0x8000000Cu) // time-out, or a poll found the condition false
#define OSW_E_NONAME ((OSW_ER)0x8000000Eu) // no object of that name
#define OSW_E_NOID ((OSW_ER)0x80000010u) // no free id for automatic creation
#define OSW_E_TERMINATE ((OSW_ER)0x80000011u) // termination requested (VtwaiTfl)
#define OSW_E_SYS ((OSW_ER)0x80000013u) // a system call failed

#define OSW_TSK_MAX 50 // task ids 1..50
#define OSW_TSK_EXPLICIT_MAX 24 // CreTsk: 1..24; AcreTsk: 50 down to 25
#define OSW_OBJ_MAX 100 // event flag and mailbox ids 1..100
// Semaphores are every owner's locks, three for each processor discovery lists: ids 1..400 (AcreSem: 400
// down to 50), so that a network with dozens of units leaves the connection's own locks free.
#define OSW_SEM_MAX 400
#define OSW_OBJ_EXPLICIT_MAX 49 // Cre*: 1..49; Acre*: 100 down to 50
#define OSW_FOREIGN_MAX 100 // identities 0x8000..0x8063 for threads that are no task
#define OSW_FOREIGN_ID_BASE 0x8000

#define OSW_TFL_TERMINATE 0x10000u // termination bit of every task flag
#define OSW_TTS_RUN 0x01u // task state: running
#define OSW_TTS_DMT 0x10u // task state: dormant
#define OSW_TA_CLR 4u // event-flag attribute: clear on release
#define OSW_TWF_ORW 1u // event-flag wait mode bit 0: OR wait (clear: AND wait)
#define OSW_TMO_POL 0 // time-out: do not wait
#define OSW_TMO_FEVR (-1) // time-out: wait for ever
#define OSW_NAME_LEN 9 // characters kept of every object name

// Entry function of a task. Its argument is the start code given to
// oswrap_StaTsk, or the definition's extended information when the start code
// is 0 (owners pass their object there and start with code 0).
typedef int (*OSW_TASK_ENTRY)(intptr_t arg);

typedef struct
{
    uint64_t atr; // stored, not used
    intptr_t exinf; // extended information (see OSW_TASK_ENTRY)
    OSW_TASK_ENTRY task;
    uint64_t itskpri; // stored, not used
    uint64_t stksz; // stored, not used
    void* stk; // stored, not used
    const char* name; // first 9 characters kept
} T_OSW_TASK_DEF;

typedef struct
{
    uint64_t tskatr;
    uint16_t actcnt; // always 0
    uint64_t tskstat; // OSW_TTS_DMT or OSW_TTS_RUN
    uint64_t tskwait; // always 0
    uint16_t wupcnt; // always 0
    uint64_t rsv1;
    uint32_t rsv2;
    uint16_t rsv3;
    uint64_t rsv4;
    uint64_t flgptn; // task flag pattern
    OSW_TASK_ENTRY task;
    uint16_t tskpri; // low 16 bits of the priority
    uint8_t tskpri_hi; // next 8 bits of the priority
    uint32_t stksz;
    char* name; // caller's buffer of >= 10 chars; (char*)-1 or null: not copied
} T_OSW_TASK_REF;

typedef struct
{
    uint64_t sematr; // not used
    uint64_t isemcnt; // not used
    uint32_t maxsem; // stored, not used
    const char* name;
} T_OSW_SEM_DEF;

typedef struct
{
    uint64_t rsv; // not read
    uint32_t flgatr; // OSW_TA_CLR: the pattern is cleared when a wait is released
    uint32_t iflgptn; // initial pattern
    const char* name;
} T_OSW_FLG_DEF;

typedef struct
{
    uint64_t rsv1; // not read
    uint64_t rsv2; // not read
    const char* name;
} T_OSW_MBX_DEF;

// Every message begins with this link word. The mailbox links queued messages
// through it and sets it to 0 when it hands a message out; it never copies or
// frees message memory.
typedef struct T_OSW_MSG
{
    struct T_OSW_MSG* next;
} T_OSW_MSG;

// Millisecond timer owned by its user; no lock. A zero-filled record is stopped.
typedef struct
{
    uint8_t state; // 0 stopped, 1 free-running, 2 one-shot running, 3 one-shot expired
    uint32_t start; // millisecond count at start
    uint32_t duration; // one-shot duration in ms
} T_OSW_TIMER;

// A wake pipe and the mutex stored after it, as destroySyncObj takes them.
typedef struct
{
    int32_t fd[2]; // read end, write end
    pthread_mutex_t lock;
} T_OSW_SYNC_OBJ;

// Kernel
OSW_ER oswrap_init(const void* argument = nullptr);
// Stops the layer once every task has ended; OSW_E_TMOUT (nothing freed, the
// layer stays up) when a task would not end.
OSW_ER oswrap_exit();
OSW_ER oswrap_os_start();

// Tasks
OSW_ER oswrap_CreTsk(uint16_t id, const T_OSW_TASK_DEF* def);
OSW_ER oswrap_AcreTsk(uint16_t* id, const T_OSW_TASK_DEF* def);
OSW_ER oswrap_StaTsk(uint16_t id, intptr_t stacd);
OSW_ER oswrap_ExtTsk();
OSW_ER oswrap_TerTsk(uint16_t id);
// A running task is told to end and waited for as by oswrap_TerTsk; when it
// does not end in time the result is OSW_E_TMOUT and nothing is freed.
OSW_ER oswrap_DelTsk(uint16_t id);
OSW_ER oswrap_SusTsk(uint16_t id);
OSW_ER oswrap_RsmTsk(uint16_t id);
OSW_ER oswrap_RsmTskFromISR(uint16_t id);
OSW_ER oswrap_RefTsk(T_OSW_TASK_REF* ref, uint16_t id);
OSW_ER oswrap_GetTskId(uint16_t* id);
OSW_ER oswrap_CheckReqTerminate();
OSW_ER oswrap_VinqTsk(uint16_t* id, const char* name);
OSW_ER oswrap_WaiTsk(int32_t ms);
OSW_ER oswrap_yield();
OSW_ER oswrap_RotRdq();
OSW_ER oswrap_VsysClk();
OSW_ER oswrap_RefSys();
int32_t oswrap_CnvSysClk(int32_t value);
int32_t oswrap_CnvSysClkToMsec(int32_t value);

// Task flags
OSW_ER oswrap_VsetTfl(uint16_t id, uint32_t bits);
OSW_ER oswrap_VclrTfl(uint16_t id, uint32_t bits); // bits: the bits to keep
OSW_ER oswrap_VtwaiTfl(uint32_t* bits, uint32_t mask, int32_t tmout);

// Semaphores: non-recursive locks released by the thread that took them.
OSW_ER oswrap_CreSem(uint16_t id, const T_OSW_SEM_DEF* def);
OSW_ER oswrap_AcreSem(uint16_t* id, const T_OSW_SEM_DEF* def);
OSW_ER oswrap_DelSem(uint16_t id);
OSW_ER oswrap_WaiSem(uint16_t id);
OSW_ER oswrap_SigSem(uint16_t id);
OSW_ER oswrap_TwaiSem(uint16_t id);
OSW_ER oswrap_SigSemFromISR(uint16_t id);
OSW_ER oswrap_VinqSem(uint16_t* id, const char* name);

// Event flags (one waiter at a time)
OSW_ER oswrap_CreFlg(uint16_t id, const T_OSW_FLG_DEF* def);
OSW_ER oswrap_AcreFlg(uint16_t* id, const T_OSW_FLG_DEF* def);
OSW_ER oswrap_DelFlg(uint16_t id);
OSW_ER oswrap_SetFlg(uint16_t id, uint32_t bits);
OSW_ER oswrap_ClrFlg(uint16_t id, uint32_t bits); // bits: the bits to keep
OSW_ER oswrap_SetFlgFromISR(uint16_t id, uint32_t bits);
OSW_ER oswrap_ClrFlgFromISR(uint16_t id, uint32_t bits);
OSW_ER oswrap_PolFlg(uint32_t* pattern, uint16_t id, uint32_t waiptn, uint32_t mode);
OSW_ER oswrap_WaiFlg(uint32_t* pattern, uint16_t id, uint32_t waiptn, uint32_t mode);
OSW_ER oswrap_TwaiFlg(uint32_t* pattern, uint16_t id, uint32_t waiptn, uint32_t mode, int32_t tmout);
OSW_ER oswrap_VinqFlg(uint16_t* id, const char* name);

// Mailboxes
OSW_ER oswrap_CreMbx(uint16_t id, const T_OSW_MBX_DEF* def);
OSW_ER oswrap_AcreMbx(uint16_t* id, const T_OSW_MBX_DEF* def);
OSW_ER oswrap_DelMbx(uint16_t id);
OSW_ER oswrap_SndMsg(uint16_t id, T_OSW_MSG* msg);
OSW_ER oswrap_SndMsgFromISR(uint16_t id);
OSW_ER oswrap_RcvMsg(T_OSW_MSG** msg, uint16_t id);
OSW_ER oswrap_TrcvMsg(T_OSW_MSG** msg, uint16_t id, int32_t tmout);
OSW_ER oswrap_VinqMbx(uint16_t* id, const char* name);
OSW_ER oswrap_IsMsgBoxEmpty(uint16_t id);
OSW_ER destroySyncObj(T_OSW_SYNC_OBJ* obj);

// Millisecond timers and clock (no kernel lock; one user per timer record).
// The millisecond count is monotonic: setting the wall clock moves no timer.
OSW_ER oswrap_svcInitTimerMs(T_OSW_TIMER* timer);
OSW_ER oswrap_svcStartOneshotTimerMs(T_OSW_TIMER* timer, uint32_t ms);
OSW_ER oswrap_svcCheckOneshotTimerMs(T_OSW_TIMER* timer);
// As oswrap_svcCheckOneshotTimerMs, judged at the count now (from oswrap_Get1msCount, not before the
// timer's start): several timers checked against one reading agree on which have run out.
OSW_ER oswrap_svcCheckOneshotTimerAtMs(T_OSW_TIMER* timer, uint32_t now);
OSW_ER oswrap_svcStartFreerunTimerMs(T_OSW_TIMER* timer);
OSW_ER oswrap_svcWatchFreerunTimerMs(T_OSW_TIMER* timer, uint32_t* elapsed, uint32_t limit);
OSW_ER oswrap_svcStopTimerMs(T_OSW_TIMER* timer);
OSW_ER oswrap_svcIsActiveTimerMs(T_OSW_TIMER* timer);
OSW_ER oswrap_Get1msCount(uint32_t* count);
OSW_ER oswrap_Get1usCount(uint32_t* seconds, uint32_t* microseconds);

#endif
