/*
 * Answers every format question from three constant tables, whose sizes are checked against the
 * header's counts at compile time. A speaker format's order choice is added to that format's first
 * order index. That index, less kFirstOrderIndex, selects the order text. Out-of-range formats or
 * indexes yield 0 or an empty string.
 */
#include "WizardFormats.h"

#include <iterator>

namespace WizardFormats {
namespace {

struct SpeakerFormat
{
    const char* name;
    int channels;
    int orders;
    int firstOrderIndex;
};

// Each row holds the name, channels, order choices and first order index. For example, 7.1 with
// order 1 gives 5 + 1 = 6, and text 6 - 2 = 4 is "L/C/R/Lss/Rss/Lrs/Rrs/LFE".
const SpeakerFormat kSpeaker[] = {
    {"Stereo", 2, 0, 1}, {"5.1", 6, 3, 2},    {"7.1", 8, 2, 5},
    {"7.1.2", 10, 2, 7}, {"7.1.4", 12, 1, 9}, {"9.1.2", 12, 1, 10},
};
static_assert(std::size(kSpeaker) == kSpeakerFormats, "one row per speaker format");

struct SourceFormat
{
    const char* name;
    int channels;
};

const SourceFormat kSource[] = {
    {"---", 0}, {"Mono", 1},   {"Stereo", 2}, {"5.1", 6},
    {"7.1", 8}, {"7.1.2", 10}, {"7.1.4", 12}, {"9.1.2", 12},
};
static_assert(std::size(kSource) == kSourceFormats, "one row per source format");

// Channel order indexes 2..10.
const char* const kOrderText[] = {
    "L/R/C/LFE/Ls/Rs",
    "L/C/R/Ls/Rs/LFE",
    "L/R/Ls/Rs/C/LFE",
    "L/R/C/LFE/Lrs/Rrs/Lss/Rss",
    "L/C/R/Lss/Rss/Lrs/Rrs/LFE",
    "L/R/C/LFE/Lrs/Rrs/Lss/Rss/Lts/Rts",
    "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts/Rts",
    "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2",
    "L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts",
};
static_assert(std::size(kOrderText) == kOrderIndexes, "one text per channel order");

bool isSpeaker(int format)
{
    return format >= 0 && format < kSpeakerFormats;
}

} // namespace

int speakerChannels(int format)
{
    return isSpeaker(format) ? kSpeaker[format].channels : 0;
}

QString speakerName(int format)
{
    return isSpeaker(format) ? QString::fromLatin1(kSpeaker[format].name) : QString();
}

int orderCount(int format)
{
    return isSpeaker(format) ? kSpeaker[format].orders : 0;
}

int sourceChannels(int format)
{
    // Format 0 counts as no channels.
    return format >= 1 && format < kSourceFormats ? kSource[format].channels : 0;
}

QString sourceName(int format)
{
    return format >= 0 && format < kSourceFormats ? QString::fromLatin1(kSource[format].name) : QString();
}

int channelOrderIndex(int format, int order)
{
    if (!isSpeaker(format)) {
        return 0;
    }
    // Stereo is always 1, which channelOrderText reads as empty. An unchecked order can reach
    // another format's text: 5.1 with order 5 gives 7.
    return format == 0 ? 1 : kSpeaker[format].firstOrderIndex + order;
}

QString channelOrderText(int index)
{
    const int i = index - kFirstOrderIndex;
    return i >= 0 && i < kOrderIndexes ? QString::fromLatin1(kOrderText[i]) : QString();
}

} // namespace WizardFormats
