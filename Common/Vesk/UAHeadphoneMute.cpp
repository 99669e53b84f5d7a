/*
 * Inverts both ways: key value 0 writes switch 1, any other writes 0, and the lamp lights on 0.
 */
#include "UAHeadphoneMute.h"

#include "VeskMemAPI.h"

void UAHeadphoneMute::execute(int value)
{
    m_api->setValue(m_address, m_index, 0, value == 0 ? 1 : 0);
}

int UAHeadphoneMute::getValue() const
{
    return m_api->getValue(m_address, m_index, 0, nullptr) == 0 ? 1 : 0;
}
