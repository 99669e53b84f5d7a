/*
 * Gives channel copy, paste and initialise by reading and writing every element of each listed
 * address on one channel. The constructor reads channel 0 as the initial values, and copy fills
 * m_copied. Paste and init write inside the startPaste/endPaste bracket, which is closed even when
 * the channel is invalid or a write fails.
 */
#include "ParamEdit.h"

#include "VeskMemAPI.h"

ParamEdit::ParamEdit(VeskMemAPI* api, const int* addresses, int count)
    : m_api(api)
    , m_addresses(addresses)
    , m_count(count)
{
    // Read only here, so a later setAddresses leaves m_initial shaped by the constructor's list.
    read(0, m_initial);
}

void ParamEdit::setAddresses(const int* addresses, int count)
{
    m_addresses = addresses;
    m_count = count;
}

bool ParamEdit::read(int ch, Values& values) const
{
    bool ok = false;
    for (int i = 0; i < m_count; ++i) {
        const int address = m_addresses[i];
        std::vector<int> elements;
        const int n = VeskMemAPI::elementCount(address);
        for (int y = 0; y < n; ++y) {
            elements.push_back(m_api->getValue(address, ch, y, &ok));
            // Only this address's remaining elements are skipped; the next address still reads, so
            // ok reflects the last read only.
            if (!ok) {
                break;
            }
        }
        values.push_back(std::move(elements));
    }
    return ok;
}

bool ParamEdit::write(int ch, const Values& values) const
{
    if (m_count < 1 || values.size() != static_cast<std::size_t>(m_count)) {
        return false;
    }
    bool ok = false;
    for (int i = 0; i < m_count; ++i) {
        for (std::size_t y = 0; y < values[static_cast<std::size_t>(i)].size(); ++y) {
            ok = m_api->setValue(m_addresses[i], ch, static_cast<int>(y),
                                 values[static_cast<std::size_t>(i)][y]);
            if (!ok) {
                break;
            }
        }
    }
    return ok;
}

bool ParamEdit::copy(int ch)
{
    if (!isChannel(ch)) {
        return false;
    }
    m_copied.clear();
    // The clear is needed because read appends to values rather than replacing them.
    return read(ch, m_copied);
}

bool ParamEdit::paste(int ch)
{
    m_api->startPaste();
    const bool ok = isChannel(ch) && write(ch, m_copied);
    m_api->endPaste();
    return ok;
}

bool ParamEdit::init(int ch)
{
    m_api->startPaste();
    const bool ok = isChannel(ch) && write(ch, m_initial);
    m_api->endPaste();
    return ok;
}

bool ParamEdit::canPaste()
{
    return !m_copied.empty();
}
