// The parameters the speaker management view and its rows use besides the EQ cells, by memory address.
#pragma once

namespace SpeakerView {

enum Address {
    SubOutTrim = 125, // x direct output 0..5
    Format = 123, // x speaker set 0..3: outputs of the set, 0 unused
    Process = 124, // x speaker set 0..3: 1 through the matrix outputs, 0 to the direct outputs
    MtrxOutTrim = 138, // x output 0..31
    MtrxOutDelay = 139, // x output 0..31
    SubInInPatch = 150, // x direct output 0..5: routing menu ID of the source
};

constexpr int kDirectOutputs = 6;
constexpr int kSets = 4;

} // namespace SpeakerView
