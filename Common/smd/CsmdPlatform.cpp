/*
 * Adapts the engine to its host. It provides a lock around memory access, and per-task sub-flag
 * words that SetSubFlg accumulates and GetSubFlg reads and clears. It also holds a process-wide
 * change hook that SetEventFlg runs.
 */
#include "CsmdPlatform.h"

#include <atomic>

namespace {

const T_SMD_SUBFLG kSubFlgRows[] = {{1, nullptr}, {3, nullptr}, {5, nullptr}, {2, nullptr}, {0, nullptr}};

std::atomic<T_SMD_CHANGE_HOOK> s_changeHook{nullptr};

} // namespace

CsmdPlatform::CsmdPlatform()
{
    static_assert(sizeof(kSubFlgRows) / sizeof(kSubFlgRows[0]) == SUBFLG_ROWS, "sub-flag rows");
    // Each row but the last gets its own zeroed word. The last row keeps task 0 and a null word,
    // and both search loops stop at it.
    for (unsigned i = 0; i < SUBFLG_ROWS; ++i) {
        m_subFlgTbl[i] = kSubFlgRows[i];
        if (i + 1 < SUBFLG_ROWS) {
            m_subFlgWords[i] = 0;
            m_subFlgTbl[i].word = &m_subFlgWords[i];
        }
    }
}

int CsmdPlatform::MemoryAccessLock(unsigned /*key*/)
{
    m_lock.lock();
    return 0;
}

int CsmdPlatform::MemoryAccessUnlock(unsigned /*key*/)
{
    m_lock.unlock();
    return 0;
}

unsigned short CsmdPlatform::SearchBlkAsgnTskId(unsigned short task) const
{
    switch (task) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 5:
        return 2;
    default:
        return NO_SLOT;
    }
}

void CsmdPlatform::SetSubFlg(unsigned short task, unsigned blocks)
{
    // A task missing from the table, such as 4, is ignored.
    for (T_SMD_SUBFLG* row = m_subFlgTbl; row->task != 0; ++row) {
        if (row->task == task)
            *row->word |= blocks;
    }
}

int CsmdPlatform::GetSubFlg(unsigned short task, unsigned* blocks)
{
    for (T_SMD_SUBFLG* row = m_subFlgTbl; row->task != 0; ++row) {
        // Reading clears the word, so each block bit is reported once. The function returns 0
        // whether or not the task was found.
        if (row->task == task) {
            *blocks = *row->word;
            *row->word = 0;
            break;
        }
    }
    return 0;
}

void CsmdPlatform::SetEventFlg(unsigned short /*task*/, unsigned /*pattern*/, unsigned /*eventArg1*/,
                               unsigned /*eventArg2*/)
{
    // The hook is one atomic shared by all instances, so a hook registered from another thread is
    // seen by the next event.
    T_SMD_CHANGE_HOOK hook = s_changeHook.load();
    if (hook != nullptr)
        hook();
}

void CsmdPlatform::RegistChangeHook(T_SMD_CHANGE_HOOK hook)
{
    s_changeHook.store(hook);
}
