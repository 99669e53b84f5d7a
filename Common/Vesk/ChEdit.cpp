#include "ChEdit.h"

#include <iterator>

#include "VeskMemAPI.h"

namespace {
constexpr int kChName = 79;
// Everything init resets: source selection, trim .. fader level, pan, insert return patch.
const int kInitAddresses[] = {80,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99, 100,
                              101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 116, 154};
// Copy and paste leave the source selection, the fader and the insert return patch alone.
const int kCopyAddresses[] = {87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98, 99,
                              100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 116};
constexpr int kInitCount = static_cast<int>(std::size(kInitAddresses));
constexpr int kCopyCount = static_cast<int>(std::size(kCopyAddresses));
static_assert(kInitCount == 30 && kCopyCount == 26, "channel address lists");

// Routing menu ID of channel 0's insert send.
constexpr int kInsertSendMenuId = 97;

struct OutputPatch {
    int address;
    int count;
};
// Analog, AES/EBU and Dante output patches.
const OutputPatch kOutputPatches[] = {{162, 8}, {165, 16}, {168, 64}};
} // namespace

ChEdit::ChEdit(VeskMemAPI* api) : ParamEdit(api, kInitAddresses, kInitCount)
{
    for (int ch = 0; ch < kChannels; ++ch) {
        m_names.push_back(m_api->getString(kChName, ch, 0, nullptr));
    }
    setAddresses(kCopyAddresses, kCopyCount);
}

bool ChEdit::init(int ch)
{
    setAddresses(kInitAddresses, kInitCount);
    m_api->startPaste();
    bool ok = false;
    if (isChannel(ch)) {
        write(ch, m_initial);
        ok = m_api->setString(kChName, ch, 0, m_names[static_cast<std::size_t>(ch)]);
    }
    setAddresses(kCopyAddresses, kCopyCount);
    releaseInsertSend(ch);
    m_api->endPaste();
    return ok;
}

// At most one output of each kind is released: the first that takes the channel's insert send.
void ChEdit::releaseInsertSend(int ch)
{
    // Only a channel strip has an insert send; 97 + ch of any other number names a different source.
    if (!isChannel(ch)) {
        return;
    }
    const int menuId = kInsertSendMenuId + ch;
    for (const OutputPatch& patch : kOutputPatches) {
        for (int x = 0; x < patch.count; ++x) {
            if (m_api->getValue(patch.address, x, 0, nullptr) == menuId) {
                m_api->setValue(patch.address, x, 0, 0);
                break;
            }
        }
    }
}
