#include "UAHeadphoneSource.h"

#include <typeinfo>

#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kSourceSum = SMD_ITEM_UID_MonMtrxHpMainMonSourceSum;
constexpr int kSources = 8;
} // namespace

void UAHeadphoneSource::execute(int value)
{
    // Copied first: the lamp refresh below may replace, and so delete, this function.
    VeskMemAPI* const api = m_api;
    const int address = m_address;
    const int index = m_index;
    if (value != 0) {
        api->setValue(address, index, 0, value);
        return;
    }
    if (api->getValue(kSourceSum, 0, 0, nullptr) != 0) {
        api->setValue(address, index, 0, 0);
        return;
    }
    if (api->getValue(address, index, 0, nullptr) == 0) {
        return;
    }
    bool cleared = false;
    for (int i = 0; i < kSources; ++i) {
        if (i != index && api->getValue(address, i, 0, nullptr) != 0) {
            api->setValue(address, i, 0, 0);
            cleared = true;
        }
    }
    if (cleared) {
        // The other sources went off: this key's source stays, now the only one selected. An observer of a
        // cleared source may have replaced this function already, so the refresh goes by class.
        api->notifyUAClass(typeid(UAHeadphoneSource), kKeyAddress);
        api->setValue(address, index, 0, 1);
    } else {
        api->setValue(address, index, 0, 0);
    }
}
