// The function of one user-assignable key: performs the key's action, reports its lamp and, as a value
// observer of the parameter it acts on, announces lamp changes of every key of its class through address 200.
#pragma once

#include "IMemAPIValueObserver.h"
#include "smd_item_uid.h"

class VeskMemAPI;

class UAFunction : public IMemAPIValueObserver
{
public:
    // Address of a function that acts on no parameter and observes nothing: the one after the items.
    static constexpr int kNoAddress = SMD_ITEM_UID_NUM;
    // The pseudo-address through which key lamps are announced and keys operated.
    static constexpr int kKeyAddress = SMD_ITEM_UID_NUM + 1;

    // Registers for (address, index) unless address is kNoAddress.
    UAFunction(VeskMemAPI* api, int index, int address);
    UAFunction(const UAFunction&) = delete;
    UAFunction& operator=(const UAFunction&) = delete;

    // Refreshes the lamps of every key whose function has this class. May run while the memory lock is held
    // on any thread that changed the observed cell; touches nothing of this object after the notification,
    // since an observer of a lamp may replace (and so delete) this function.
    void updateValue(int address, int x, int y) override;
    virtual ~UAFunction();
    virtual void execute(int value);
    virtual int getValue() const;

    int index() const { return m_index; }
    int address() const { return m_address; }

protected:
    VeskMemAPI* m_api;
    int m_index;
    int m_address;
};
