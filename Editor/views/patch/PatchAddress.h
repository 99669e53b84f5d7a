// Memory addresses of the parameters the routing menus read and write.
#pragma once

namespace PatchAddress {

// Each output group keeps its patch, lock and description cells at three consecutive addresses:
// Analog at 162 to 164, AES at 165 to 167 and Dante at 168 to 170.
constexpr int MonMtrxMainMonOutFormat = 5;
constexpr int MonMtrxCueOutFormat = 10;
constexpr int MonMtrxSlsOutFormat = 11;
constexpr int MonMtrxOutLabel = 12;
constexpr int SpProcFormat = 123;
constexpr int SpProcProcess = 124;
constexpr int SpProcMtrxInType = 126;
constexpr int SpProcMtrxOutLabel = 137;
constexpr int ComProcTbMicInPatch = 148;
constexpr int SpProcSubInInPatch = 150;
constexpr int ChProcInInPatch = 152;
constexpr int ChProcInInsertRtnInPatch = 154;
constexpr int MonMtrxMtrxInInPatch = 155;
constexpr int SpProcMtrxInInPatch = 157;
constexpr int InPatchAnalogDescript = 159;
constexpr int InPatchAesDescript = 160;
constexpr int InPatchDanteDescript = 161;
constexpr int OutPatchAnalogOutPatch = 162;
constexpr int OutPatchAnalogLock = 163;
constexpr int OutPatchAnalogDescript = 164;
constexpr int OutPatchAesOutPatch = 165;
constexpr int OutPatchAesLock = 166;
constexpr int OutPatchAesDescript = 167;
constexpr int OutPatchDanteOutPatch = 168;
constexpr int OutPatchDanteLock = 169;
constexpr int OutPatchDanteDescript = 170;
// The output tab observes this cell to redraw the sample-rate dependent Dante rows and captions;
// it is not tied to an output row.
constexpr int DevFsInfo = 177;

} // namespace PatchAddress
