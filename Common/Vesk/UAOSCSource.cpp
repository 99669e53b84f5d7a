#include "UAOSCSource.h"

#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kOscSource = SMD_ITEM_UID_MonProcOscSourceSel;
}

// The selection is one cell (x 0); the base registration is for the key's own index.
UAOSCSource::UAOSCSource(VeskMemAPI* api, int index)
    : UAFunction(api, index, kOscSource)
{
    m_api->registerValueObserver(this, m_address, 0, 0);
}

UAOSCSource::~UAOSCSource()
{
    m_api->unregisterValueObserver(this, m_address, 0, 0);
}

void UAOSCSource::execute(int value)
{
    if (value != 0) {
        m_api->setValue(m_address, 0, 0, m_index);
    }
}

int UAOSCSource::getValue() const
{
    return m_api->getValue(m_address, 0, 0, nullptr) == m_index ? 1 : 0;
}
