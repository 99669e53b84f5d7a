// User-assignable key objects of VeskMemAPI.
#include "VeskMemAPI.h"

#include "AccessLock.h"
#include "UAFunction.h"
#include "UASnapshotRecall.h"
#include "UserAssignable.h"

bool VeskMemAPI::setUserAssignableFunction(int key, int code)
{
    AccessLock lock(m_engine.get());
    std::unique_ptr<UserAssignable>& holder = m_userAssignables[key];
    if (!holder) {
        holder = std::make_unique<UserAssignable>();
    }
    return holder->setFunction(this, code);
}

bool VeskMemAPI::executeUserAssignable(int key, int pressed)
{
    AccessLock lock(m_engine.get());
    auto it = m_userAssignables.find(key);
    if (it == m_userAssignables.end()) {
        return false;
    }
    it->second->execute(pressed);
    return true;
}

UserAssignable* VeskMemAPI::getUserAssignable(int key) const
{
    AccessLock lock(m_engine.get());
    auto it = m_userAssignables.find(key);
    return it == m_userAssignables.end() ? nullptr : it->second.get();
}

int VeskMemAPI::userAssignableValue(int key, bool* ok) const
{
    AccessLock lock(m_engine.get());
    auto it = m_userAssignables.find(key);
    const bool found = it != m_userAssignables.end();
    if (ok != nullptr) {
        *ok = found;
    }
    return found ? it->second->value() : 0;
}

void VeskMemAPI::clearUserAssignables()
{
    AccessLock lock(m_engine.get());
    // Emptied first, so that nothing reached while the functions unregister finds a half-destroyed key.
    std::map<int, std::unique_ptr<UserAssignable>> keys;
    keys.swap(m_userAssignables);
    keys.clear();
}

void VeskMemAPI::notifyPrmFromUAFunction(UAFunction* function, int address) const
{
    if (function != nullptr) {
        notifyUAClass(typeid(*function), address);
    }
}

void VeskMemAPI::notifyUAClass(const std::type_info& type, int address) const
{
    AccessLock lock(m_engine.get());
    // An observer of a lamp may write a function code and so replace key objects' functions: the walk
    // looks each next key up afresh and compares classes, never the objects it started from.
    auto it = m_userAssignables.begin();
    while (it != m_userAssignables.end()) {
        const int key = it->first;
        const UAFunction* function = it->second ? it->second->function() : nullptr;
        if (function != nullptr && typeid(*function) == type) {
            notifyPrm(static_cast<unsigned short>(address), static_cast<unsigned short>(key));
        }
        it = m_userAssignables.upper_bound(key);
    }
}

void VeskMemAPI::notifyForUASnapshotRecall() const
{
    notifyUAClass(typeid(UASnapshotRecall), UAFunction::kKeyAddress);
}
