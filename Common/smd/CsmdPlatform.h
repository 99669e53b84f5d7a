// Platform adapter of the engine: the memory lock, the per-task sub-flag words and the change hook.
#pragma once

#include "MyLock.h"

// Called for every raised task event, on the writing thread, with the memory lock held.
typedef void (*T_SMD_CHANGE_HOOK)();

// Sub-flag row: task number and its word; task 0 ends the table.
struct T_SMD_SUBFLG
{
    unsigned short task;
    unsigned* word;
};

class CsmdPlatform
{
public:
    static constexpr unsigned short OWN_TASK = 1;
    static constexpr unsigned EVENT_PATTERN = 0x80000000u;
    static constexpr unsigned short BLK_ASGN_TASK_NUM = 3;
    static constexpr unsigned short NO_SLOT = 0xFFFF;

    CsmdPlatform();
    ~CsmdPlatform() = default;
    CsmdPlatform(const CsmdPlatform&) = delete;
    CsmdPlatform& operator=(const CsmdPlatform&) = delete;

    // The key is ignored. Both always return 0.
    int MemoryAccessLock(unsigned key);
    int MemoryAccessUnlock(unsigned key);

    unsigned short GetTaskId() const { return OWN_TASK; }
    unsigned GetEventFlgPtn() const { return EVENT_PATTERN; }
    unsigned short GetBlkAsgnTskNum() const { return BLK_ASGN_TASK_NUM; }
    // Slot of a block-assign task: 1 -> 0, 2 -> 1, 5 -> 2, others 0xFFFF.
    unsigned short SearchBlkAsgnTskId(unsigned short task) const;

    // ORs blocks into the word of every row of that task.
    void SetSubFlg(unsigned short task, unsigned blocks);
    // Copies and clears the word of the first row of that task; without one *blocks is left as it was.
    int GetSubFlg(unsigned short task, unsigned* blocks);
    // Runs the registered change hook, whatever the task and arguments.
    void SetEventFlg(unsigned short task, unsigned pattern, unsigned eventArg1, unsigned eventArg2);

    // Process-wide hook of the memory API; null (the default) does nothing.
    static void RegistChangeHook(T_SMD_CHANGE_HOOK hook);

private:
    static constexpr unsigned SUBFLG_ROWS = 5;

    T_SMD_SUBFLG m_subFlgTbl[SUBFLG_ROWS];
    unsigned m_subFlgWords[SUBFLG_ROWS - 1];
    MyLock m_lock;
};
