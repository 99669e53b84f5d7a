// The key type table: from a key's function code (type << 16 | index) and the memory, which of the
// UserKeyLook flags hold. Reads parameters with y = 0 and uses them as returned.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "UserKeyLook.h"

class IMemAPI;

class UserKeyRules
{
public:
    enum FunctionType {
        None = 0,
        CustomFunction = 1,
        HeadphoneSource = 2,
        HeadphoneSourceSum = 3,
        MainMonitorSoloMute = 4,
        MainMonitorSoloMuteMode = 5,
        SpeakerSelect = 6,
        TBDestination = 7,
        VoiceOver = 8,
        VoiceOverStatus = 9,
        VoiceOverThrough = 10,
        RTBStatus = 11,
        OSCSource = 12,
        HeadphoneMute = 13,
        CueMute = 14,
        SLSMute = 15,
        LFEFilter = 16,
        LFETrim = 17,
        SnapshotRecall = 18,
        IIRFilterChange = 19,
        GenericFunction = 20,
    };

    explicit UserKeyRules(const IMemAPI* api);

    // While one is alive, each parameter is read from the memory once and then answered from a copy, so
    // that refreshing all keys reads the GPI tables and the speaker inputs once instead of once per key.
    // Each start and end of one drops the copies: a nested refresh reads afresh. GUI thread only.
    class SharedReads
    {
    public:
        explicit SharedReads(const UserKeyRules& rules);
        ~SharedReads();
        SharedReads(const SharedReads&) = delete;
        SharedReads& operator=(const SharedReads&) = delete;

    private:
        const UserKeyRules& m_rules;
    };

    // snapshotExists(i) is asked only for a snapshot recall key.
    UserKeyLook evaluate(unsigned code, bool talkbackMomentary,
                         const std::function<bool(int)>& snapshotExists) const;

private:
    int value(int address, int x) const;
    // A GPI input with a level trigger carries function (type, index).
    bool gpiLockOut(int type, int index) const;
    bool genericLatches(int index) const;
    int channelLimit() const;
    int lfeInputs() const;

    const IMemAPI* m_api;
    mutable int m_sharedReads = 0;
    // (address, x) -> value, filled only while a SharedReads is alive.
    mutable std::unordered_map<std::uint64_t, int> m_reads;
    int m_sourceFormat, m_hpCueSel, m_mainOutFormat, m_spFormat, m_fsInfo, m_cueOutFormat, m_slsOutFormat;
    int m_slsAutoCut, m_spMtrxInType, m_gpiInFunc, m_gpiInTrig, m_gpiOutFunc, m_gpiOutBehave;
};
