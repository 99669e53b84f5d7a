/*
 * Reads and writes typed items of a working image. Each item descriptor points into the base
 * image, and its offset there, plus channel stride and array index, locates the same value in the
 * working image. A write is checked (range, clipping, stepping), stored little-endian and, if it
 * changed anything, marks the channel for every block-assigned task slot, sets dirty flags,
 * collects task and block bits, follows relation rules and raises flags through the model. Public
 * entry points hold the model's memory lock, keyed by m_key, through MemoryLock. The
 * NoLock/ForFile variants and unlocked reads expect the caller to hold it.
 */
#include "CsmdCore.h"

#include "CsmdLib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Only 1-, 2- and 4-byte items are addressable; _getAddress refuses any other size with
// SMD_E_ITEM.
bool validSize(unsigned size)
{
    return size == 1 || size == 2 || size == 4;
}

// Little-endian load, sign-extended for signed items and zero-extended otherwise.
unsigned loadValue(const unsigned char* p, const T_SMD_ITEM* item)
{
    uint32_t v = CsmdLib::LoadLe(p, item->size);
    // Example with a 1-byte signed item: raw 0xFE gives (0xFE ^ 0x80) - 0x80 = 0xFFFFFFFE, that is
    // -2. Raw 0x7F stays 0x7F.
    if (item->kind == SMD_KIND_SIGNED && item->size < 4) {
        const uint32_t sign = 1u << (8 * item->size - 1);
        v = (v ^ sign) - sign;
    }
    return v;
}

// Bit-pattern tests: bit number inside the item's bytes and allowed by its maximum mask.
int checkBit(const T_SMD_ITEM* item, unsigned bit)
{
    // Bit 0 of fault marks a bit beyond the item's width, and bit 1 marks a bit that the maximum
    // mask does not allow. Both together map to SMD_E_UNDER_MIN. Example: a 1-byte item, bit 9 and
    // maximum 0xFF give fault 3. Bit 2 with maximum 0x05 passes, and bit 3 gives SMD_E_OVER_MAX.
    int fault = 0;
    if (bit >= item->size * 8u)
        fault |= 1;
    // The bit >= 32 test comes first, so the shift is only evaluated for bit numbers below 32.
    if (bit >= 32 || (static_cast<unsigned>(item->maximum) & (1u << bit)) == 0)
        fault |= 2;
    switch (fault) {
    case 1:
        return SMD_E_BIT;
    case 2:
        return SMD_E_OVER_MAX;
    case 3:
        return SMD_E_UNDER_MIN;
    default:
        return 0;
    }
}

// Holds the core's memory lock for a scope (or nothing when take is false).
class MemoryLock
{
public:
    // With take false the guard holds nothing, so the locked and unlocked reads share one path.
    // The return values of lock and unlock are ignored.
    explicit MemoryLock(CsmdCore* core, bool take = true)
        : m_core(take ? core : nullptr)
    {
        if (m_core != nullptr)
            m_core->MemoryAccessLock();
    }
    ~MemoryLock()
    {
        if (m_core != nullptr)
            m_core->MemoryAccessUnlock();
    }
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;

private:
    CsmdCore* m_core;
};

} // namespace

// The model receives the working image and the constructor key. m_key, which every lock call
// passes on, starts at 0.
CsmdCore::CsmdCore(void* baseImage, void* workingImage, unsigned size, unsigned key)
    : m_model(std::make_unique<CsmdModel>(static_cast<unsigned char*>(workingImage), key))
    , m_base(static_cast<unsigned char*>(baseImage))
    , m_work(static_cast<unsigned char*>(workingImage))
    , m_size(size)
    , m_key(0)
{
}

CsmdCore::~CsmdCore() = default;

// Example: place = base + 0x40, a group with stride 0x10, channel 2, array index 3 and size 2 give
// offset 0x40 + 0x20 + 6 = 0x66. The result is m_work + 0x66, but only if 0x68 <= m_size. On any
// error *address stays null.
int CsmdCore::_getAddress(const T_SMD_ITEM* item, unsigned short channel, unsigned short index,
                          unsigned char** address)
{
    *address = nullptr;
    if (item == nullptr || !validSize(item->size))
        return SMD_E_ITEM;
    if (item->place < m_base || item->place >= m_base + m_size)
        return SMD_E_ITEM;
    // Offsets are summed in 64 bits, so large channel or index products cannot wrap before the
    // final bounds test.
    uint64_t offset = static_cast<uint64_t>(item->place - m_base);
    if (item->group != 0) {
        unsigned short channels = 0;
        unsigned stride = 0;
        unsigned* bits = nullptr;
        unsigned bytes = 0;
        // A result of 0 from SearchStrAry means the group is unknown. A group with zero channels
        // or zero stride is refused too.
        if (m_model->SearchStrAry(item->group, &channels, &stride, &bits, &bytes) == 0 || channels == 0 ||
            stride == 0)
            return SMD_E_PARAM;
        if (channel >= channels)
            return SMD_E_PARAM;
        offset += static_cast<uint64_t>(channel) * stride;
    } else if (channel != 0) {
        return SMD_E_PARAM;
    }
    // The index counts only for array items, whose element count sits in the bits below
    // SMD_ARRAY_BIT; for other items it is ignored.
    if (item->elementCount & SMD_ARRAY_BIT) {
        if (index >= (item->elementCount & ~SMD_ARRAY_BIT))
            return SMD_E_PARAM;
        offset += static_cast<uint64_t>(index) * item->size;
    }
    // A descriptor whose value would lie past the image is not ours to touch.
    if (offset + item->size > m_size)
        return SMD_E_ITEM;
    *address = m_work + offset;
    return 0;
}

int CsmdCore::_readItem(unsigned short type, unsigned short index, unsigned* out, const T_SMD_ITEM* item,
                        unsigned short channel, bool lock)
{
    unsigned char* address = nullptr;
    // Descriptor queries also need a valid address, so a bad channel or index yields no size or
    // kind either.
    const int st = _getAddress(item, channel, index, &address);
    if (st < 0)
        return st;
    switch (type) {
    case TYPE_SIZE:
        *out = item->size;
        return 0;
    case TYPE_KIND:
        *out = item->kind;
        return 0;
    case TYPE_MAX:
        *out = static_cast<unsigned>(item->maximum);
        return 0;
    case TYPE_MIN:
        *out = static_cast<unsigned>(item->minimum);
        return 0;
    case TYPE_DEFAULT:
        *out = static_cast<unsigned>(item->defaultValue);
        return 0;
    case TYPE_CHANNELS: {
        unsigned short count = 1;
        // Ungrouped items and unknown groups report 1.
        GetChNum(item, &count);
        *out = count;
        return 0;
    }
    case TYPE_ELEMENTS:
        *out = (item->elementCount & SMD_ARRAY_BIT) ? (item->elementCount & ~SMD_ARRAY_BIT) : 1u;
        return 0;
    case TYPE_VALUE:
        break;
    default:
        return SMD_E_TYPE;
    }
    // Only the value read is locked. When lock is false the caller must already hold the memory
    // lock.
    MemoryLock guard(this, lock);
    int result = 0;
    if (item->kind == SMD_KIND_BITPTN) {
        // For bit patterns *out is both input and output. Its high 16 bits carry the bit number on
        // entry and carry it back on return, and the low half takes what SetBitPtn returns with
        // its first argument 0.
        const unsigned bit = *out >> 16;
        result = checkBit(item, bit);
        if (result == 0)
            *out = (bit << 16) | static_cast<unsigned>(CsmdLib::SetBitPtn(0, 0, bit, item->size, address));
    } else {
        *out = loadValue(address, item);
    }
    return result;
}

int CsmdCore::GetItemData(unsigned short type, unsigned short index, unsigned* out, const T_SMD_ITEM* item,
                          unsigned short channel)
{
    if (out == nullptr)
        return SMD_E_PARAM;
    return _readItem(type, index, out, item, channel, true);
}

int CsmdCore::GetItemDataForFile(unsigned short type, unsigned short index, unsigned* out,
                                 const T_SMD_ITEM* item, unsigned short channel)
{
    if (out == nullptr)
        return SMD_E_PARAM;
    // This is the same read as GetItemData but without taking the lock, for callers that already
    // hold it.
    return _readItem(type, index, out, item, channel, false);
}

// *count is set to 1 before any test, and the call always returns 0.
int CsmdCore::GetChNum(const T_SMD_ITEM* item, unsigned short* count)
{
    *count = 1;
    if (item == nullptr || item->group == 0)
        return 0;
    unsigned short channels = 0;
    unsigned stride = 0;
    unsigned* bits = nullptr;
    unsigned bytes = 0;
    if (m_model->SearchStrAry(item->group, &channels, &stride, &bits, &bytes) != 0)
        *count = channels;
    return 0;
}

int CsmdCore::GetChNumn(unsigned short group, unsigned short& count)
{
    unsigned stride = 0;
    unsigned* bits = nullptr;
    unsigned bytes = 0;
    // The result of SearchStrAry is returned as it is, so 0 means the group is unknown.
    return m_model->SearchStrAry(group, &count, &stride, &bits, &bytes);
}

int CsmdCore::GetNameStr(const T_SMD_ITEM* item, const signed char** name)
{
    if (item == nullptr || name == nullptr)
        return SMD_E_ITEM;
    *name = reinterpret_cast<const signed char*>(item->name);
    return 0;
}

int CsmdCore::GetChChgAsgn(unsigned short task, unsigned* out, const T_SMD_ITEM* item, unsigned short group)
{
    // A non-null item's group wins over the group argument.
    const unsigned short g = item != nullptr ? item->group : group;
    if (g == 0 || out == nullptr)
        return SMD_E_PARAM;
    const unsigned short slot = m_model->SearchBlkAsgnTskId(task);
    if (slot == CsmdPlatform::NO_SLOT || slot >= m_model->GetBlkAsgnTskNum())
        return SMD_E_PARAM;
    unsigned short channels = 0;
    unsigned stride = 0;
    unsigned* bits = nullptr;
    unsigned bytes = 0;
    if (m_model->SearchStrAry(g, &channels, &stride, &bits, &bytes) == 0 || bits == nullptr)
        return SMD_E_PARAM;
    MemoryLock guard(this);
    // Each slot owns bytes/4 words, and slot s's row starts at word s*words. The row is copied and
    // cleared, so a second call returns zeros until channels change again. out must hold bytes/4
    // words.
    const unsigned words = bytes / 4;
    unsigned* taskBits = bits + slot * words;
    for (unsigned i = 0; i < words; ++i) {
        out[i] = taskBits[i];
        taskBits[i] = 0;
    }
    return 0;
}

int CsmdCore::_chkSetupData(unsigned short check, unsigned* value, const unsigned char* address,
                            const T_SMD_ITEM* item)
{
    const bool clip = (check & SMD_CHECK_CLIP) != 0;
    const bool step = (check & SMD_CHECK_STEP) != 0;
    if (item->kind == SMD_KIND_BITPTN) {
        // Stepping is refused for bit patterns.
        if (step)
            return SMD_E_PARAM;
        return checkBit(item, *value >> 16);
    }
    const unsigned current = loadValue(address, item);
    // Signed items and unsigned items narrower than 4 bytes are compared as int32_t, and refusals
    // here give SMD_E_PARAM. Example: an unsigned 1-byte item at 250 with maximum 255, stepped by
    // +10, gives candidate 260. With clip it returns 255 and SMD_CLIP_MAX, and without clip it
    // returns SMD_E_PARAM.
    if (item->kind == SMD_KIND_SIGNED || item->size < 4) {
        // Compared as signed 32-bit numbers; the step sum wraps as a 32-bit word would.
        const int32_t candidate = static_cast<int32_t>(step ? *value + current : *value);
        if (candidate < item->minimum) {
            if (!clip)
                return SMD_E_PARAM;
            *value = static_cast<unsigned>(item->minimum);
            return SMD_CLIP_MIN;
        }
        if (candidate > item->maximum) {
            if (!clip)
                return SMD_E_PARAM;
            *value = static_cast<unsigned>(item->maximum);
            return SMD_CLIP_MAX;
        }
        *value = static_cast<unsigned>(candidate);
        return 0;
    }
    // For 4-byte unsigned items the step is a signed delta summed in 64 bits. Example: current 5
    // with *value 0xFFFFFFF6 (-10) sums to -5, so *value becomes 0 with SMD_CLIP_MIN even without
    // the clip bit.
    int status = 0;
    if (step) {
        const int64_t sum = static_cast<int64_t>(current) + static_cast<int32_t>(*value);
        if (sum < 0) {
            *value = 0;
            status = SMD_CLIP_MIN;
        } else if (sum > static_cast<int64_t>(UINT32_MAX)) {
            *value = UINT32_MAX;
            status = SMD_CLIP_MAX;
        } else {
            *value = static_cast<unsigned>(sum);
        }
    }
    const unsigned minimum = static_cast<unsigned>(item->minimum);
    const unsigned maximum = static_cast<unsigned>(item->maximum);
    // The range test runs after the step. It refuses without clip, or clips and replaces the
    // step's status. When the value is within range, the step's clip status is returned.
    if (*value < minimum) {
        if (!clip)
            return SMD_E_UNDER_MIN;
        *value = minimum;
        return SMD_CLIP_MIN;
    }
    if (*value > maximum) {
        if (!clip)
            return SMD_E_OVER_MAX;
        *value = maximum;
        return SMD_CLIP_MAX;
    }
    return status;
}

int CsmdCore::_wrSetupData(unsigned short /*check*/, unsigned value, unsigned char* address,
                           const T_SMD_ITEM* item)
{
    // A bit-pattern value carries the bits to write in its low 16 bits and the bit number in its
    // high 16. Any non-zero result counts as a change.
    if (item->kind == SMD_KIND_BITPTN)
        return CsmdLib::SetBitPtn(1, value & 0xFFFF, value >> 16, item->size, address);
    // A true result of StoreLe counts as a change.
    return CsmdLib::StoreLe(address, value, item->size) ? 1 : 0;
}

// Sets the channel's bit in the row of every block-assigned task slot; GetChChgAsgn reads and
// clears these bits. Ungrouped items mark nothing and return 0.
int CsmdCore::_markChannelChanged(const T_SMD_ITEM* item, unsigned short channel)
{
    if (item->group == 0)
        return 0;
    unsigned short channels = 0;
    unsigned stride = 0;
    unsigned* bits = nullptr;
    unsigned bytes = 0;
    if (m_model->SearchStrAry(item->group, &channels, &stride, &bits, &bytes) == 0 || bits == nullptr ||
        channel >= bytes * 8)
        return SMD_E_PARAM;
    const unsigned words = bytes / 4;
    for (unsigned slot = 0; slot < m_model->GetBlkAsgnTskNum(); ++slot)
        bits[slot * words + channel / 32] |= 1u << (channel % 32);
    return 0;
}

int CsmdCore::_setItemDataInd(unsigned short check, unsigned short mode, unsigned short index,
                              unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                              unsigned char* address, unsigned excludeMask, unsigned* taskBits,
                              unsigned* blockBits, bool raise, bool forFile, bool* accepted)
{
    *accepted = false;
    // The old value is taken before the check and the write, for the relation search.
    const unsigned old = loadValue(address, item);
    unsigned candidate = *value;
    const int st = _chkSetupData(check, &candidate, address, item);
    if (st < 0) {
        // A refused 4-byte step still reports the clamped sum.
        if (item->kind != SMD_KIND_BITPTN && item->kind != SMD_KIND_SIGNED && item->size == 4 &&
            (check & SMD_CHECK_STEP))
            *value = candidate;
        return st;
    }
    *value = candidate;
    *accepted = true;

    // The value is written even when it equals the stored one; only then are the marks skipped.
    const bool changed = _wrSetupData(check, candidate, address, item) != 0;
    // Forcing marks and flags an unchanged value, but only for non-file writes.
    const bool force = !forFile && (check & SMD_CHECK_FORCE) != 0;
    if (!changed && !force)
        return 0;

    const int chgStatus = _markChannelChanged(item, channel);
    m_model->SetDirtyFlg(mode & SMD_MODE_SELF, mode & SMD_MODE_OTHERS, channel, item, excludeMask);
    *taskBits |= item->taskMask;
    *blockBits |= item->block;

    int result = SMD_CHANGED;
    // File writes follow the ON_FILE rules, and their relation result is not merged into the
    // return value.
    const unsigned ruleBit = forFile ? SMD_REL_ON_FILE : SMD_REL_ON_WRITE;
    if (item->relationFlags & ruleBit) {
        const int rel =
            m_model->SearchRelation(item->relationFlags & SMD_REL_SELECTOR_MASK, check, index, item, old,
                                    candidate, channel, taskBits, blockBits, excludeMask);
        if (!forFile)
            result |= rel;
    }
    // When raise is false the caller gets taskBits and blockBits back and raises the flags itself.
    if (raise)
        m_model->SetFlg(mode & SMD_MODE_SELF, mode & SMD_MODE_OTHERS, *taskBits, *blockBits, 0, 0);
    // An error from channel marking takes precedence over SMD_CHANGED and the relation bits.
    return chgStatus != 0 ? chgStatus : result;
}

int CsmdCore::SetItemData(unsigned short check, unsigned short mode, unsigned short index, unsigned* value,
                          const T_SMD_ITEM* item, unsigned short channel)
{
    if (value == nullptr)
        return SMD_E_PARAM;
    // SMD_ALL_CHANNELS means all channels only for grouped items. For any other item it is passed
    // to _getAddress as it is.
    const bool all = channel == SMD_ALL_CHANNELS && item != nullptr && item->group != 0;
    unsigned char* address = nullptr;
    const int st = _getAddress(item, all ? 0 : channel, index, &address);
    if (st < 0)
        return st;
    unsigned short channels = 1;
    GetChNum(item, &channels);
    // The follow-up list holds at most 31 channels and its end entry; larger groups are refused whole.
    if (all && channels > SMD_GROUPINFO_MAX)
        return SMD_E_PARAM;

    // The lock covers the first write and all of its follow-ups.
    MemoryLock guard(this);
    const unsigned short first = all ? 0 : channel;
    unsigned taskBits = 0;
    unsigned blockBits = 0;
    bool accepted = false;
    int result = _setItemDataInd(check, mode, index, value, item, first, address, 0, &taskBits, &blockBits,
                                 true, false, &accepted);
    // Follow-ups run whenever the first value passed its check, even if nothing changed.
    if (accepted) {
        T_SMD_GROUPINFO entries[SMD_GROUPINFO_MAX];
        // The end marker comes first, so an empty follow-up list stays valid.
        entries[0] = {SMD_ALL_CHANNELS, 0, 0};
        if (all) {
            // Channel 0's stored (possibly clipped) value is copied to channels 1..n-1 with
            // exclude mask 0x20. Example: 4 channels give entries for 1, 2 and 3 and an end marker
            // at index 3.
            const unsigned stored = loadValue(address, item);
            unsigned n = 0;
            for (unsigned short ch = 1; ch < channels; ++ch)
                entries[n++] = {ch, stored, 0x20};
            entries[n] = {SMD_ALL_CHANNELS, 0, 0};
        } else {
            unsigned stored = *value;
            // Otherwise the model fills the follow-up list from the stored value, the item and the
            // channel.
            m_model->GetGroupInfo(&stored, item, channel, entries);
        }
        result |= _writeFollowUps(check, mode, index, item, entries);
    }
    return result;
}

int CsmdCore::_writeFollowUps(unsigned short check, unsigned short mode, unsigned short index,
                              const T_SMD_ITEM* item, const T_SMD_GROUPINFO* entries)
{
    // Follow-up channels take the stored value as it is: no step, whatever else the check word asks.
    const unsigned short followCheck = static_cast<unsigned short>(check & ~SMD_CHECK_STEP);
    int result = 0;
    // The loop stops at the end marker or after SMD_GROUPINFO_MAX entries. Failures are ORed into
    // the result, and the remaining entries are still written.
    for (unsigned i = 0; i < SMD_GROUPINFO_MAX && entries[i].channel != SMD_ALL_CHANNELS; ++i) {
        unsigned char* address = nullptr;
        const int st = _getAddress(item, entries[i].channel, index, &address);
        if (st < 0) {
            result |= st;
            continue;
        }
        unsigned v = entries[i].value;
        unsigned taskBits = 0;
        unsigned blockBits = 0;
        bool accepted = false;
        result |= _setItemDataInd(followCheck, mode, index, &v, item, entries[i].channel, address,
                                  entries[i].excludeMask, &taskBits, &blockBits, true, false, &accepted);
    }
    return result;
}

// Takes no lock and raises no flags. The collected bits are returned for the caller to raise.
int CsmdCore::SetItemDataWithNoLock(unsigned short check, unsigned short mode, unsigned short index,
                                    unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                                    unsigned excludeMask, unsigned* taskBits, unsigned* blockBits)
{
    return _setItemDataUnlocked(check, mode, index, value, item, channel, excludeMask, taskBits, blockBits,
                                false);
}

// Like SetItemDataWithNoLock, but it follows the file relation rules and ignores SMD_CHECK_FORCE.
int CsmdCore::SetItemDataForFile(unsigned short check, unsigned short mode, unsigned short index,
                                 unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                                 unsigned excludeMask, unsigned* taskBits, unsigned* blockBits)
{
    return _setItemDataUnlocked(check, mode, index, value, item, channel, excludeMask, taskBits, blockBits,
                                true);
}

int CsmdCore::_setItemDataUnlocked(unsigned short check, unsigned short mode, unsigned short index,
                                   unsigned* value, const T_SMD_ITEM* item, unsigned short channel,
                                   unsigned excludeMask, unsigned* taskBits, unsigned* blockBits,
                                   bool forFile)
{
    // Both bit words are reset to 0 on each call, so callers that gather bits over several items
    // must OR the results themselves.
    if (value == nullptr || taskBits == nullptr || blockBits == nullptr)
        return SMD_E_PARAM;
    *taskBits = 0;
    *blockBits = 0;
    unsigned char* address = nullptr;
    const int st = _getAddress(item, channel, index, &address);
    if (st < 0)
        return st;
    bool accepted = false;
    return _setItemDataInd(check, mode, index, value, item, channel, address, excludeMask, taskBits,
                           blockBits, false, forFile, &accepted);
}

int CsmdCore::BlkCopy(unsigned short op, unsigned char* dst, const unsigned char* src, unsigned size)
{
    MemoryLock guard(this);
    const int result = CsmdLib::MemCmpCpy(op, dst, src, size);
    return result;
}

// size must equal the image size exactly.
int CsmdCore::SaveImage(unsigned char* out, unsigned size)
{
    if (out == nullptr || size != m_size)
        return SMD_E_PARAM;
    MemoryLock guard(this);
    std::memcpy(out, m_work, m_size);
    return 0;
}

int CsmdCore::RestoreImage(const unsigned char* saved, unsigned size, unsigned short mode)
{
    if (saved == nullptr || size != m_size)
        return SMD_E_PARAM;
    MemoryLock guard(this);
    unsigned taskBits = 0;
    unsigned blockBits = 0;
    // Each item's whole array on each channel is compared with the saved bytes. Only ranges that
    // differ are marked, get dirty flags and add task and block bits.
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
        unsigned short channels = 1;
        GetChNum(item, &channels);
        const unsigned elements =
            (item->elementCount & SMD_ARRAY_BIT) ? (item->elementCount & ~SMD_ARRAY_BIT) : 1u;
        for (unsigned short ch = 0; ch < channels; ++ch) {
            unsigned char* address = nullptr;
            if (_getAddress(item, ch, 0, &address) < 0)
                continue;
            const std::size_t offset = static_cast<std::size_t>(address - m_work);
            // The compared length is clamped to the end of the image. Example: 4 elements of 2
            // bytes at offset m_size - 6 compare 6 bytes, not 8.
            const std::size_t bytes = std::min<std::size_t>(elements * item->size, m_size - offset);
            if (std::memcmp(address, saved + offset, bytes) == 0)
                continue;
            std::memcpy(address, saved + offset, bytes);
            _markChannelChanged(item, ch);
            m_model->SetDirtyFlg(mode & SMD_MODE_SELF, mode & SMD_MODE_OTHERS, ch, item, 0);
            taskBits |= item->taskMask;
            blockBits |= item->block;
        }
    }
    // Bytes that no item describes come back as well.
    std::memcpy(m_work, saved, m_size);
    // Flags are raised once, after the whole image is back, with the gathered bits.
    m_model->SetFlg(mode & SMD_MODE_SELF, mode & SMD_MODE_OTHERS, taskBits, blockBits, 1, 0);
    return 0;
}

int CsmdCore::CopySmdCore(CsmdCore* other)
{
    if (other == nullptr)
        return SMD_E_PARAM;
    // Copies this working image into the peer's, up to the smaller size, without a lock or flags.
    const unsigned n = m_size < other->m_size ? m_size : other->m_size;
    CsmdLib::MemNcpy(other->m_work, m_work, n);
    return 0;
}

// Maps a base-image pointer to the same offset in the working image, or to null outside the base
// image.
unsigned char* CsmdCore::_GetItemRealAdrs(void* place)
{
    unsigned char* p = static_cast<unsigned char*>(place);
    if (p < m_base || p >= m_base + m_size)
        return nullptr;
    return p - m_base + m_work;
}

int CsmdCore::_setChChgAsgn(unsigned bit, unsigned char value, unsigned* bits, unsigned bytes)
{
    if (bits == nullptr || bit >= bytes * 8)
        return SMD_E_PARAM;
    const unsigned words = bytes / 4;
    for (unsigned slot = 0; slot < m_model->GetBlkAsgnTskNum(); ++slot) {
        unsigned& word = bits[slot * words + bit / 32];
        // The bit is set or cleared in every slot's row; any value other than 1 clears it.
        if (value == 1)
            word |= 1u << (bit % 32);
        else
            word &= ~(1u << (bit % 32));
    }
    return 0;
}

int CsmdCore::MemoryAccessLock()
{
    return m_model->MemoryAccessLock(m_key);
}

int CsmdCore::MemoryAccessUnlock()
{
    return m_model->MemoryAccessUnlock(m_key);
}

int CsmdCore::GetDetailFlg(unsigned short task, unsigned* blocks)
{
    if (blocks == nullptr)
        return SMD_E_PARAM;
    // *blocks is zeroed before the model fills it, under the lock.
    MemoryLock guard(this);
    *blocks = 0;
    m_model->GetSubFlg(task, blocks);
    return 0;
}

int CsmdCore::GetDirtyFlg(unsigned short task, unsigned short channel, const T_SMD_ITEM* item)
{
    MemoryLock guard(this);
    // Only task % 32 picks the bit, so tasks 1 and 33 share one dirty bit.
    const int result = m_model->GetDirtyFlg(channel, item, 1u << (task % 32), 1);
    return result;
}

int CsmdCore::EntryKeyInf(unsigned key)
{
    // Stored without a lock; every later lock and unlock call passes this key.
    m_key = key;
    return 0;
}

int CsmdCore::RegistModelCallbackFunc(T_SMD_MODEL_CALLBACK fn)
{
    return m_model->RegistModelCallbackFunc(fn);
}

int CsmdCore::SetFlg(unsigned short mode, unsigned tasks, unsigned blocks, unsigned eventArg1,
                     unsigned eventArg2)
{
    // mode is split into its self and others parts, as for item writes.
    return m_model->SetFlg(mode & SMD_MODE_SELF, mode & SMD_MODE_OTHERS, tasks, blocks, eventArg1, eventArg2);
}

int CsmdCore::RecallPostProcess(unsigned* taskBits, unsigned* blockBits, unsigned excludeMask,
                                unsigned char postFlags)
{
    return m_model->RecallPostProcess(taskBits, blockBits, excludeMask, postFlags);
}
