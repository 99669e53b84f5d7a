/*
 * Wraps a SnapshotManager behind ISnapshotManager and holds the memory lock for the wrapper's
 * whole lifetime: the constructor locks, the destructor unlocks, and each method only forwards to
 * the manager, whose own lock scopes then run inside the held lock.
 */
#include "SnapshotManagerWrapper.h"

#include <cstdio>
#include <cstdlib>

#include "CsmdApi.h"
#include "SnapshotManager.h"

SnapshotManagerWrapper::SnapshotManagerWrapper(SnapshotManager* manager, CsmdApi* lock)
    : m_manager(manager)
    , m_lock(lock)
{
    // A null lock pointer could be neither locked nor unlocked, so construction stops the process
    // with a message on stderr.
    if (m_lock == nullptr) {
        std::fprintf(stderr, "%s:%d: SnapshotManagerWrapper: assertion failed: m_lock\n", __FILE__, __LINE__);
        std::abort();
    }
    // Taken only after the check, so every constructed wrapper holds the lock.
    m_lock->MemoryAccessLock();
}

SnapshotManagerWrapper::~SnapshotManagerWrapper()
{
    // Pairs with the lock taken in the constructor; the manager pointer is not deleted here.
    m_lock->MemoryAccessUnlock();
}

bool SnapshotManagerWrapper::store(int n)
{
    return m_manager->store(n);
}
bool SnapshotManagerWrapper::recall(int n)
{
    return m_manager->recall(n);
}
bool SnapshotManagerWrapper::copy(int n)
{
    return m_manager->copy(n);
}
bool SnapshotManagerWrapper::paste(int n)
{
    return m_manager->paste(n);
}
bool SnapshotManagerWrapper::remove(int n)
{
    return m_manager->remove(n);
}
bool SnapshotManagerWrapper::clear()
{
    return m_manager->clear();
}
bool SnapshotManagerWrapper::rename(int n, const std::string& name)
{
    return m_manager->rename(n, name);
}
bool SnapshotManagerWrapper::canPaste()
{
    return m_manager->canPaste();
}
bool SnapshotManagerWrapper::lock(int n, bool flag)
{
    return m_manager->lock(n, flag);
}
bool SnapshotManagerWrapper::isLock(int n)
{
    return m_manager->isLock(n);
}
int SnapshotManagerWrapper::getNumOfSnapshot() const
{
    return m_manager->getNumOfSnapshot();
}

bool SnapshotManagerWrapper::getSnapshot(int n, std::string& name, bool& lock) const
{
    return m_manager->getSnapshot(n, name, lock);
}

bool SnapshotManagerWrapper::registerObserver(ISnapshotListObserver* observer)
{
    return m_manager->registerObserver(observer);
}

bool SnapshotManagerWrapper::unregisterObserver(ISnapshotListObserver* observer)
{
    return m_manager->unregisterObserver(observer);
}

bool SnapshotManagerWrapper::compareCurrent(int n) const
{
    return m_manager->compareCurrent(n);
}
