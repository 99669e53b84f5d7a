// The channel layouts the setup wizard deals with: speaker formats, source formats and the nine surround
// channel orders. Constant tables shared by the wizard, its checks, its summary and its pages.
#pragma once

#include <QString>

namespace WizardFormats {

constexpr int kSpeakerFormats = 6; // "Stereo" .. "9.1.2"
constexpr int kSourceFormats = 8; // "---" .. "9.1.2"
constexpr int kFirstOrderIndex = 2; // channel order indexes 2..10; 1 is "Stereo"
constexpr int kOrderIndexes = 9;

// Output channels of speaker format 0..5; 0 for any other value.
int speakerChannels(int format);
// The name of speaker format 0..5; empty for any other value.
QString speakerName(int format);
// How many channel orders speaker format 0..5 offers (none for "Stereo"); 0 for any other value.
int orderCount(int format);
// Channels of source format 1..7; 0 for any other value.
int sourceChannels(int format);
// The name of source format 0..7; empty for any other value.
QString sourceName(int format);
// The channel order index of a speaker format and the order choice within it (1 for "Stereo" whatever the
// choice); 0 for a format outside 0..5. The choice is not limited.
int channelOrderIndex(int format, int order);
// The text of channel order index 2..10 ("L/R/C/LFE/Ls/Rs" ...); empty for any other index.
QString channelOrderText(int index);

} // namespace WizardFormats
