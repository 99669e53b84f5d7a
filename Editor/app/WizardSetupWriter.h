// Turns the setup wizard's answers into parameter values of a freshly initialised memory: sample rate,
// monitor and speaker formats, the routing of sources, speaker sets and cue mixes, talkback, speaker
// output labels, bass management and a starting set of user-assignable keys. Every write goes through
// IMemAPI in a fixed order; the caller holds the device bracket around it.
#pragma once

#include "WizardAnswers.h"

class IMemAPI;

class WizardSetupWriter
{
public:
    explicit WizardSetupWriter(IMemAPI* memAPI);

    // Everything, in order; ends with the speaker side and the keys.
    void apply(const WizardAnswers& answers);
    // Monitor matrix output labels, and the speaker matrix output labels of speaker set A.
    void setSpeakerOutputLabel(const WizardAnswers& answers);
    // Speaker matrix inputs, channel types, filters and crosspoints of speaker set A.
    void setBassManagement(const WizardAnswers& answers);
    // The low-pass of the LFE speaker matrix input, when the LFE filter is on.
    void setLFEProcessSetting(const WizardAnswers& answers, int input);
    void initUserAssignable(const WizardAnswers& answers);

    // Where base channel k of a source of sourceFormat lands on its ports, for the chosen speaker format
    // and channel order.
    static int sourcePosition(const WizardAnswers& answers, int sourceFormat, int k);
    // The speaker matrix output of base channel k of the main monitor.
    static int speakerPosition(const WizardAnswers& answers, int k);

private:
    void routeSources(const WizardAnswers& answers, int& input, int& sourceChannels);
    void routeSpeakerSets(const WizardAnswers& answers);
    void routeCues(const WizardAnswers& answers, int input, int sourceChannels);
    void routeCueOutputs(const WizardAnswers& answers);
    void setKey(int key, int function, const char* label, unsigned rgb);
    void setKey(int key, int function, const std::string& label, unsigned rgb);
    int value(int address, int x) const;

    IMemAPI* m_pMemAPI;
};
