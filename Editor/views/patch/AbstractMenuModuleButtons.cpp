// Captions of the routing buttons: the name of what a patch point holds.
#include "AbstractMenuModule.h"

#include <QAbstractButton>

#include "PatchAddress.h"
#include "PatchMemory.h"
#include "RoutingMenuPopup.h"

namespace {

// A null button is ignored. Otherwise the caption becomes the name of the ID held in cell
// (address, x, y).
void showSource(QAbstractButton* button, IMemAPI* api, int address, int x, int y)
{
    if (!button) {
        return;
    }
    button->setText(AbstractMenuModule::getSourceName(x, address, api, y));
}

} // namespace

void AbstractMenuModule::updateMonitorSource(int n, QAbstractButton* button, IMemAPI* api)
{
    // Each wrapper fixes the patch address and passes y = 0; only the channel strip wrapper (ab)
    // and the talkback mic wrapper (y) pass their own row.
    showSource(button, api, PatchAddress::MonMtrxMtrxInInPatch, n, 0);
}

void AbstractMenuModule::updateSpeakerSource(int n, QAbstractButton* button, IMemAPI* api, bool sub)
{
    // sub selects the sub input patch table instead of the speaker matrix input table.
    showSource(button, api, sub ? PatchAddress::SpProcSubInInPatch : PatchAddress::SpProcMtrxInInPatch, n, 0);
}

void AbstractMenuModule::updateReturnSource(int n, QAbstractButton* button, IMemAPI* api)
{
    showSource(button, api, PatchAddress::ChProcInInsertRtnInPatch, n, 0);
}

void AbstractMenuModule::updateChannelStripSource(int channel, int ab, QAbstractButton* button, IMemAPI* api)
{
    showSource(button, api, PatchAddress::ChProcInInPatch, channel, ab);
}

void AbstractMenuModule::updateTbMicSource(int x, int y, QAbstractButton* button, IMemAPI* api)
{
    showSource(button, api, PatchAddress::ComProcTbMicInPatch, x, y);
}

void AbstractMenuModule::updateDanteSource(int n, QAbstractButton* button, IMemAPI* api)
{
    showSource(button, api, PatchAddress::OutPatchDanteOutPatch, n, 0);
}

void AbstractMenuModule::updateAES_EBUSource(int n, QAbstractButton* button, IMemAPI* api)
{
    showSource(button, api, PatchAddress::OutPatchAesOutPatch, n, 0);
}

void AbstractMenuModule::updateAnalogSource(int n, QAbstractButton* button, IMemAPI* api)
{
    showSource(button, api, PatchAddress::OutPatchAnalogOutPatch, n, 0);
}

void AbstractMenuModule::updateSendDestination(int n, QAbstractButton* button, IMemAPI* api)
{
    if (!button) {
        return;
    }
    // The rate is read once and used both to find the carrier and to name it, so the lookup and
    // the name agree.
    const int fs = getFs(api);
    const SendCarrier carrier = findSendCarrier(n, fs, api);
    // The output's own name (label or default), not a source name.
    button->setText(carrier.address ? getChannelName(fs, carrier.menuID, api, true, false, nullptr)
                                    : QStringLiteral("---"));
}
