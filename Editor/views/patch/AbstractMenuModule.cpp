/*
 * Answers menu-ID queries and builds the two composite menus of the routing mix-in. Each query
 * maps a menu ID to its routing block through routingBlockOf and compares it with that block's
 * extent at a sample-rate index read afresh from DevFsInfo. The output-patch queries scan the
 * analog, AES/EBU and Dante patch tables for a cell holding a channel strip's insert send ID. The
 * composite menus call the section builders in a fixed order, which is the order of the sections
 * in the pop-up.
 */
#include "AbstractMenuModule.h"

#include <QAction>

#include "PatchAddress.h"
#include "PatchMemory.h"
#include "RoutingBlocks.h"

int getFs(IMemAPI* api)
{
    return readCell(api, PatchAddress::DevFsInfo, 0);
}

bool setCheckMark(QAction* action, int menuID, int current)
{
    // One flag sets both checkable and checked, so a non-current action loses its check box
    // instead of showing an empty one.
    const bool t = menuID == current;
    action->setCheckable(t);
    action->setChecked(t);
    return t;
}

int AbstractMenuModule::getEndMenuID(int menuID, int fs)
{
    const RoutingBlock* b = routingBlockOf(menuID);
    // An ID outside every block yields 0 instead of a last ID.
    return b ? routingBlockLast(*b, fs) : 0;
}

bool AbstractMenuModule::existSourceChannel(int menuID, IMemAPI* api)
{
    const RoutingBlock* b = routingBlockOf(menuID);
    // An ID in no block counts as existing; any other ID exists up to its block's last ID at the
    // current rate.
    return !b || menuID <= routingBlockLast(*b, getFs(api));
}

bool AbstractMenuModule::existSndDestChannel(int n, IMemAPI* api)
{
    const int fs = getFs(api);
    const int send = kFirstInsertSendID + n;
    // Scans the Dante table at its rate-0 size, then reports whether the first carrier lies within
    // the current rate's size. A carrier at x 40 with a current size of 32 gives false.
    const int full = routingBlockSize(RoutingBlockId::Dante, 0);
    for (int x = 0; x < full; ++x) {
        const int v = readCell(api, PatchAddress::OutPatchDanteOutPatch, x);
        // The block check stops a value equal to send from matching when that value lies outside
        // the insert-send block.
        if (v == send && routingBlockOf(v) == &routingBlock(RoutingBlockId::ChStripInsSend)) {
            return x < routingBlockSize(RoutingBlockId::Dante, fs);
        }
    }
    return true;
}

namespace {

struct OutputPatch
{
    RoutingBlockId block;
    int address;
};

const OutputPatch kOutputPatches[] = {
    {RoutingBlockId::Analog, PatchAddress::OutPatchAnalogOutPatch},
    {RoutingBlockId::AesEbu, PatchAddress::OutPatchAesOutPatch},
    {RoutingBlockId::Dante, PatchAddress::OutPatchDanteOutPatch},
};

} // namespace

int AbstractMenuModule::getOutPatchMessageID(int menuID, int& index)
{
    for (const OutputPatch& p : kOutputPatches) {
        const RoutingBlock& b = routingBlock(p.block);
        // Matches against each block's rate-0 extent (lastByBand[0]), so an ID beyond the current
        // rate's part still maps. index is the offset from the block's first ID.
        if (menuID >= b.first && menuID <= b.lastByBand[0]) {
            index = menuID - b.first;
            return p.address;
        }
    }
    return 0;
}

bool AbstractMenuModule::getOutPatchAddress(int n, int fs, int address, int* index, IMemAPI* api)
{
    // An address that belongs to no output patch leaves outputs at 0, so the scan is empty and the
    // result is false.
    int outputs = 0;
    for (const OutputPatch& p : kOutputPatches) {
        if (p.address == address) {
            outputs = routingBlockSize(p.block, fs);
        }
    }
    const int send = kFirstInsertSendID + n;
    for (int x = 0; x < outputs; ++x) {
        const int v = readCell(api, address, x);
        // The value must also exist at fs, so a send beyond the rate's part does not count as
        // carried.
        if (v == send && routingBlockOf(v) == &routingBlock(RoutingBlockId::ChStripInsSend) &&
            routingIDExists(v, fs)) {
            // A null index only asks whether a carrier exists.
            if (index) {
                *index = x;
            }
            return true;
        }
    }
    return false;
}

void AbstractMenuModule::addMenuMonitorSource(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api,
                                              int current, bool defaultName, IWizardRoutingMarks* wizard)
{
    // This order sets the menu order: no-assign first, then the Dante, analog and AES/EBU ports,
    // the channel strip, bus and matrix outputs, and the oscillator last.
    addMenuNoAssign(menu, actions, current);
    addMenuDante(menu, actions, fs, api, current, defaultName, wizard);
    addMenuAnalog(menu, actions, api, current, defaultName, wizard);
    addMenuAES_EBU(menu, actions, api, current, defaultName, wizard);
    addMenuChStripOut(menu, actions, fs, current, wizard);
    addMenuChStripInsSend(menu, actions, fs, current, wizard);
    addMenuPFLBusOut(menu, actions, current, wizard);
    addMenuAFLBusOut(menu, actions, current, wizard);
    addMenuRTBBusOut(menu, actions, current, wizard);
    addMenuSpMatrixOut(menu, actions, fs, api, current, defaultName, wizard);
    addMenuAltSpeakerOut(menu, actions, api, current, wizard);
    addMenuOSC(menu, actions, current, wizard);
}

void AbstractMenuModule::addMenuOutput(QMenu* menu, RoutingActionMap* actions, int fs, IMemAPI* api,
                                       int current, bool defaultName, IWizardRoutingMarks* wizard)
{
    // The output menu offers only no-assign and the three port groups, through their output
    // builders.
    addMenuNoAssign(menu, actions, current);
    addMenuDanteOut(menu, actions, fs, api, current, defaultName, wizard);
    addMenuAnalogOut(menu, actions, api, current, defaultName, wizard);
    addMenuAES_EBUOut(menu, actions, api, current, defaultName, wizard);
}
