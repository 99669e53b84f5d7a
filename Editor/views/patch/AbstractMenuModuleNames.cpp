// Names of ports, matrix outputs and routing menu IDs.
#include "AbstractMenuModule.h"

#include <algorithm>

#include "IWizardRoutingMarks.h"
#include "PatchAddress.h"
#include "PatchMemory.h"
#include "RoutingBlocks.h"
#include "RoutingTitles.h"

namespace {

const QString kNone = QStringLiteral("---");
constexpr int kSpeakerSets = 4;
constexpr int kCues = 8;

// A stored label is used unless defaultName is set or the label is empty. The default counts from
// 1, so n 0 gives "Dante In 01"; the analog formats use %0d, which adds no padding.
QString portLabel(int n, IMemAPI* api, bool defaultName, int address, const char* format)
{
    const QString label = readLabel(api, address, n);
    if (defaultName || label.isEmpty()) {
        return QString::asprintf(format, n + 1);
    }
    return label;
}

// Walks the speaker sets A..D that run through the speaker matrix (matrix true) or go to the direct outputs
// (matrix false). Names output n after its set, or gives the number of outputs of all those sets.
bool speakerSetName(int n, IMemAPI* api, bool matrix, QString* name, int* total)
{
    // running is the first output index of the current set. Sets whose process flag differs from
    // matrix are skipped and take up no outputs.
    int running = 0;
    for (int s = 0; s < kSpeakerSets; ++s) {
        const bool process = readCell(api, PatchAddress::SpProcProcess, s) != 0;
        if (process != matrix) {
            continue;
        }
        // A negative format counts as no outputs.
        const int count = std::max(0, readCell(api, PatchAddress::SpProcFormat, s));
        if (n >= running && n < running + count) {
            *name = QStringLiteral("Speaker Set %1 %2").arg(QChar('A' + s)).arg(n - running + 1);
            return true;
        }
        running += count;
    }
    *total = running;
    return false;
}

// Cue or studio speaker outputs from *running on; advances *running past them.
bool monitorGroupName(int n, IMemAPI* api, int address, const char* stem, int* running, QString* name)
{
    // Walks the eight groups in order, numbering them from 1.
    for (int k = 1; k <= kCues; ++k) {
        const int count = std::max(0, readCell(api, address, k - 1));
        if (n >= *running && n < *running + count) {
            const int pos = n - *running;
            *name = QString::fromLatin1(stem) + QString::number(k);
            // A one-output group gets "(Mono)". In a wider group only the last two outputs get L
            // and R: a 6-output group names its fifth output "- L" and its sixth "- R", and leaves
            // the first four plain.
            if (count == 1) {
                *name += QStringLiteral(" (Mono)");
            } else if (pos == count - 1) {
                *name += QStringLiteral(" - R");
            } else if (pos == count - 2) {
                *name += QStringLiteral(" - L");
            }
            return true;
        }
        *running += count;
    }
    // On a miss, *running has moved past all eight groups, so the caller can try the next kind of
    // group or number the outputs that follow.
    return false;
}

} // namespace

QString AbstractMenuModule::getDanteInLabel(int n, IMemAPI* api, bool defaultName)
{
    return portLabel(n, api, defaultName, PatchAddress::InPatchDanteDescript, "Dante In %02d");
}

QString AbstractMenuModule::getDanteOutLabel(int n, IMemAPI* api, bool defaultName)
{
    return portLabel(n, api, defaultName, PatchAddress::OutPatchDanteDescript, "Dante Out %02d");
}

QString AbstractMenuModule::getAnalogInLabel(int n, IMemAPI* api, bool defaultName)
{
    return portLabel(n, api, defaultName, PatchAddress::InPatchAnalogDescript, "Analog In %0d");
}

QString AbstractMenuModule::getAnalogOutLabel(int n, IMemAPI* api, bool defaultName)
{
    return portLabel(n, api, defaultName, PatchAddress::OutPatchAnalogDescript, "Analog Out %0d");
}

QString AbstractMenuModule::getAES_EBUInLabel(int n, IMemAPI* api, bool defaultName)
{
    return portLabel(n, api, defaultName, PatchAddress::InPatchAesDescript, "AES/EBU In %02d");
}

QString AbstractMenuModule::getAES_EBUOutLabel(int n, IMemAPI* api, bool defaultName)
{
    return portLabel(n, api, defaultName, PatchAddress::OutPatchAesDescript, "AES/EBU Out %02d");
}

QString AbstractMenuModule::getSpMatrixOutLabel(int n, IMemAPI* api, bool defaultName)
{
    const QString label = readLabel(api, PatchAddress::SpProcMtrxOutLabel, n);
    // defaultName gives the plain matrix number and ignores both the label and the speaker sets.
    if (defaultName) {
        return QString::asprintf("SPK Matrix Out %02d", n + 1);
    }
    if (!label.isEmpty()) {
        return label;
    }
    QString name;
    int total = 0;
    if (speakerSetName(n, api, true, &name, &total)) {
        return name;
    }
    // Outputs past all matrix speaker sets are numbered from 1 after them: with sets totalling 6,
    // n 6 gives "SPK Matrix Out 01".
    return QString::asprintf("SPK Matrix Out %02d", n + 1 - total);
}

QString AbstractMenuModule::getAltSpkOutLabel(int n, IMemAPI* api)
{
    QString name;
    int total = 0;
    if (speakerSetName(n, api, false, &name, &total)) {
        return name;
    }
    // Direct outputs past the direct speaker sets are numbered from 1 after them, under the
    // direct-output stem.
    return routingTitle(RoutingTitle::DirectSpkOutStem) + QLatin1Char(' ') + QString::number(n + 1 - total);
}

QString AbstractMenuModule::getMonitorMatrixOutLabel(int n, IMemAPI* api, bool defaultName)
{
    const QString label = readLabel(api, PatchAddress::MonMtrxOutLabel, n);
    if (!defaultName && !label.isEmpty()) {
        return label;
    }
    // Outputs run in this order: main monitor, then the cue groups, then the studio groups, then
    // AUX numbered from 1 after all of them.
    int running = std::max(0, readCell(api, PatchAddress::MonMtrxMainMonOutFormat, 0));
    if (n < running) {
        return QString::asprintf("Main Monitor %02d", n + 1);
    }
    QString name;
    if (monitorGroupName(n, api, PatchAddress::MonMtrxCueOutFormat, "Cue ", &running, &name) ||
        monitorGroupName(n, api, PatchAddress::MonMtrxSlsOutFormat, "STU ", &running, &name)) {
        return name;
    }
    return QString::asprintf("AUX %02d", n + 1 - running);
}

QString AbstractMenuModule::getChannelName(int fs, int menuID, IMemAPI* api, bool output, bool defaultName,
                                           IWizardRoutingMarks* wizard)
{
    // Only IDs that exist at fs reach the dereference below, which takes the block from
    // routingBlockOf as non-null for them.
    if (!routingIDExists(menuID, fs)) {
        return kNone;
    }
    const RoutingBlock& b = *routingBlockOf(menuID);
    // i is the 0-based offset within the block, used as the port or output index.
    const int i = menuID - b.first;
    switch (b.id) {
    case RoutingBlockId::Analog:
        return output ? getAnalogOutLabel(i, api, defaultName) : getAnalogInLabel(i, api, defaultName);
    case RoutingBlockId::AesEbu:
        return output ? getAES_EBUOutLabel(i, api, defaultName) : getAES_EBUInLabel(i, api, defaultName);
    case RoutingBlockId::Dante:
        return output ? getDanteOutLabel(i, api, defaultName) : getDanteInLabel(i, api, defaultName);
    case RoutingBlockId::ChStripOut:
        return routingTitle(RoutingTitle::ChStripOutStem) + QString::number(i + 1);
    case RoutingBlockId::ChStripInsSend:
        return QStringLiteral("CH Strip%1 Ins Send").arg(i + 1);
    case RoutingBlockId::PflBus:
        return routingTitle(RoutingTitle::PflBusOut);
    case RoutingBlockId::AflBus:
        return routingTitle(RoutingTitle::AflBusOut);
    case RoutingBlockId::RtbBus:
        return routingTitle(RoutingTitle::RtbBusOut);
    case RoutingBlockId::MeterOut:
        return routingTitle(RoutingTitle::MeterOutStem) + QString::number(i + 1);
    case RoutingBlockId::DownmixMeter:
        // In these two-output blocks index 0 is named left and any other index right.
        return routingTitle(i == 0 ? RoutingTitle::DownmixMeterL : RoutingTitle::DownmixMeterR);
    case RoutingBlockId::HeadphoneMeter:
        return routingTitle(i == 0 ? RoutingTitle::HeadphoneMeterL : RoutingTitle::HeadphoneMeterR);
    case RoutingBlockId::MonitorMatrixOut:
        return getMonitorMatrixOutLabel(i, api, defaultName);
    case RoutingBlockId::DownmixOut:
        return routingTitle(i == 0 ? RoutingTitle::DownmixOutL : RoutingTitle::DownmixOutR);
    case RoutingBlockId::HeadphoneOut:
        return routingTitle(i == 0 ? RoutingTitle::HeadphoneOutL : RoutingTitle::HeadphoneOutR);
    case RoutingBlockId::Oscillator:
        return routingTitle(RoutingTitle::Oscillator);
    case RoutingBlockId::SpMatrixOut:
        return getSpMatrixOutLabel(i, api, defaultName);
    case RoutingBlockId::AltSpeakerOut:
        // The wizard's own direct-output names are used whenever a wizard is passed.
        return wizard ? wizard->getAltSpkOutLabel(i) : getAltSpkOutLabel(i, api);
    // Count falls through to "---".
    case RoutingBlockId::Count:
        break;
    }
    return kNone;
}

QString AbstractMenuModule::getSourceName(int x, int address, IMemAPI* api, int y)
{
    if (address == 0) {
        return kNone;
    }
    // A source is named as an input (output false) at the rate read now, never with default names
    // or wizard marks.
    return getChannelName(getFs(api), readCell(api, address, x, y), api, false, false, nullptr);
}
