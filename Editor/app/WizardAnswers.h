// The setup wizard's answers as the main window applies them to a new setup, with the channel counts the
// wizard derives from them. EditorWindow fills one from the finished wizard; tests build them directly.
#pragma once

#include <QString>
#include <array>

struct WizardAnswers
{
    enum SpeakerFormat {
        Stereo = 0,
        Surround51,
        Surround71,
        Surround712,
        Surround714,
        Surround912,
        SpeakerFormatCount
    };

    struct MonitorSource
    {
        int format = 0; // 0 none, 1..7 Mono, Stereo, 5.1, 7.1, 7.1.2, 7.1.4, 9.1.2
        int channels = 0; // channels of the format, 0 for none
        int firstMenuId = 0; // 0 = not assigned
        QString label;
    };
    struct CueMix
    {
        int format = 0; // 0 none, 1 mono, 2 stereo: also its channel count
        int sourceMenuId = 0;
        int outputMenuId = 0;
        bool complete() const { return format != 0 && sourceMenuId != 0 && outputMenuId != 0; }
    };

    int fsIndex = 0;
    int speakerFormat = Stereo;
    int channelOrder = 0;
    int outputChannels = 2; // channels of the speaker format
    int surroundChOrder = 1; // value of the main monitor channel-order parameter
    bool lfeFilter = false;
    bool lfeTrim = false;
    bool bassManagement = false;
    std::array<MonitorSource, 8> sources{};
    std::array<int, 4> speakerSets{}; // first output menu ID of sets A..D, 0 = not used
    std::array<CueMix, 4> cues{};
    int talkbackMenuId = 0;
};
