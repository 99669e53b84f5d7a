/*
 * Shared channel-strip logic. ChStripAddress resolves the parameter addresses by name once per
 * widget, value() reads them for the current channel, and the update helpers turn those readings
 * into indicator text colours or label visibility. The two observer helpers register or unregister
 * this widget on the memory, and each undoes its registrations in the reverse order.
 * setEffectObserver uses m_channel at the moment of the call, so it has to be turned off before
 * m_channel changes and on again afterwards.
 */
#include "AbstractChStripModule.h"

#include <QLabel>
#include <QPalette>

#include "VeskMemAPI.h"

namespace {

// Adds the SMD_ITEM_UID_ prefix to the name and asks the memory for that address. With no memory
// every address is -1, which value() then reads as 0.
int lookUp(const VeskMemAPI* memory, const char* name)
{
    return memory ? memory->getAddress(std::string("SMD_ITEM_UID_") + name) : -1;
}

// Off colour, the same text as kIndicatorColors[0].
const QString kOff = QStringLiteral("#999999");

} // namespace

ChStripAddress::ChStripAddress(const VeskMemAPI* m)
    : eqOn(lookUp(m, "ChProcInEqOn"))
    , compOn(lookUp(m, "ChProcInCompOn"))
    , insertOn(lookUp(m, "ChProcInInsertOn"))
    , hpfOn(lookUp(m, "ChProcInFilterHpfOn"))
    , lpfOn(lookUp(m, "ChProcInFilterLpfOn"))
    , eqType(lookUp(m, "ChProcInEqType"))
    , eqCurveType(lookUp(m, "ChProcInEqCurveType"))
    , eqQPeak(lookUp(m, "ChProcInEqQPeak"))
    , eqQShelv(lookUp(m, "ChProcInEqQShelv"))
    , eqQNotch(lookUp(m, "ChProcInEqQNotch"))
    , effectOrder(lookUp(m, "ChProcInEffectOrder"))
    , coughOn(lookUp(m, "ChProcInCoughOnForGui"))
    , coughForceOn(lookUp(m, "ChProcInCoughForceOnForGui"))
    , insertReturn(lookUp(m, "ChProcInInsertRtnInPatch"))
    , meterPosition(lookUp(m, "ChProcInMeterPosition"))
    , devFsInfo(lookUp(m, "DevFsInfo"))
    , danteOutPatch(lookUp(m, "OutPatchDanteOutPatch"))
    , analogOutPatch(lookUp(m, "OutPatchAnalogOutPatch"))
    , aesOutPatch(lookUp(m, "OutPatchAesOutPatch"))
{
}

// The index is 0 off, 1 filter, 2 EQ, 3 insert and 4 compressor. The update helpers use indices 1
// to 4 and pass kOff for the off state.
const char* const AbstractChStripModule::kIndicatorColors[5] = {"#999999", "#55ff7f", "#3399ff", "#c463f5",
                                                                "#ff9900"};

AbstractChStripModule::AbstractChStripModule(QWidget* parent, VeskMemAPI* memory)
    : QWidget(parent)
    , m_pMemAPI(memory)
    , m_addr(memory)
{
}

// Reads the raw value at (address, current channel, y). No memory or a negative address gives 0,
// so an unresolved parameter shows as off.
int AbstractChStripModule::value(int address, int y) const
{
    return m_pMemAPI && address >= 0 ? m_pMemAPI->getValue(address, m_channel, y, nullptr) : 0;
}

void AbstractChStripModule::setWindowTextColor(QWidget* widget, int state, const QString& onColor,
                                               const QString& offColor)
{
    if (!widget) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(QColor(state ? onColor : offColor)));
    widget->setPalette(palette);
}

void AbstractChStripModule::updateFilterLED(QWidget* indicator)
{
    // Bitwise OR of the two switches, so the indicator lights if either filter is on. For example,
    // HPF 0 and LPF 1 give 1 and the filter colour.
    setWindowTextColor(indicator, value(m_addr.hpfOn) | value(m_addr.lpfOn), kIndicatorColors[1], kOff);
}

void AbstractChStripModule::updateEQLED(QWidget* indicator)
{
    setWindowTextColor(indicator, value(m_addr.eqOn), kIndicatorColors[2], kOff);
}

void AbstractChStripModule::updateInsertLED(QWidget* indicator)
{
    setWindowTextColor(indicator, value(m_addr.insertOn), kIndicatorColors[3], kOff);
}

void AbstractChStripModule::updateCompLED(QWidget* indicator)
{
    setWindowTextColor(indicator, value(m_addr.compOn), kIndicatorColors[4], kOff);
}

void AbstractChStripModule::setEffectObserver(bool on)
{
    if (!m_pMemAPI) {
        return;
    }
    // The channel is taken at call time, so the later unregister call has to run while m_channel
    // still holds the channel that was registered.
    const int x = m_channel;
    if (on) {
        for (int address : {m_addr.eqOn, m_addr.compOn, m_addr.insertOn, m_addr.hpfOn, m_addr.lpfOn}) {
            m_pMemAPI->registerValueObserver(this, address, x, 0);
        }
        // The band type is observed at y 0 to 3, one cell per EQ band.
        for (int y = 0; y < 4; ++y) {
            m_pMemAPI->registerValueObserver(this, m_addr.eqType, x, y);
        }
    } else {
        for (int y = 0; y < 4; ++y) {
            m_pMemAPI->unregisterValueObserver(this, m_addr.eqType, x, y);
        }
        for (int address : {m_addr.eqOn, m_addr.compOn, m_addr.insertOn, m_addr.hpfOn, m_addr.lpfOn}) {
            m_pMemAPI->unregisterValueObserver(this, address, x, 0);
        }
    }
}

void AbstractChStripModule::setSendDestinationObserver(bool on)
{
    if (!m_pMemAPI) {
        return;
    }
    // Each output family is observed at x 0..count-1 and y 0, so turning this on registers 64 + 8
    // + 16 = 88 observers.
    const struct
    {
        int address;
        int count;
    } families[3] = {{m_addr.danteOutPatch, kDanteOutputs},
                     {m_addr.analogOutPatch, kAnalogOutputs},
                     {m_addr.aesOutPatch, kAesOutputs}};
    if (on) {
        for (const auto& family : families) {
            for (int x = 0; x < family.count; ++x) {
                m_pMemAPI->registerValueObserver(this, family.address, x, 0);
            }
        }
    } else {
        // Walks the families backwards (AES/EBU, Analog, Dante), the reverse of registration.
        for (int i = 2; i >= 0; --i) {
            for (int x = 0; x < families[i].count; ++x) {
                m_pMemAPI->unregisterValueObserver(this, families[i].address, x, 0);
            }
        }
    }
}

void AbstractChStripModule::updateVoiceOver(QLabel* onIcon, QLabel* onLabel, QLabel* offIcon,
                                            QLabel* offLabel, QLabel* disableIcon, QLabel* disableLabel)
{
    const int coughOn = value(m_addr.coughOn);
    const int forceOn = value(m_addr.coughForceOn);
    // The three states exclude each other, and all of them stay hidden while m_showVoiceOver is
    // false. A nonzero force-on value wins, so coughOn 1 with forceOn 1 shows only the disable
    // pair.
    const bool showOn = m_showVoiceOver && forceOn == 0 && coughOn != 0;
    const bool showOff = m_showVoiceOver && forceOn == 0 && coughOn == 0;
    const bool showDisable = m_showVoiceOver && forceOn != 0;
    onIcon->setVisible(showOn);
    onLabel->setVisible(showOn);
    offIcon->setVisible(showOff);
    offLabel->setVisible(showOff);
    disableIcon->setVisible(showDisable);
    disableLabel->setVisible(showDisable);
}
