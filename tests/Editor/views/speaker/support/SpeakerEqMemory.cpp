/*
 * Fills a fake memory with the speaker EQ cells: define registers each address under its
 * SMD_ITEM_UID_ name, then writes default texts for every band of every output; setBand rewrites
 * one band's type, frequency, gain and Q text.
 */
#include "SpeakerEqMemory.h"

#include "FakeMemAPI.h"
#include "SpeakerEqAddress.h"

namespace SpeakerEqMemory {

namespace {

// Marks the cell as a string of at most 32 characters and stores the text in it.
void text(FakeMemAPI& memory, int address, int x, int y, const std::string& value)
{
    FakeMemAPI::Cell& c = memory.cell(address, x, y);
    c.isString = true;
    c.maxLength = 32;
    c.text = value;
}

} // namespace

void define(FakeMemAPI& memory)
{
    using namespace SpeakerEq;
    const struct
    {
        int address;
        const char* name;
    } names[] = {{DevFsInfo, "DevFsInfo"},          {OutLabel, "SpProcMtrxOutLabel"},
                 {Freq, "SpProcMtrxOutEqFreq"},     {Gain, "SpProcMtrxOutEqGain"},
                 {QPeak, "SpProcMtrxOutEqQPeak"},   {QShelf, "SpProcMtrxOutEqQShelv"},
                 {QNotch, "SpProcMtrxOutEqQNotch"}, {Type, "SpProcMtrxOutEqType"}};
    for (const auto& n : names) {
        memory.defineAddress(n.address, std::string("SMD_ITEM_UID_") + n.name);
    }
    memory.cell(DevFsInfo, 0, 0).maximum = 5;
    for (int x = 0; x < kOutputs; ++x) {
        text(memory, OutLabel, x, 0, "");
        for (int y = 0; y < kBands; ++y) {
            // Each band starts as type 0; the shelf and notch Q texts are written afterwards, so
            // they win over any Q text setBand put in the same cell.
            setBand(memory, x, y, 0, "1.00k", "0.0", "1.00");
            memory.cell(Type, x, y).maximum = 1;
        }
        text(memory, QShelf, x, 0, "0.71");
        text(memory, QShelf, x, 1, "0.71");
        for (int y = 0; y < 4; ++y) {
            text(memory, QNotch, x, y, "2.00");
        }
    }
}

void setBand(FakeMemAPI& memory, int x, int y, int type, const std::string& freq, const std::string& gain,
             const std::string& q)
{
    using namespace SpeakerEq;
    memory.cell(Type, x, y).value = type;
    text(memory, Freq, x, y, freq);
    text(memory, Gain, x, y, gain);
    // qCell picks the Q cell and the y within it from the band and whether the type is non-zero,
    // so the Q text follows the band's type.
    const QCell cell = qCell(y, type != 0);
    text(memory, cell.address, x, cell.y, q);
}

} // namespace SpeakerEqMemory
