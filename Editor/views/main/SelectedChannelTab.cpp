/*
 * Builds and drives the selected-strip page. The constructor adds the EQ and compressor graphs and
 * three bars, then binds everything to strip 0 through selectStrip. selectStrip withdraws every
 * value registration of the previous strip, moves m_channel, refreshes the labels, knobs and
 * captions, and registers for the new strip. updateValue then dispatches each changed address to
 * the matching refresh, and calls from other threads are re-posted through the queued _updateValue
 * signal. BusyState lets the routing menus ask the main window whether it is busy.
 */
#include "SelectedChannelTab.h"

#include <QRegExpValidator>
#include <QThread>

#include "ChannelCompressorGraphWidget.h"
#include "ChannelFilterEqualizerGraphWidget.h"
#include "EditorWindow.h"
#include "GainReductionBar.h"
#include "IBusyState.h"
#include "MeterBar.h"
#include "VeskMemAPI.h"
#include "ui_SelectedChannelTab.h"

// The main window's busy state as the routing menus ask for it.
class SelectedChannelTab::BusyState final : public IBusyState
{
public:
    // The window may be null; isBusy is then false and the confirmation message is skipped.
    explicit BusyState(EditorWindow* window)
        : m_pWindow(window)
    {
    }
    bool isBusy() const override { return m_pWindow && m_pWindow->isBusy(); }
    void showBusyConfirmMessage() override
    {
        if (m_pWindow) {
            m_pWindow->showBusyConfirmMessage();
        }
    }

private:
    EditorWindow* m_pWindow;
};

namespace {

// Effect-order slots, y 0..4, each holding a code 1..5 that names one of the five chain labels.
constexpr int kSlots = 5;

} // namespace

SelectedChannelTab::SelectedChannelTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memory)
    : AbstractChStripModule(parent, memory)
    , m_pUi(new Ui_SelectedChannelTab)
    , m_pWindow(window)
    , m_pBusyState(new BusyState(window))
{
    m_pUi->setupUi(this);

    m_pEqualizerGraph = new ChannelFilterEqualizerGraphWidget(this, memory, true, 10);
    m_pEqualizerGraph->setGeometry(11, 185, 216, 139);
    m_pCompressorGraph = new ChannelCompressorGraphWidget(this, memory, 0);
    m_pCompressorGraph->setGeometry(21, 401, 119, 119);
    m_pLevelBar = new MeterBar(this);
    m_pLevelBar->setGeometry(480, 308, 4, 204);
    m_pGainReductionBar = new GainReductionBar(this);
    m_pGainReductionBar->setGeometry(160, 402, 2, 105);
    m_pCompOutBar = new MeterBar(this);
    m_pCompOutBar->setGeometry(195, 402, 2, 105);

    // Channel names are limited to 17 characters, each a printable ASCII character from space to
    // tilde or a newline.
    m_pNameValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[ !-~\n]{0,17}$")), this);
    m_pUi->m_pChName->setValidator(m_pNameValidator);

    // Four of the cough widgets start hidden. redrawVoiceOver, reached through selectStrip(0),
    // then sets them from the strip's state.
    m_pUi->m_pCoughOnIcon->hide();
    m_pUi->m_pCoughOnLabel->hide();
    m_pUi->m_pCoughOffIcon->hide();
    m_pUi->m_pCoughOffLabel->hide();

    updateEffectOrder();
    updateEQCurveTypeColor();
    // Makes the first registrations and moves m_observedStrip from -1 to 0.
    selectStrip(0);

    connect(m_pUi->m_pRtnSourceButton, &QAbstractButton::clicked, this, &SelectedChannelTab::selectRtnSource);
    connect(m_pUi->m_pSndDestinationButton, &QAbstractButton::clicked, this,
            &SelectedChannelTab::selectSndDestination);
    refreshRoutingCaptions();
    connect(this, &SelectedChannelTab::_updateValue, this, &SelectedChannelTab::updateValue,
            Qt::QueuedConnection);
}

SelectedChannelTab::~SelectedChannelTab()
{
    // Withdraws only when a strip is registered, so a negative selection leaves nothing to undo.
    if (m_observedStrip >= 0) {
        observeStrip(m_observedStrip, false);
        setEffectObserver(false);
        setSendDestinationObserver(false);
    }
    delete m_pUi;
    delete m_pBusyState;
}

void SelectedChannelTab::observeStrip(int strip, bool on)
{
    if (!m_pMemAPI) {
        return;
    }
    // One lambda serves both registering and withdrawing, so both always cover the same nine keys:
    // five effect-order slots plus four single addresses at y 0.
    auto apply = [this, strip, on](int address, int y) {
        if (on) {
            m_pMemAPI->registerValueObserver(this, address, strip, y);
        } else {
            m_pMemAPI->unregisterValueObserver(this, address, strip, y);
        }
    };
    for (int y = 0; y < kSlots; ++y) {
        apply(m_addr.effectOrder, y);
    }
    apply(m_addr.eqCurveType, 0);
    apply(m_addr.coughOn, 0);
    apply(m_addr.coughForceOn, 0);
    apply(m_addr.insertReturn, 0);
}

void SelectedChannelTab::selectStrip(int strip)
{
    // If the withdrawal came after m_channel changes, the base's sets would name the new strip and
    // the old registrations would stay in place.
    if (m_observedStrip >= 0) {
        // The base's sets use the channel still stored.
        setEffectObserver(false);
        setSendDestinationObserver(false);
        observeStrip(m_observedStrip, false);
        m_observedStrip = -1;
    }
    m_channel = strip;
    EditorWindow::setStrip(this, strip);

    updateEffectOrder();
    updateEQLED(m_pUi->m_pEqLable);
    updateCompLED(m_pUi->m_pCompLable);
    updateInsertLED(m_pUi->m_pInsertLable);
    updateFilterLED(m_pUi->m_pFilterLable);
    updateEQCurveTypeColor();

    // A negative strip registers nothing and leaves m_observedStrip at -1.
    if (strip >= 0) {
        setSendDestinationObserver(true);
        setEffectObserver(true);
        observeStrip(strip, true);
        m_observedStrip = strip;
    }
    m_pEqualizerGraph->selectChannel(strip);
    m_pCompressorGraph->selectChannel(strip);
    // Strips outside 0..7 keep the previous m_showVoiceOver, and no redraw happens.
    if (strip >= 0 && strip < kChannels) {
        m_showVoiceOver = m_voiceOver[strip];
        redrawVoiceOver();
    }
    // Rebinds the band Q knobs to the new m_channel.
    changeEqQAddress();
    // The meter position is one setting for all strips.
    m_pUi->m_pPrePostController->setAddressX(0);
    refreshRoutingCaptions();
}

void SelectedChannelTab::setShowVoiceOver(int channel, bool show)
{
    // Stores the flag only; the display changes on the next showVoiceOver or selectStrip.
    if (channel < 0 || channel >= kChannels) {
        return;
    }
    m_voiceOver[channel] = show;
    if (channel == m_channel) {
        m_showVoiceOver = show;
    }
}

void SelectedChannelTab::showVoiceOver()
{
    redrawVoiceOver();
}

void SelectedChannelTab::redrawVoiceOver()
{
    updateVoiceOver(m_pUi->m_pCoughOnIcon, m_pUi->m_pCoughOnLabel, m_pUi->m_pCoughOffIcon,
                    m_pUi->m_pCoughOffLabel, m_pUi->m_pCoughDisableIcon, m_pUi->m_pCoughDisableLabel);
}

void SelectedChannelTab::setChannelMeter(int level)
{
    m_pLevelBar->setMeterValue(level);
}

void SelectedChannelTab::setGainReduction(int value)
{
    m_pGainReductionBar->setGainReductionValue(value);
}

void SelectedChannelTab::setCompressorOutputMeter(int level)
{
    m_pCompOutBar->setMeterValue(level);
}

void SelectedChannelTab::refreshRoutingCaptions()
{
    updateReturnSource(m_channel, m_pUi->m_pRtnSourceButton, m_pMemAPI);
    updateSendDestination(m_channel, m_pUi->m_pSndDestinationButton, m_pMemAPI);
}

void SelectedChannelTab::existRtnSourceChannel()
{
    updateReturnSource(m_channel, m_pUi->m_pRtnSourceButton, m_pMemAPI);
}

void SelectedChannelTab::existSndDestChannel()
{
    // With no destination for this channel, the caption reads ---.
    if (AbstractMenuModule::existSndDestChannel(m_channel, m_pMemAPI)) {
        updateSendDestination(m_channel, m_pUi->m_pSndDestinationButton, m_pMemAPI);
    } else {
        m_pUi->m_pSndDestinationButton->setText(QStringLiteral("---"));
    }
}

void SelectedChannelTab::selectRtnSource()
{
    selectReturnSource(this, m_channel, m_pUi->m_pRtnSourceButton, m_pMemAPI);
}

void SelectedChannelTab::selectSndDestination()
{
    selectSendDestination(this, m_channel, m_pUi->m_pSndDestinationButton, m_pMemAPI, m_pBusyState);
}

void SelectedChannelTab::updateEffectOrder()
{
    QLabel* const labels[kSlots] = {m_pUi->m_pFilterLable, m_pUi->m_pEqLable, m_pUi->m_pCompLable,
                                    m_pUi->m_pInsertLable, m_pUi->m_pFaderLable};
    // position maps each label (code - 1) to the slot that holds its code. For example, slots {2,
    // 1, 3, 4, 5} put the EQ label at y 47 and the filter label at y 68. Codes outside 1..5 are
    // ignored, a code used twice takes the later slot, and a label whose code never appears is
    // hidden.
    int position[kSlots] = {-1, -1, -1, -1, -1};
    for (int y = 0; y < kSlots; ++y) {
        const int code = value(m_addr.effectOrder, y);
        if (code >= 1 && code <= kSlots) {
            position[code - 1] = y;
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        labels[i]->setVisible(position[i] >= 0);
        // A hidden label still moves, to y 26 for position -1.
        labels[i]->move(340, 47 + 21 * position[i]);
    }
}

void SelectedChannelTab::updateEQCurveTypeColor()
{
    QWidget* const bars[4] = {m_pUi->m_pEQCurveTypePreciseColor, m_pUi->m_pEQCurveTypeAgressiveColor,
                              m_pUi->m_pEQCurveTypeSmoothColor, m_pUi->m_pEQCurveTypeLegacyColor};
    // Curve values 0..3 show exactly one colour bar; any other value shows none.
    const int curve = value(m_addr.eqCurveType);
    for (int i = 0; i < 4; ++i) {
        bars[i]->setVisible(i == curve);
    }
}

void SelectedChannelTab::changeEqQAddress()
{
    const int curve = value(m_addr.eqCurveType);
    struct Band
    {
        KnobController* q;
        KnobController* gain; // hidden while notch; null for the shelf bands
        int otherAddress;
        int peakY; // -1: y unchanged
        int otherY; // -1: y unchanged
    };
    const Band bands[4] = {
        {m_pUi->m_pQ1Knob, nullptr, m_addr.eqQShelv, -1, -1},
        {m_pUi->m_pQ2Knob, m_pUi->m_pG2Knob, m_addr.eqQNotch, 1, 0},
        {m_pUi->m_pQ3Knob, m_pUi->m_pG3Knob, m_addr.eqQNotch, 2, 1},
        {m_pUi->m_pQ4Knob, nullptr, m_addr.eqQShelv, 3, 1},
    };
    // Each band's type decides the address of its Q knob. Type 0 binds the peak Q, and any other
    // type binds the band's otherAddress: shelf Q for the first and last band, notch Q for the
    // middle two. y comes from peakY or otherY unless that is -1. The third band with type 1, for
    // example, takes eqQNotch at y 1 and hides G3.
    for (int b = 0; b < 4; ++b) {
        const Band& band = bands[b];
        const int type = value(m_addr.eqType, b);
        band.q->setAddress(type == 0 ? m_addr.eqQPeak : band.otherAddress);
        band.q->setAddressX(m_channel);
        const int y = type == 0 ? band.peakY : band.otherY;
        if (y >= 0) {
            band.q->setAddressY(y);
        }
        // The middle bands hide their gain knob unless the band is a peak. The shelf bands hide
        // their Q knob unless the band is a peak or the curve type is 0.
        if (band.gain) {
            band.gain->setVisible(type == 0);
        } else {
            band.q->setVisible(type == 0 || curve == 0);
        }
    }
}

void SelectedChannelTab::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Routing and effect-order addresses refresh for any strip. eqType needs only the current
    // channel. Every later address needs the current channel at y 0.
    const bool mine = x == m_channel;
    const bool mine0 = mine && y == 0;
    if (address == m_addr.effectOrder) {
        updateEffectOrder();
    } else if (address == m_addr.insertReturn) {
        updateReturnSource(m_channel, m_pUi->m_pRtnSourceButton, m_pMemAPI);
    } else if (address == m_addr.analogOutPatch || address == m_addr.aesOutPatch ||
               address == m_addr.danteOutPatch) {
        updateSendDestination(m_channel, m_pUi->m_pSndDestinationButton, m_pMemAPI);
    } else if (address == m_addr.eqType) {
        if (mine) {
            changeEqQAddress();
        }
    } else if (!mine0) {
        return;
    } else if (address == m_addr.coughOn || address == m_addr.coughForceOn) {
        redrawVoiceOver();
    } else if (address == m_addr.hpfOn || address == m_addr.lpfOn) {
        updateFilterLED(m_pUi->m_pFilterLable);
    } else if (address == m_addr.eqOn) {
        updateEQLED(m_pUi->m_pEqLable);
    } else if (address == m_addr.eqCurveType) {
        updateEQCurveTypeColor();
        changeEqQAddress();
    } else if (address == m_addr.compOn) {
        updateCompLED(m_pUi->m_pCompLable);
    } else if (address == m_addr.insertOn) {
        updateInsertLED(m_pUi->m_pInsertLable);
    }
}
