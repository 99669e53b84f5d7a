/*
 * Selection key for one speaker set: it writes index + 1 into the single SpProcSel cell, lights
 * while the cell holds that number, and on value 0 clears the cell only if it still holds it.
 */
#include "UASpeakerSelect.h"

#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kSpeakerSelect = SMD_ITEM_UID_SpProcSel;
}

// The selection is one cell (x 0); the base registration is for the key's own index.
UASpeakerSelect::UASpeakerSelect(VeskMemAPI* api, int index)
    : UAFunction(api, index, kSpeakerSelect)
{
    m_api->registerValueObserver(this, m_address, 0, 0);
}

UASpeakerSelect::~UASpeakerSelect()
{
    // Mirrors the constructor's registration on cell 0.
    m_api->unregisterValueObserver(this, m_address, 0, 0);
}

void UASpeakerSelect::execute(int value)
{
    // Index 0 maps to set 1, so 0 stays free to mean no set.
    const int set = m_index + 1;
    if (value != 0) {
        m_api->setValue(m_address, 0, 0, set);
    } else if (m_api->getValue(m_address, 0, 0, nullptr) == set) {
        m_api->setValue(m_address, 0, 0, 0);
    }
}

int UASpeakerSelect::getValue() const
{
    return m_api->getValue(m_address, 0, 0, nullptr) == m_index + 1 ? 1 : 0;
}
