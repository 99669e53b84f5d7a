/*
 * Decides how each user-assignable key looks, using its function code and the current parameter
 * memory. The constructor resolves every parameter name to an address once. evaluate splits the
 * code into a type (high 16 bits) and an index (low 16 bits), then reads the parameters that type
 * needs through value. value goes straight to the memory unless a SharedReads is alive, in which
 * case it serves repeats from m_reads. The GPI helpers scan the input and output function tables
 * to find lock-outs and latching behaviour for a given type and index.
 */
#include "UserKeyRules.h"

#include <string>

#include "IMemAPI.h"

namespace {

// Table sizes that bound the scans below: GPI inputs, GPI outputs, cue source selectors and
// speaker matrix inputs.
constexpr int kGpiInputs = 16;
constexpr int kGpiOutputs = 10;
constexpr int kCueInputs = 8;
constexpr int kSpeakerMatrixInputs = 32;
// Level triggers ("High", "Low") lie below this; edge triggers lock nothing.
constexpr int kEdgeTrigger = 2;
// GPI input function types that lock a key of the same function.
constexpr int kGpiTalkbackDestination = 6;
constexpr int kGpiVoiceOver = 1;
constexpr int kGpiVoiceOverThrough = 2;
constexpr int kGpiCueMute = 9;
constexpr int kGpiSlsMute = 10;
constexpr int kGpiGeneric = 11;
// The GPI output function type that carries a generic key, and its pulse behaviour.
constexpr int kGpiOutGeneric = 8;
constexpr int kGpiOutPulse = 2;
constexpr int kLfeInputType = 2;
// At this sample-rate index and above the voice-over channels halve.
constexpr int kHighRateIndex = 4;

// Each parameter is looked up by its name with the SMD_ITEM_UID_ prefix, and the address is stored
// as returned.
int resolve(const IMemAPI* api, const char* name)
{
    return api->getAddress(std::string("SMD_ITEM_UID_") + name);
}

} // namespace

// All thirteen addresses are resolved here, once, so api must be usable at construction; only the
// pointer is kept, and value uses it on every read, so api must outlive the rules.
UserKeyRules::UserKeyRules(const IMemAPI* api)
    : m_api(api)
    , m_sourceFormat(resolve(api, "MonMtrxMainMonSourceFormat"))
    , m_hpCueSel(resolve(api, "MonMtrxHpCueSourceSel"))
    , m_mainOutFormat(resolve(api, "MonMtrxMainMonOutFormat"))
    , m_spFormat(resolve(api, "SpProcFormat"))
    , m_fsInfo(resolve(api, "DevFsInfo"))
    , m_cueOutFormat(resolve(api, "MonMtrxCueOutFormat"))
    , m_slsOutFormat(resolve(api, "MonMtrxSlsOutFormat"))
    , m_slsAutoCut(resolve(api, "ComProcSlsAutoCut"))
    , m_spMtrxInType(resolve(api, "SpProcMtrxInType"))
    , m_gpiInFunc(resolve(api, "ComProcGpiInFunc"))
    , m_gpiInTrig(resolve(api, "ComProcGpiInTrig"))
    , m_gpiOutFunc(resolve(api, "ComProcGpiOutFunc"))
    , m_gpiOutBehave(resolve(api, "ComProcGpiOutBehave"))
{
}

UserKeyRules::SharedReads::SharedReads(const UserKeyRules& rules)
    : m_rules(rules)
{
    // A counter rather than a flag keeps caching on until the outermost scope ends.
    ++m_rules.m_sharedReads;
    m_rules.m_reads.clear();
}

UserKeyRules::SharedReads::~SharedReads()
{
    // Clearing on every exit means an enclosing scope also re-reads after a nested one ends, and
    // no copy survives once the count is back at zero.
    --m_rules.m_sharedReads;
    m_rules.m_reads.clear();
}

int UserKeyRules::value(int address, int x) const
{
    // With no SharedReads alive every call reads the memory, and m_reads is left untouched.
    if (m_sharedReads == 0) {
        return m_api->getValue(address, x, 0, nullptr);
    }
    // The address goes in the high 32 bits and x in the low 32; casting through uint32_t first
    // stops a negative value from sign-extending into the other half. Address 5, x 3 gives key
    // 0x0000000500000003.
    const std::uint64_t key =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(address)) << 32 | static_cast<std::uint32_t>(x);
    auto found = m_reads.find(key);
    if (found == m_reads.end()) {
        // A miss reads once and stores the value; the iterator from emplace then answers this
        // call, and the stored value answers later ones.
        found = m_reads.emplace(key, m_api->getValue(address, x, 0, nullptr)).first;
    }
    return found->second;
}

// Each GPI input cell packs (type << 16 | index) like a key code, so both halves are compared.
// Type 6, index 2 matches a cell of 0x00060002. Only a level trigger (below kEdgeTrigger) locks,
// and the first such match returns true.
bool UserKeyRules::gpiLockOut(int type, int index) const
{
    for (int x = 0; x < kGpiInputs; ++x) {
        const unsigned code = static_cast<unsigned>(value(m_gpiInFunc, x));
        if (static_cast<int>(code >> 16) == type && static_cast<int>(code & 0xFFFF) == index &&
            value(m_gpiInTrig, x) < kEdgeTrigger) {
            return true;
        }
    }
    return false;
}

bool UserKeyRules::genericLatches(int index) const
{
    // Only the first output carrying the generic function with this index decides: any behaviour
    // other than pulse latches. With no such output the key does not latch.
    for (int x = 0; x < kGpiOutputs; ++x) {
        const unsigned code = static_cast<unsigned>(value(m_gpiOutFunc, x));
        if (static_cast<int>(code >> 16) == kGpiOutGeneric && static_cast<int>(code & 0xFFFF) == index) {
            return value(m_gpiOutBehave, x) != kGpiOutPulse;
        }
    }
    return false;
}

int UserKeyRules::channelLimit() const
{
    // Rate index 3 allows 8 voice-over channels; index 4 or higher allows 4.
    return value(m_fsInfo, 0) < kHighRateIndex ? 8 : 4;
}

int UserKeyRules::lfeInputs() const
{
    int count = 0;
    // Counts the speaker matrix inputs of LFE type. With two of them, LFE keys 0 and 1 are in
    // colour and key 2 is not.
    for (int x = 0; x < kSpeakerMatrixInputs; ++x) {
        if (value(m_spMtrxInType, x) == kLfeInputType) {
            ++count;
        }
    }
    return count;
}

UserKeyLook UserKeyRules::evaluate(unsigned code, bool talkbackMomentary,
                                   const std::function<bool(int)>& snapshotExists) const
{
    const unsigned type = code >> 16;
    const int i = static_cast<int>(code & 0xFFFF);
    UserKeyLook look;
    // Codes with types outside HeadphoneSource..GenericFunction, None and CustomFunction among
    // them, return the default-constructed look untouched.
    if (type < HeadphoneSource || type > GenericFunction) {
        return look;
    }
    look.shown = true;
    look.latching = true;
    // Most types: in colour when the function's target exists, active exactly then.
    auto colouredWhen = [&look](bool inColour) {
        look.inColour = inColour;
        look.active = inColour;
    };
    switch (type) {
    case HeadphoneSource:
        colouredWhen(value(m_sourceFormat, i) > 0);
        break;
    case HeadphoneSourceSum: {
        // The sum key is in colour only when no cue selector holds a positive value; one selected
        // cue source takes it out of colour.
        bool noCue = true;
        for (int x = 0; x < kCueInputs; ++x) {
            noCue = noCue && value(m_hpCueSel, x) <= 0;
        }
        colouredWhen(noCue);
        break;
    }
    case MainMonitorSoloMute:
        // Here i counts outputs: a main output format of 6 puts indices 0..5 in colour.
        colouredWhen(i < value(m_mainOutFormat, 0));
        break;
    case SpeakerSelect:
        colouredWhen(value(m_spFormat, i) > 0);
        break;
    case TBDestination:
        // Talkback destinations are always in colour. A level-triggered GPI on the same
        // destination makes them inactive, and they latch unless talkback is momentary.
        look.inColour = true;
        look.active = !gpiLockOut(kGpiTalkbackDestination, i);
        look.latching = !talkbackMomentary;
        break;
    case VoiceOver:
        colouredWhen(i < channelLimit());
        look.active = look.active && !gpiLockOut(kGpiVoiceOver, i);
        break;
    case VoiceOverThrough:
        colouredWhen(i < channelLimit());
        look.active = look.active && !gpiLockOut(kGpiVoiceOverThrough, i);
        break;
    case VoiceOverStatus:
    case RTBStatus:
        // Status keys only show state: never active and never latching, in colour within the
        // channel limit.
        look.inColour = i < channelLimit();
        look.active = false;
        look.latching = false;
        break;
    case CueMute:
        colouredWhen(value(m_cueOutFormat, i) > 0);
        look.active = look.active && !gpiLockOut(kGpiCueMute, i);
        break;
    case SLSMute: {
        // With auto-cut on, the key is inactive and shown undimmed, whatever the GPI lock says.
        const bool autoCut = value(m_slsAutoCut, i) != 0;
        colouredWhen(value(m_slsOutFormat, i) > 0);
        look.active = look.active && !autoCut && !gpiLockOut(kGpiSlsMute, i);
        look.undimmed = autoCut;
        break;
    }
    case LFEFilter:
    case LFETrim:
        colouredWhen(i < lfeInputs());
        break;
    case SnapshotRecall:
        // An empty snapshotExists counts as no snapshot, so the empty function is never called.
        colouredWhen(snapshotExists && snapshotExists(i));
        break;
    case GenericFunction:
        look.inColour = true;
        look.active = !gpiLockOut(kGpiGeneric, i);
        // Latching follows the GPI output behaviour here, not talkbackMomentary.
        look.latching = genericLatches(i);
        break;
    default: // 5, 12, 13, 19: always in colour and active
        colouredWhen(true);
        break;
    }
    return look;
}
