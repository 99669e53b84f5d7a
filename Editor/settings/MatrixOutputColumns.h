// The derived columns of the MISC tab's two output tables, as pure functions of the formats: which monitor
// path each monitor matrix output feeds, and which speaker set each speaker matrix output belongs to. Both
// give one text for each of the 32 rows, so a refresh rewrites every row and none keeps a stale text.
#pragma once

#include <QStringList>
#include <array>

namespace MatrixOutputColumns {

constexpr int kRows = 32;
constexpr int kCueOutputs = 8;
constexpr int kStudioSpeakers = 8;
constexpr int kSpeakerSets = 4;

// mainChannels: main monitor outputs; cue and studio: 0 off, 1 mono, 2 stereo per output. Main monitor
// channels first, then cue outputs 1-8, then studio speaker outputs 1-8, the rest "AUX nn" from 1. What does
// not fit into the 32 rows has no row.
QStringList monitorTypes(int mainChannels, const std::array<int, kCueOutputs>& cue,
                         const std::array<int, kStudioSpeakers>& studio);

// format: outputs each set uses; process: 0 when the set bypasses the speaker matrix (it takes no rows).
// Sets A to D in this order on consecutive rows; rows after the last set are blank.
QStringList speakerSets(const std::array<int, kSpeakerSets>& format,
                        const std::array<int, kSpeakerSets>& process);

} // namespace MatrixOutputColumns
