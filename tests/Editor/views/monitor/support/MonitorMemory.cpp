/*
 * Builds the fake memory used by the monitor tests and connects widgets to a memory. define walks
 * one table of items, registering each under the same SMD_ITEM_UID_ name the real memory uses and
 * giving every cell of its columns and rows a range and a text flag; the UserAssignable lamps are
 * added after the table under their own name. Tests call define before writing values, and
 * bindControls once the widgets are built, so each control found under the root receives the API.
 */
#include "MonitorMemory.h"

#include <QWidget>

#include "AbstractController.h"
#include "FakeMemAPI.h"

namespace MonitorMemory {

namespace {

// One address: its cells span xs columns and ys rows, all sharing the same minimum, maximum and
// text flag.
struct Item
{
    int address;
    const char* name;
    int xs, ys;
    int minimum, maximum;
    bool text;
};

// UserAssignColor is the only item with three rows, one per colour component for each of the 35
// keys.
const Item kItems[] = {
    {MainMonSourceSel, "MonMtrxMainMonSourceSel", 8, 1, 0, 1, false},
    {MainMonSourceSourceLabel, "MonMtrxMainMonSourceSourceLabel", 8, 1, 0, 0, true},
    {MainMonSourceFormat, "MonMtrxMainMonSourceFormat", 8, 1, 0, 8, false},
    {MainMonOutFormat, "MonMtrxMainMonOutFormat", 1, 1, 0, 8, false},
    {CueSourceSel, "MonMtrxCueSourceSel", 8, 1, 0, 1, false},
    {CueOutFormat, "MonMtrxCueOutFormat", 8, 1, 0, 8, false},
    {SlsOutFormat, "MonMtrxSlsOutFormat", 8, 1, 0, 8, false},
    {HpMainMonSourceSel, "MonMtrxHpMainMonSourceSel", 8, 1, 0, 1, false},
    {HpMainMonSourceSum, "MonMtrxHpMainMonSourceSum", 1, 1, 0, 1, false},
    {HpCueSourceSel, "MonMtrxHpCueSourceSel", 8, 1, 0, 1, false},
    {MainMonOutLevel, "MonProcMainMonOutLevel", 1, 1, -1000, 200, false},
    {MainMonOutLevelForRecall, "MonProcMainMonOutLevelForRecall", 1, 1, -1000, 200, false},
    {MainMonRefLevel, "MonProcMainMonRefLevel", 1, 1, -1000, 200, false},
    {MainMonSplOffsetLevel, "MonProcMainMonSplOffsetLevel", 1, 1, 0, 2550, false},
    {MainMonDimLevel, "MonProcMainMonDimLevel", 1, 1, -1000, 0, false},
    {MainMonDimOnForGui, "MonProcMainMonDimOnForGui", 1, 1, 0, 1, false},
    {MainMonDimOnForTb, "MonProcMainMonDimOnForTb", 1, 1, 0, 1, false},
    {MainMonOnCommonForGui, "MonProcMainMonOnCommonForGui", 1, 1, 0, 1, false},
    {MainMonDMixInt, "MonProcMainMonDMixInt", 1, 1, 0, 1, false},
    {HpLevel, "MonProcHpLevel", 1, 1, -1000, 100, false},
    {HpOn, "MonProcHpOn", 1, 1, 0, 1, false},
    {SlsAutoCut, "ComProcSlsAutoCut", 8, 1, 0, 1, false},
    {GpiOutFunc, "ComProcGpiOutFunc", 10, 1, 0, 0x7fffffff, false},
    {GpiOutBehave, "ComProcGpiOutBehave", 10, 1, 0, 2, false},
    {GpiInTrig, "ComProcGpiInTrig", 16, 1, 0, 3, false},
    {GpiInFunc, "ComProcGpiInFunc", 16, 1, 0, 0x7fffffff, false},
    {SpFormat, "SpProcFormat", 4, 1, 0, 8, false},
    {SpMtrxInType, "SpProcMtrxInType", 32, 1, 0, 3, false},
    {UserAssignFunction, "UserAssignFunction", 35, 1, 0, 0x7fffffff, false},
    {UserAssignLabel, "UserAssignLabel", 35, 1, 0, 0, true},
    {UserAssignColor, "UserAssignColor", 35, 3, 0, 255, false},
    {DevFsInfo, "DevFsInfo", 1, 1, 0, 5, false},
    {MainMonSourceSumForGui, "MonMtrxMainMonSourceSumForGui", 1, 1, 0, 1, false},
};

} // namespace

void define(FakeMemAPI& memory)
{
    for (const Item& item : kItems) {
        memory.defineAddress(item.address, std::string("SMD_ITEM_UID_") + item.name);
        for (int x = 0; x < item.xs; ++x) {
            for (int y = 0; y < item.ys; ++y) {
                FakeMemAPI::Cell& c = memory.cell(item.address, x, y);
                c.minimum = item.minimum;
                c.maximum = item.maximum;
                c.isString = item.text;
                // Every cell, numeric or text, gets a length limit of 17.
                c.maxLength = 17;
            }
        }
    }
    // Defined outside the table because its name lacks the SMD_ITEM_UID_ prefix; one 0..1 lamp per
    // key, matching the 35 columns of the UserAssign items.
    memory.defineAddress(UserAssignable, "ITEM_UID_UserAssignable");
    for (int k = 0; k < 35; ++k) {
        FakeMemAPI::Cell& c = memory.cell(UserAssignable, k, 0);
        c.minimum = 0;
        c.maximum = 1;
    }
}

void bindControls(QWidget* root, IMemAPI* api)
{
    // findChildren returns descendants only, so the root is checked on its own first; this lets a
    // test bind a single controller directly.
    if (auto* control = dynamic_cast<AbstractController*>(root)) {
        control->setMemAPI(api);
    }
    // findChildren searches recursively by default, so controls nested inside child widgets are
    // reached too.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<AbstractController*>(child)) {
            control->setMemAPI(api);
        }
    }
}

} // namespace MonitorMemory
