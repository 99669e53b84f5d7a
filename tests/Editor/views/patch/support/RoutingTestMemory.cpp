/*
 * Builds a fake memory in which each cell named in kItems has its maximum and string flag set, and
 * the rate index cell takes values from -100 to 100 starting at 1. set and setLabel assign cells
 * directly, bypassing setValue, so test setup stays out of the event log. getValue and setValue
 * record each call before handing it to FakeMemAPI, reads into both m_reads and m_events, writes
 * only into m_events; writeLog instead formats the base class's writes().
 */
#include "RoutingTestMemory.h"

#include <QStringList>

#include "PatchAddress.h"

namespace {

struct Item
{
    // instances and elements give the x and y ranges defined; labels have maximum 0 and text set,
    // which becomes isString.
    int address, instances, elements, maximum;
    bool text;
};

const Item kItems[] = {
    {PatchAddress::MonMtrxMainMonOutFormat, 1, 1, 32, false},
    {PatchAddress::MonMtrxCueOutFormat, 8, 1, 2, false},
    {PatchAddress::MonMtrxSlsOutFormat, 8, 1, 2, false},
    {PatchAddress::MonMtrxOutLabel, 32, 1, 0, true},
    {PatchAddress::SpProcFormat, 4, 1, 32, false},
    {PatchAddress::SpProcProcess, 4, 1, 1, false},
    {PatchAddress::SpProcMtrxInType, 32, 1, 2, false},
    {PatchAddress::SpProcMtrxOutLabel, 32, 1, 0, true},
    {PatchAddress::ComProcTbMicInPatch, 2, 2, 255, false},
    {PatchAddress::SpProcSubInInPatch, 6, 1, 255, false},
    {PatchAddress::ChProcInInPatch, 8, 2, 255, false},
    {PatchAddress::ChProcInInsertRtnInPatch, 8, 1, 255, false},
    {PatchAddress::MonMtrxMtrxInInPatch, 32, 1, 255, false},
    {PatchAddress::SpProcMtrxInInPatch, 32, 1, 255, false},
    {PatchAddress::InPatchAnalogDescript, 8, 1, 0, true},
    {PatchAddress::InPatchAesDescript, 16, 1, 0, true},
    {PatchAddress::InPatchDanteDescript, 64, 1, 0, true},
    {PatchAddress::OutPatchAnalogOutPatch, 8, 1, 255, false},
    {PatchAddress::OutPatchAnalogLock, 8, 1, 1, false},
    {PatchAddress::OutPatchAnalogDescript, 8, 1, 0, true},
    {PatchAddress::OutPatchAesOutPatch, 16, 1, 255, false},
    {PatchAddress::OutPatchAesLock, 16, 1, 1, false},
    {PatchAddress::OutPatchAesDescript, 16, 1, 0, true},
    {PatchAddress::OutPatchDanteOutPatch, 64, 1, 255, false},
    {PatchAddress::OutPatchDanteLock, 64, 1, 1, false},
    {PatchAddress::OutPatchDanteDescript, 64, 1, 0, true},
};

} // namespace

RoutingTestMemory::RoutingTestMemory()
{
    for (const Item& item : kItems) {
        for (int x = 0; x < item.instances; ++x) {
            for (int y = 0; y < item.elements; ++y) {
                Cell& c = cell(item.address, x, y);
                c.maximum = item.maximum;
                c.isString = item.text;
            }
        }
    }
    Cell& fs = cell(PatchAddress::DevFsInfo, 0, 0);
    // The wide range lets setFs store any test index, for example 0 or 5; the constructor starts
    // it at 1.
    fs.minimum = -100;
    fs.maximum = 100;
    fs.value = 1;
}

void RoutingTestMemory::setFs(int fs)
{
    cell(PatchAddress::DevFsInfo, 0, 0).value = fs;
}

void RoutingTestMemory::set(int address, int x, int y, int value)
{
    cell(address, x, y).value = value;
}

void RoutingTestMemory::setLabel(int address, int n, const std::string& text)
{
    // A label always goes to element 0 of instance n.
    cell(address, n, 0).text = text;
}

int RoutingTestMemory::getValue(int address, int x, int y, bool* ok) const
{
    // The log fields are mutable because getValue is const.
    m_reads.push_back({address, x, y});
    m_events << QStringLiteral("r %1:%2:%3").arg(address).arg(x).arg(y);
    return FakeMemAPI::getValue(address, x, y, ok);
}

bool RoutingTestMemory::setValue(int address, int x, int y, int value)
{
    m_events << QStringLiteral("w %1:%2:%3=%4").arg(address).arg(x).arg(y).arg(value);
    return FakeMemAPI::setValue(address, x, y, value);
}

std::vector<RoutingTestMemory::Read> RoutingTestMemory::reads() const
{
    return m_reads;
}

void RoutingTestMemory::clearReads()
{
    // Both logs are emptied, so write events recorded in m_events are dropped too.
    m_reads.clear();
    m_events.clear();
}

QStringList RoutingTestMemory::writeLog() const
{
    QStringList log;
    // Each write becomes "address:x:y=value", for example "12:3:0=40".
    for (const Write& w : writes()) {
        log << QStringLiteral("%1:%2:%3=%4").arg(w.address).arg(w.x).arg(w.y).arg(w.value);
    }
    return log;
}
