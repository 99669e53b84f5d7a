/*
 * Ties one key function to one parameter cell (address, index, 0): it observes that cell, writes
 * it on execute and reads it for the lamp.
 */
#include "UAFunction.h"

#include "VeskMemAPI.h"

UAFunction::UAFunction(VeskMemAPI* api, int index, int address)
    : m_api(api)
    , m_index(index)
    , m_address(address)
{
    if (m_address != kNoAddress) {
        m_api->registerValueObserver(this, m_address, m_index, 0);
    }
}

UAFunction::~UAFunction()
{
    if (m_address != kNoAddress) {
        m_api->unregisterValueObserver(this, m_address, m_index, 0);
    }
}

void UAFunction::updateValue(int, int, int)
{
    // The changed cell is ignored; only the class-wide lamp announcement through kKeyAddress
    // follows.
    m_api->notifyPrmFromUAFunction(this, kKeyAddress);
}

void UAFunction::execute(int value)
{
    m_api->setValue(m_address, m_index, 0, value);
}

int UAFunction::getValue() const
{
    return m_api->getValue(m_address, m_index, 0, nullptr);
}
