// Memory addresses of the parameters the matrix grid, its headers and its views read and write.
#pragma once

namespace MatrixAddress {

// MatrixController::lockRule reads this and MonMtrxCueOutFormat for x 0..7. A non-zero value at
// any x is required before monitor columns can lock.
constexpr int MonMtrxMainMonSourceFormat = 3;
constexpr int MonMtrxMainMonOutFormat = 5;
constexpr int MonMtrxCueSourceSel = 6;
constexpr int MonMtrxCueSourceFormat = 8;
constexpr int MonMtrxCueOutFormat = 10;
constexpr int MonMtrxHpCueSourceSel = 15;
constexpr int MonMtrxMatrxinTrim = 16;
constexpr int MonMtrxMatrxinMixLevel = 17;
constexpr int MonMtrxMatrxinOn = 18;
constexpr int MonMtrxStripTrim = 19;
constexpr int MonMtrxStripMixLevel = 20;
constexpr int MonMtrxStripMixOn = 21;
constexpr int MonMtrxStripSelectLRMono = 22;
constexpr int MonProcMainMonChAtt = 40;
constexpr int MonProcDownMixChAtt = 52;
constexpr int ComProcTbSpfLink = 59;
constexpr int ComProcTbDestOnForGui = 69;
constexpr int ChProcInName = 79;
// lockRule reads SpProcProcess for sets 0..3. For each set where it is non-zero, this set's
// SpProcFormat is added to the number of leading locked columns, except for administrators.
constexpr int SpProcFormat = 123;
constexpr int SpProcProcess = 124;
constexpr int SpProcMtrxInType = 126;
constexpr int SpProcMtrxInTrim = 127;
constexpr int SpProcMtrxInFilterChangeIIR = 128;
constexpr int SpProcMtrxInFilterMethod = 129;
constexpr int SpProcMtrxInFilterType = 130;
constexpr int SpProcMtrxInFilterTypeLfe = 131;
constexpr int SpProcMtrxInFilterTempIir = 132;
constexpr int SpProcMtrxInFilterLpfFreq = 133;
constexpr int SpProcMtrxInFilterHpfSlope = 134;
constexpr int SpProcMtrxInFilterLpfSlope = 135;
constexpr int SpProcMtrxInPatch = 136;
constexpr int MonMtrxMtrxInInPatch = 155;
constexpr int SpProcMtrxInInPatch = 157;
// MatrixController keeps this value as m_fs. Below 4, the grid maps output columns directly and
// uses eight strip rows. Otherwise, columns from 16 up are offset by 16 and four strip rows are
// used.
constexpr int DevFsInfo = 177;

} // namespace MatrixAddress
