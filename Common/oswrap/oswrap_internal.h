// Kernel tables and helpers shared by the oswrap sources. Not part of the
// public interface.
#ifndef OSWRAP_INTERNAL_H
#define OSWRAP_INTERNAL_H

#include "oswrap.h"

#include <atomic>
#include <stddef.h>

// Wake pipe of a task flag, event flag or mailbox. At most one byte is ever in
// the pipe: `pending` says whether it is there. The kernel lock is always held
// around signalling and consuming; `sync.lock` guards the byte on its own.
// The object and every thread blocked on it hold the pipe; `holders` counts
// them under the kernel write lock, and the last one to let go closes it. So a
// waiter never polls a descriptor number that was closed and handed to a new
// pipe when the object was deleted under it.
struct OswWakePipe
{
    T_OSW_SYNC_OBJ sync;
    uint8_t pending;
    uint32_t holders;
};

// null while the object does not exist.
struct OswWake
{
    OswWakePipe* pipe;
};

struct T_OSW_FLG_INFO
{
    uint16_t created;
    uint32_t pattern;
    uint32_t attribute;
    OswWake wake;
    char name[OSW_NAME_LEN + 1];
    uint32_t generation; // bumped at every creation: a waiter notices deletion
};

struct T_OSW_TSK_INFO
{
    uint16_t created;
    uint16_t terminateRequested;
    uint64_t atr;
    intptr_t exinf;
    OSW_TASK_ENTRY task;
    uint64_t priority;
    uint64_t stackSize;
    void* stack;
    char* namePtr;
    uint16_t count1; // stays 0
    uint64_t state; // OSW_TTS_DMT or OSW_TTS_RUN
    uint64_t word; // stays 0
    uint16_t count2; // stays 0
    char name[OSW_NAME_LEN + 1];
    intptr_t startCode;
    T_OSW_FLG_INFO flag; // the task flag
    pthread_t thread; // valid while hasThread
    bool hasThread;
    // A thread that has ended and still has to be joined (by TerTsk, StaTsk or DelTsk).
    pthread_t endedThread;
    bool hasEndedThread;
    uint32_t runGeneration; // bumped at every start and deletion
};

struct T_OSW_SEM_INFO
{
    uint16_t created;
    pthread_mutex_t lock; // lives from oswrap_init to oswrap_exit
    uint32_t count;
    uint32_t count2;
    char name[OSW_NAME_LEN + 1];
};

struct T_OSW_MBX_INFO
{
    uint16_t created;
    std::atomic<T_OSW_MSG*> head; // read without the kernel lock by IsMsgBoxEmpty
    T_OSW_MSG* tail;
    OswWake wake;
    char name[OSW_NAME_LEN + 1];
    uint32_t generation;
};

extern T_OSW_TSK_INFO g_oswTasks[OSW_TSK_MAX + 1];
extern T_OSW_SEM_INFO g_oswSems[OSW_SEM_MAX + 1];
extern T_OSW_FLG_INFO g_oswFlags[OSW_OBJ_MAX + 1];
extern T_OSW_MBX_INFO g_oswMailboxes[OSW_OBJ_MAX + 1];

// Kernel lock (one read-write lock for the whole layer; not recursive).
void _osw_module_lock();
void _osw_module_rdlock();
void _osw_module_unlock();

// Holds the kernel lock until the end of its scope, however the scope is left. A wait inside
// (osw_blockOnWake) drops and retakes it; unlock() and lock() let go and take the write lock again;
// Adopt (or adopt()) takes over a lock already held (osw_lockCreatedTask), Unlocked starts without it.
class OswKernelLock
{
public:
    enum Mode { Write, Read, Adopt, Unlocked };
    explicit OswKernelLock(Mode mode = Write)
        : m_held(mode != Unlocked)
    {
        if (mode == Write)
            _osw_module_lock();
        else if (mode == Read)
            _osw_module_rdlock();
    }
    ~OswKernelLock()
    {
        if (m_held)
            _osw_module_unlock();
    }
    void lock()
    {
        _osw_module_lock();
        m_held = true;
    }
    void unlock()
    {
        if (m_held)
            _osw_module_unlock();
        m_held = false;
    }
    void adopt() { m_held = true; }
    OswKernelLock(const OswKernelLock&) = delete;
    OswKernelLock& operator=(const OswKernelLock&) = delete;

private:
    bool m_held;
};

// True between oswrap_init and oswrap_exit; read under the kernel lock or alone.
bool osw_tablesReady();

// Identity of the calling thread; the kernel lock (read or write) is held.
OSW_ER _tskInfo_getId(uint16_t* id);

// Copies the first 9 characters of name (null: empty) and a NUL.
void osw_copyName(char* dst, const char* name);
// Whether a stored name equals the first 9 characters of name.
bool osw_nameEquals(const char* stored, const char* name);

// Takes the kernel write lock for a created task: 0 with the lock held, or the
// failure code (bad id, layer stopped, no such task) with the lock released.
OSW_ER osw_lockCreatedTask(uint16_t id);

// Creation at a given id, under the kernel lock; create(id) fills the free
// slot and returns its status.
template <typename Slot, size_t N, typename Create>
OSW_ER osw_createAt(Slot (&table)[N], uint16_t id, Create create)
{
    OswKernelLock kernel;
    return !osw_tablesReady() || table[id].created ? OSW_E_OBJ : create(id);
}

// Automatic creation at the first free id from the top of the table down to
// lowestId. The id written is 0 when the creation itself failed; with no free
// id it is left untouched.
template <typename Slot, size_t N, typename Create>
OSW_ER osw_createAuto(Slot (&table)[N], uint16_t lowestId, uint16_t* id, Create create)
{
    OswKernelLock kernel;
    OSW_ER r = osw_tablesReady() ? OSW_E_NOID : OSW_E_OBJ;
    if (r == OSW_E_NOID) {
        for (size_t i = N - 1; i >= lowestId; --i) {
            if (!table[i].created) {
                r = create((uint16_t)i);
                *id = r == OSW_E_OK ? (uint16_t)i : 0;
                break;
            }
        }
    }
    return r;
}

// Look-up by name: the first created slot, ids 1 upwards, whose name equals
// the first 9 characters of name. notFound is the kind's own code.
template <typename Slot, size_t N>
OSW_ER osw_findByName(Slot (&table)[N], uint16_t* id, const char* name, OSW_ER notFound, bool writeLock)
{
    if (id == nullptr || name == nullptr)
        return OSW_E_PAR;
    OswKernelLock kernel(writeLock ? OswKernelLock::Write : OswKernelLock::Read);
    OSW_ER r = osw_tablesReady() ? notFound : OSW_E_OBJ;
    for (size_t i = 1; r == notFound && i < N; ++i) {
        if (table[i].created && osw_nameEquals(table[i].name, name)) {
            *id = (uint16_t)i;
            r = OSW_E_OK;
        }
    }
    return r;
}

// Wake pipes.
OSW_ER osw_wakeCreate(OswWake* wake);
// The object lets go of its pipe (closed now, or by the last waiter); the
// result is that of the close, or 0 when it is left to a waiter.
OSW_ER osw_wakeDestroy(OswWake* wake);
bool osw_wakeSignal(OswWake* wake); // false when the byte could not be written
void osw_wakeConsume(OswWake* wake);
// Called with the kernel write lock held: releases it, waits until the wake
// pipe is readable or tmout ms pass (-1: no limit), takes the write lock
// again. The pipe stays open meanwhile even if the object is deleted; the
// caller re-examines the object afterwards. 0 readable, OSW_E_TMOUT, OSW_E_SYS.
OSW_ER osw_blockOnWake(OswWake* wake, int32_t tmout);

// Pattern test: 0 when it holds, else OSW_E_TMOUT.
OSW_ER _flg_comparePattern(uint32_t pattern, uint32_t waiptn, uint32_t mode);
void osw_flagClear(T_OSW_FLG_INFO* flg);

// Thread start routine of every task.
void* _thread_wrapper(void* arg);
// True on a thread started as a task, also after its slot was deleted.
bool osw_isTaskThread();

// Task layer internals used by oswrap_init and oswrap_exit.
void osw_tasksReset();
void osw_semsInit();
void osw_semsDestroy();
void osw_flagsReset(bool closePipes);
void osw_mailboxesReset(bool closePipes);

#endif
