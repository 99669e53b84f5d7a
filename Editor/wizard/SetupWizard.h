// The setup wizard dialog. Until its pages are built it only says so and is cancelled; the answers below are
// what the main window reads after a finished run, and the three channel-count getters are real.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class VeskMemAPI;

class SetupWizard : public QDialog
{
    Q_OBJECT

public:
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
        int format = 0; // 0 none, 1..7 Mono .. 9.1.2
        int firstMenuId = 0; // 0 = not assigned
        QString label;
    };
    struct CueMix
    {
        int format = 0; // 0 none, 1 mono, 2 stereo
        int sourceMenuId = 0;
        int outputMenuId = 0;
    };

    SetupWizard(QWidget* parent, VeskMemAPI* memAPI);

    // Channels of a source format 1..7 (Mono 1, Stereo 2, 5.1 6, 7.1 8, 7.1.2 10, 7.1.4 12, 9.1.2 12); 0
    // else.
    static int getFormatChNum(int format);
    // Channels of the chosen speaker format; 0 for an index outside the formats.
    int getOutputChNum() const;
    // The main monitor channel-order value of the chosen format and order; 0 for an index outside the
    // formats.
    int getSurroundChOrder() const;

    // Answers.
    int m_fsIndex = 1;
    int m_speakerFormat = Stereo;
    int m_channelOrder = 0;
    int m_lfeFilter = 0;
    int m_lfeTrim10dB = 0;
    int m_bassManagement = 0;
    std::array<MonitorSource, 8> m_monitorSources{};
    std::array<int, 4> m_speakerSets{};
    std::array<CueMix, 4> m_cueMixes{};
    int m_talkbackMenuId = 0;

private:
    VeskMemAPI* m_pMemAPI;
};
