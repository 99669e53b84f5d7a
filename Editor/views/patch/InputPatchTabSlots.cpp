// The 90 row slots: each opens one row's routing menu under its source button, with the tab as the menu's
// parent. The chosen ID is written by the menu; the caption follows when the memory reports the change.
#include "InputPatchTab.h"

#include "PatchRowSlots.h"

namespace {

using Slot = void (InputPatchTab::*)();

// Each of these macros yields one member pointer followed by a comma, so a run of expansions forms
// an array initializer.
#define MONITOR_SLOT(n) &InputPatchTab::selectMonitorMatrixIn##n##Source,
#define STRIP_A_SLOT(n) &InputPatchTab::selectChannelStripIn##n##ASource,
#define STRIP_B_SLOT(n) &InputPatchTab::selectChannelStripIn##n##BSource,
#define SPEAKER_SLOT(n) &InputPatchTab::selectSpeakerMatrixIn##n##Source,
#define SEND_SLOT(n) &InputPatchTab::selectAltSpeakerSend##n##Source,

// Row n of a group is element n - 1 of its array, so each array lists the slots in row order.
const Slot kMonitorSlots[] = {ROWS_32(MONITOR_SLOT)};
const Slot kStripASlots[] = {ROWS_8(STRIP_A_SLOT)};
const Slot kStripBSlots[] = {ROWS_8(STRIP_B_SLOT)};
const Slot kSpeakerSlots[] = {ROWS_32(SPEAKER_SLOT)};
const Slot kSendSlots[] = {ROWS_6(SEND_SLOT)};
// Listed as 1-1, 1-2, 2-1, 2-2, matching the element 2 (a - 1) + (b - 1) the slots use: row 2-1 is
// element 2.
const Slot kTalkbackSlots[] = {
    &InputPatchTab::selectTalkbackMicIn11Source, &InputPatchTab::selectTalkbackMicIn12Source,
    &InputPatchTab::selectTalkbackMicIn21Source, &InputPatchTab::selectTalkbackMicIn22Source};

} // namespace

// Hands each group's slot array to connectRowSlotFamilies, one family per group in the groups'
// order.
void InputPatchTab::connectRowSlots()
{
    // The order must follow the group values from 1 up: monitor, strip A, strip B, speaker, send,
    // talkback.
    const RowSlotFamily<InputPatchTab> families[] = {family(kMonitorSlots), family(kStripASlots),
                                                     family(kStripBSlots),  family(kSpeakerSlots),
                                                     family(kSendSlots),    family(kTalkbackSlots)};
    // Group 0 is None, the value used while no selection is in progress, so it has no family and
    // the array holds GroupCount - 1 entries, the groups that locate walks.
    static_assert(sizeof(families) / sizeof(families[0]) == GroupCount - 1, "one slot family per group");
    connectRowSlotFamilies(this, families);
}

// n is the 1-based row in the slot's name; the menu gets the 0-based row n - 1 and that row's
// source button to open under.
#define DEFINE_MONITOR(n)                                                                                    \
    void InputPatchTab::selectMonitorMatrixIn##n##Source()                                                   \
    {                                                                                                        \
        selectMonitorSource(this, n - 1, m_monitorMatrixInSources.value(n - 1), m_pMemAPI);                  \
    }
// The 0 after the row selects the A side of the channel strip; the B slots pass 1.
#define DEFINE_STRIP_A(n)                                                                                    \
    void InputPatchTab::selectChannelStripIn##n##ASource()                                                   \
    {                                                                                                        \
        selectChannelStripSource(this, n - 1, 0, m_channelStripInASources.value(n - 1), m_pMemAPI);          \
    }
#define DEFINE_STRIP_B(n)                                                                                    \
    void InputPatchTab::selectChannelStripIn##n##BSource()                                                   \
    {                                                                                                        \
        selectChannelStripSource(this, n - 1, 1, m_channelStripInBSources.value(n - 1), m_pMemAPI);          \
    }
// The last argument false tells the speaker menu that this is a matrix input; the send slots pass
// true.
#define DEFINE_SPEAKER(n)                                                                                    \
    void InputPatchTab::selectSpeakerMatrixIn##n##Source()                                                   \
    {                                                                                                        \
        selectSpeakerSource(this, n - 1, m_speakerMatrixInSources.value(n - 1), m_pMemAPI, false);           \
    }
// Send rows use the same speaker routing menu as the matrix inputs, told apart only by the final
// flag.
#define DEFINE_SEND(n)                                                                                       \
    void InputPatchTab::selectAltSpeakerSend##n##Source()                                                    \
    {                                                                                                        \
        selectSpeakerSource(this, n - 1, m_altSpeakerSendSources.value(n - 1), m_pMemAPI, true);             \
    }
// Talkback row a-b is (x, y) = (a - 1, b - 1), element 2 (a - 1) + (b - 1) of its list.
#define DEFINE_TALKBACK(a, b)                                                                                \
    void InputPatchTab::selectTalkbackMicIn##a##b##Source()                                                  \
    {                                                                                                        \
        selectTbMicSource(this, a - 1, b - 1, m_talkbackMicInSources.value(2 * (a - 1) + (b - 1)),           \
                          m_pMemAPI);                                                                        \
    }

// clang-format off
ROWS_32(DEFINE_MONITOR)
ROWS_8(DEFINE_STRIP_A)
ROWS_8(DEFINE_STRIP_B)
ROWS_32(DEFINE_SPEAKER)
ROWS_6(DEFINE_SEND)
DEFINE_TALKBACK(1, 1)
DEFINE_TALKBACK(1, 2)
DEFINE_TALKBACK(2, 1)
DEFINE_TALKBACK(2, 2)
// clang-format on
