#include "PrmTbl.h"

#include "PTCompAttack.h"
#include "PTCompRatio.h"
#include "PTCompRelease.h"
#include "PTCompThreshold.h"
#include "PTEqQNotch.h"
#include "PTEqQPeak.h"
#include "PTEqQShelv.h"
#include "PTFaderLv.h"
#include "PTFreq.h"
#include "PTLipSyncDelay.h"
#include "PTMasterLv.h"
#include "PTSPL.h"
#include "PTSceneRecentNum.h"
#include "PTSpMatrixDelay.h"

PrmTbl PrmTbl::makeStandard()
{
    PrmTbl r;
    auto freq = std::make_shared<PTFreq>();
    for (int a : {96, 91, 93, 140}) {
        r.add(a, freq);
    }
    r.add(113, std::make_shared<PTFaderLv>());
    auto master = std::make_shared<PTMasterLv>();
    for (int a : {28, 30, 53}) {
        r.add(a, master);
    }
    r.add(31, std::make_shared<PTSPL>());
    r.add(103, std::make_shared<PTCompThreshold>());
    r.add(105, std::make_shared<PTCompAttack>());
    r.add(106, std::make_shared<PTCompRelease>());
    r.add(104, std::make_shared<PTCompRatio>());
    r.add(98, std::make_shared<PTEqQPeak>());
    r.add(99, std::make_shared<PTEqQShelv>());
    r.add(100, std::make_shared<PTEqQNotch>());
    r.add(39, std::make_shared<PTLipSyncDelay>());
    r.add(142, std::make_shared<PTEqQPeak>());
    r.add(143, std::make_shared<PTEqQShelv>());
    r.add(144, std::make_shared<PTEqQNotch>());
    r.add(139, std::make_shared<PTSpMatrixDelay>());
    auto recent = std::make_shared<PTSceneRecentNum>();
    r.add(174, recent);
    r.add(175, recent);
    return r;
}

void PrmTbl::add(int address, std::shared_ptr<ParameterTable> table)
{
    m_tables[address] = std::move(table);
}

ParameterTable* PrmTbl::getTbl(int address) const
{
    auto it = m_tables.find(address);
    return it == m_tables.end() ? nullptr : it->second.get();
}

bool PrmTbl::toMemAPIValue(CsmdApi* api, int address, int& value) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    value = t->toMemAPIValue(value, api);
    return true;
}

bool PrmTbl::toMemAPIValue2(CsmdApi* api, int address, int& value) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    value = t->toMemAPIValue2(value, api);
    return true;
}

bool PrmTbl::fromMemAPIValue(int address, unsigned int& value) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    value = static_cast<unsigned int>(t->fromMemAPIValue(static_cast<int>(value)));
    return true;
}

bool PrmTbl::minimum(CsmdApi* api, int address, int x, int y, int& out) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    out = t->minimum(x, y, api);
    return true;
}

bool PrmTbl::maximum(CsmdApi* api, int address, int x, int y, int& out) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    out = t->maximum(x, y, api);
    return true;
}

bool PrmTbl::def(CsmdApi* api, int address, int x, int y, int& out) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    out = t->def(address, x, y, api);
    return true;
}
