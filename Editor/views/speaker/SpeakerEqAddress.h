// The speaker matrix parameters the EQ graph, band rows and pop-up window edit, by their memory addresses.
// x is the speaker matrix output 0..31; y is the band 0..5 unless noted.
#pragma once

namespace SpeakerEq {

enum Address {
    DevFsInfo = 177, // x 0, y 0: sample-rate index 0..5
    OutLabel = 137, // y 0
    Freq = 140,
    Gain = 141,
    QPeak = 142,
    QShelf = 143, // y 0 for band 0, 1 for band 5
    QNotch = 144, // y = band - 1 for bands 1..4
    Type = 145, // 0 peaking; 1 shelving on bands 0 and 5, notch on bands 1..4
};

constexpr int kBands = 6;
constexpr int kOutputs = 32;

// Bands 0 and 5 shelve; the four between them notch.
constexpr bool isEdgeBand(int band)
{
    return band == 0 || band == kBands - 1;
}

// The Q cell of band 0..5 while its type is peaking (alternative false) or shelving/notching (true).
struct QCell
{
    int address;
    int y;
};
constexpr QCell qCell(int band, bool alternative)
{
    if (!alternative) {
        return {QPeak, band};
    }
    if (isEdgeBand(band)) {
        return {QShelf, band == 0 ? 0 : 1};
    }
    return {QNotch, band - 1};
}

} // namespace SpeakerEq
