// A fake parameter memory laid out like the processor's for the monitor page and the user key panel: the
// address names with their real numbers, every cell those widgets read defined at 0, labels as texts.
#pragma once

#include <string>

class FakeMemAPI;
class IMemAPI;
class QWidget;

namespace MonitorMemory {

// Address numbers as the real memory has them.
enum Address {
    MainMonSourceSel = 0,
    MainMonSourceSourceLabel = 2,
    MainMonSourceFormat = 3,
    MainMonOutFormat = 5,
    CueSourceSel = 6,
    CueOutFormat = 10,
    SlsOutFormat = 11,
    HpMainMonSourceSel = 13,
    HpMainMonSourceSum = 14,
    HpCueSourceSel = 15,
    MainMonOutLevel = 28,
    MainMonOutLevelForRecall = 29,
    MainMonRefLevel = 30,
    MainMonSplOffsetLevel = 31,
    MainMonDimLevel = 34,
    MainMonDimOnForGui = 36,
    MainMonDimOnForTb = 38,
    MainMonOnCommonForGui = 44,
    MainMonDMixInt = 46,
    HpLevel = 53,
    HpOn = 54,
    SlsAutoCut = 66,
    GpiOutFunc = 75,
    GpiOutBehave = 76,
    GpiInTrig = 77,
    GpiInFunc = 78,
    SpFormat = 123,
    SpMtrxInType = 126,
    UserAssignFunction = 171,
    UserAssignLabel = 172,
    UserAssignColor = 173,
    DevFsInfo = 177,
    MainMonSourceSumForGui = 198,
    UserAssignable = 200,
};

// Names and defines every cell; levels range -1000..200, the SPL offset 0..2550, switches 0..1.
void define(FakeMemAPI& memory);
// What the main window does once all views are built: hands every control below root the memory.
void bindControls(QWidget* root, IMemAPI* api);
// A function code: type in the upper 16 bits, index in the lower.
constexpr int code(int type, int index)
{
    return (type << 16) | index;
}

} // namespace MonitorMemory
