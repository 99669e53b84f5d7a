// The key type table: from a key's function code (type << 16 | index) and the memory, which of the
// UserKeyLook flags hold. Reads parameters with y = 0 and uses them as returned.
#pragma once

#include <functional>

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
    int m_sourceFormat, m_hpCueSel, m_mainOutFormat, m_spFormat, m_fsInfo, m_cueOutFormat, m_slsOutFormat;
    int m_slsAutoCut, m_spMtrxInType, m_gpiInFunc, m_gpiInTrig, m_gpiOutFunc, m_gpiOutBehave;
};
