/*
 * Drives the monitor control page. It resolves every parameter address by name once, then keeps
 * the form's controls in step with the memory through value observers, and rebinds them when the
 * monitor type changes. Changes reported to updateValue are sent to the GUI thread through a
 * queued signal and dispatched by address to helpers that enable, caption or lock single controls.
 * Source clicks keep SUM's one-source rule. The REF button uses a precise hold timer to choose
 * between recall and store, then a blink timer to confirm a store. The cue page is remembered
 * separately for each monitor type.
 */
#include "MonitorControlTab.h"

#include <QThread>
#include <QTimerEvent>
#include <initializer_list>

#include "EditorImages.h"
#include "IMemAPI.h"
#include "ui_MonitorControlTab.h"

namespace {

// Counts of x indices per parameter. setObserver registers exactly these indices: eight sources
// and eight cues, and sixteen GPI inputs.
constexpr int kSources = 8;
constexpr int kCues = 8;
constexpr int kGpiInputs = 16;
// GPI input function types that lock a control of this page.
constexpr int kGpiMainMonitorMute = 7;
constexpr int kGpiMainMonitorDim = 8;
// Checked by enableSumButton; 7 and 8 are checked by setFremeTickMuteDimButton.
constexpr int kGpiSourceSumming = 14;
// Triggers below this are level triggers ("High", "Low"); edge triggers lock nothing.
constexpr int kGpiEdgeTrigger = 2;
// Number of highlight toggles after a store before the blink stops; with kBlinkMs of 250 the REF
// button flashes for about 750 ms.
constexpr int kBlinkTicks = 3;

// Each parameter is looked up by its name with the common prefix, so "MonProcHpOn" becomes
// "SMD_ITEM_UID_MonProcHpOn".
int resolve(const IMemAPI* api, const char* name)
{
    return api->getAddress(std::string("SMD_ITEM_UID_") + name);
}

// Sets one role to the same colour in the active, inactive and disabled groups, so the control
// looks the same whatever its focus or enabled state.
void setAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, role, colour);
    }
}

} // namespace

// Text colours of the SPL display, chosen by updateSPLLevelColor from the offset plus the recalled
// output level.
const QColor MonitorControlTab::kSplLow(0x60, 0x60, 0x60);
const QColor MonitorControlTab::kSplInRange(0xcc, 0xcc, 0xcc);
const QColor MonitorControlTab::kSplHigh(0xc0, 0x00, 0x00);

MonitorControlTab::MonitorControlTab(QWidget* parent, EditorWindow* /*window*/, IMemAPI* api)
    : QWidget(parent)
    , m_ui(new Ui_MonitorControlTab)
    , m_api(api)
{
    // Resolved before any other step, because setObserver and every refresh helper below read
    // m_addr.
    m_addr = Addresses{
        resolve(api, "MonMtrxMainMonSourceSel"),
        resolve(api, "MonMtrxHpMainMonSourceSel"),
        resolve(api, "MonMtrxMainMonSourceSourceLabel"),
        resolve(api, "MonMtrxMainMonSourceFormat"),
        resolve(api, "MonMtrxCueSourceSel"),
        resolve(api, "MonMtrxHpCueSourceSel"),
        resolve(api, "MonMtrxCueOutFormat"),
        resolve(api, "MonMtrxMainMonSourceSumForGui"),
        resolve(api, "MonMtrxHpMainMonSourceSum"),
        resolve(api, "MonProcMainMonOutLevel"),
        resolve(api, "MonProcHpLevel"),
        resolve(api, "MonProcMainMonOutLevelForRecall"),
        resolve(api, "MonProcMainMonRefLevel"),
        resolve(api, "MonProcMainMonSplOffsetLevel"),
        resolve(api, "MonProcMainMonDimOnForTb"),
        resolve(api, "MonProcMainMonOnCommonForGui"),
        resolve(api, "MonProcHpOn"),
        resolve(api, "ComProcGpiInFunc"),
        resolve(api, "ComProcGpiInTrig"),
    };

    EditorImages::initialize();
    m_ui->setupUi(this);
    // Room for the dB label inside each level display (Designer has no contents-margin property; the
    // other sides keep their default).
    m_ui->m_pDimLevelEdit->setContentsMargins(0, 0, 40, 0);
    m_ui->m_pMainLevelEdit->setContentsMargins(0, 0, 45, 0);
    m_ui->m_pSPLLevelEdit->setContentsMargins(0, 0, 40, 0);

    // Paints the SPL display from the current offset before anything is observed, so it starts
    // with the right colour.
    updateSPLLevelColor();
    // Connected before any registration, so that a change reported meanwhile from another thread is
    // not lost.
    connect(this, &MonitorControlTab::_updateValue, this, &MonitorControlTab::updateValue,
            Qt::QueuedConnection);
    setObserver(true);
    // The SPL offset is registered outside setObserver, so a public setObserver(false) leaves it
    // observed until destruction.
    m_api->registerValueObserver(this, m_addr.splOffset, 0, 0);
    // Initial enabling and captions for all sources; enableCueButton skips the cues that are not
    // on the current page.
    for (int i = 0; i < kSources; ++i) {
        enableMonitorButton(i);
        enableCueButton(i);
    }

    // Any change of the mode button group rebinds the page to the other monitor type.
    connect(m_ui->m_pModeButtonGroup, &ButtonGroupController::valueUpdated, this,
            &MonitorControlTab::changeMonitorType);
    connect(m_ui->m_pMSrc01Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor1Button);
    connect(m_ui->m_pMSrc02Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor2Button);
    connect(m_ui->m_pMSrc03Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor3Button);
    connect(m_ui->m_pMSrc04Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor4Button);
    connect(m_ui->m_pMSrc05Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor5Button);
    connect(m_ui->m_pMSrc06Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor6Button);
    connect(m_ui->m_pMSrc07Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor7Button);
    connect(m_ui->m_pMSrc08Button, &QAbstractButton::clicked, this, &MonitorControlTab::onMonitor8Button);
    // REF needs pressed and released separately so that the hold timer can tell a short press from
    // a 2 s hold.
    connect(m_ui->m_pRefButton, &QAbstractButton::pressed, this, &MonitorControlTab::pressedREFButton);
    connect(m_ui->m_pRefButton, &QAbstractButton::released, this, &MonitorControlTab::releasedREFButton);
    connect(m_ui->m_pCUE5_8Button, &QAbstractButton::clicked, this, &MonitorControlTab::onCUE58Button);

    // Binds the controls to the initial monitor type; this also refreshes the cue page, the cue
    // buttons and SUM.
    changeMonitorType();
    setupButtonLabel();
}

MonitorControlTab::~MonitorControlTab()
{
    // Removes both kinds of registration made by the constructor before the form is deleted.
    m_api->unregisterValueObserver(this, m_addr.splOffset, 0, 0);
    setObserver(false);
    delete m_ui;
}

// Every parameter of this page is read at y = 0.
int MonitorControlTab::value(int address, int x) const
{
    return m_api->getValue(address, x, 0, nullptr);
}

int MonitorControlTab::monitorType() const
{
    return m_ui->m_pModeButtonGroup->value();
}

// Registers or unregisters the same (address, x) pairs, so false undoes exactly what true did.
// That is 8 × 7 source and cue entries, 16 × 2 GPI entries and the talkback dim flag: 89 in all.
// The SPL offset is not part of this set.
void MonitorControlTab::setObserver(bool on)
{
    auto apply = [this, on](int address, int x) {
        if (on) {
            m_api->registerValueObserver(this, address, x, 0);
        } else {
            m_api->unregisterValueObserver(this, address, x, 0);
        }
    };
    for (int x = 0; x < kSources; ++x) {
        for (int address : {m_addr.sourceSel, m_addr.sourceFormat, m_addr.sourceLabel, m_addr.cueSel,
                            m_addr.hpSourceSel, m_addr.hpCueSel, m_addr.cueOutFormat}) {
            apply(address, x);
        }
    }
    for (int x = 0; x < kGpiInputs; ++x) {
        apply(m_addr.gpiInFunc, x);
        apply(m_addr.gpiInTrig, x);
    }
    apply(m_addr.dimOnForTb, 0);
}

void MonitorControlTab::updateValue(int address, int x, int /*y*/)
{
    // A call from another thread is re-emitted through the queued connection and handled again on
    // the GUI thread, with y passed as 0.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, 0);
        return;
    }
    // Both selection addresses come here; updateMonitorButton ignores the one the buttons are not
    // currently bound to.
    if (address == m_addr.sourceSel || address == m_addr.hpSourceSel) {
        updateMonitorButton(address, x);
    } else if (address == m_addr.sourceLabel) {
        updateButtonString(getMonitorSourceButton(x), m_addr.sourceLabel, x);
    } else if (address == m_addr.sourceFormat) {
        enableMonitorButton(x);
    } else if (address == m_addr.cueSel) {
        // A cue selection change affects DOWN MIX and SUM only; the cue buttons themselves read
        // their own value.
        enableDownmixButton();
        enableSumButton();
    } else if (address == m_addr.hpCueSel) {
        enableSumButton();
    } else if (address == m_addr.cueOutFormat) {
        enableCueButton(x);
    } else if (address == m_addr.splOffset) {
        updateSPLLevelColor();
    } else if (address == m_addr.gpiInFunc || address == m_addr.gpiInTrig) {
        // The GPI index x is not used: any input may assign a lock, so MUTE, DIM and SUM are all
        // re-evaluated.
        setFremeTickMuteDimButton(kGpiMainMonitorMute);
        setFremeTickMuteDimButton(kGpiMainMonitorDim);
        enableSumButton();
    } else if (address == m_addr.dimOnForTb) {
        m_ui->m_pDimOnForTalkbackLabel->setVisible(isMain() && value(m_addr.dimOnForTb) != 0);
    }
}

void MonitorControlTab::setLockSPLLevel(bool lock)
{
    // The flag is kept so that changeMonitorType can reapply the mask when the page returns to
    // main-monitor type.
    m_splLock = lock;
    m_ui->m_pSPLMask->setVisible(lock && isMain());
}

// Rebinds every type-dependent control to the main-monitor or headphone parameters and hides the
// controls headphones lack. The cue page button is restored from the value remembered for this
// type before onCUE58Button rebinds the cue buttons, so each type keeps its own page.
void MonitorControlTab::changeMonitorType()
{
    const bool main = isMain();
    const bool talkbackDim = value(m_addr.dimOnForTb) != 0;

    const int selection = main ? m_addr.sourceSel : m_addr.hpSourceSel;
    for (int i = 0; i < kSources; ++i) {
        getMonitorSourceButton(i)->setAddress(selection);
    }
    m_ui->m_pSumButton->setAddress(main ? m_addr.sumForGui : m_addr.hpSum);

    for (QWidget* w : std::initializer_list<QWidget*>{
             m_ui->m_pDimButton, m_ui->m_pRefButton, m_ui->m_pDownMixButton, m_ui->m_pDimLevelEdit,
             m_ui->m_pDimDBLabel, m_ui->m_pSPLLevelEdit, m_ui->m_pSPLDBLabel}) {
        w->setVisible(main);
    }
    m_ui->m_pDimOnForTalkbackLabel->setVisible(main && talkbackDim);
    m_ui->m_pSPLMask->setVisible(main && m_splLock);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->m_pDimUpButton, m_ui->m_pDimDownButton,
                                                      m_ui->m_pSPLUpButton, m_ui->m_pSPLDownButton}) {
        w->setEnabled(main);
    }

    m_ui->m_pMainMonitorLabel->setText(main ? tr("Monitor Level") : tr("Headphone Monitor Level"));
    m_ui->m_pDimLabel->setText(main ? tr("DIM Level") : QString());
    m_ui->m_pSplLabel->setText(main ? tr("SPL Level") : QString());

    const int level = main ? m_addr.outLevel : m_addr.hpLevel;
    m_ui->m_pMainLevelEdit->setAddress(level);
    m_ui->m_pMainDownButton->setAddress(level);
    m_ui->m_pMainUpButton->setAddress(level);
    m_ui->m_pMuteButton->setAddress(main ? m_addr.onCommonForGui : m_addr.hpOn);

    setFremeTickMuteDimButton(kGpiMainMonitorMute);
    changeCUEButtonAddress();
    m_ui->m_pCUE5_8Button->setValue((main ? m_mainCuePage : m_phoneCuePage) != 0 ? 1 : 0);
    enableSumButton();
    onCUE58Button();
}

// Maps 0..7 to the eight source buttons; any other index gives null.
ColorPushButtonController* MonitorControlTab::getMonitorSourceButton(int index) const
{
    switch (index) {
    case 0:
        return m_ui->m_pMSrc01Button;
    case 1:
        return m_ui->m_pMSrc02Button;
    case 2:
        return m_ui->m_pMSrc03Button;
    case 3:
        return m_ui->m_pMSrc04Button;
    case 4:
        return m_ui->m_pMSrc05Button;
    case 5:
        return m_ui->m_pMSrc06Button;
    case 6:
        return m_ui->m_pMSrc07Button;
    case 7:
        return m_ui->m_pMSrc08Button;
    default:
        return nullptr;
    }
}

// Only four cue buttons exist and they show cues 1-4 or 5-8 by page, so callers pass the position
// 0..3, not the cue number.
ColorPushButtonController* MonitorControlTab::cueButton(int k) const
{
    switch (k) {
    case 0:
        return m_ui->m_pCue01Button;
    case 1:
        return m_ui->m_pCue02Button;
    case 2:
        return m_ui->m_pCue03Button;
    case 3:
        return m_ui->m_pCue04Button;
    default:
        return nullptr;
    }
}

void MonitorControlTab::enableMonitorButton(int index)
{
    ColorPushButtonController* button = getMonitorSourceButton(index);
    if (!button) {
        return;
    }
    // A source whose format is 0 is disabled and, through updateButtonString, also loses its
    // caption.
    button->setEnabled(value(m_addr.sourceFormat, index) != 0);
    updateButtonString(button, m_addr.sourceLabel, index);
}

// The caption is the stored label decoded from the local 8-bit encoding, or "Monitor Source n" (n
// = index + 1) when the label is empty. For example, index 2 with an empty label and a non-zero
// format shows "Monitor Source 3". A format of 0 blanks the caption. The format is always read
// from sourceFormat, whatever labelAddress is.
void MonitorControlTab::updateButtonString(ColorPushButtonController* button, int labelAddress, int index)
{
    if (!button || index < 0 || index >= kSources) {
        return;
    }
    const int format = value(m_addr.sourceFormat, index);
    const std::string label = m_api->getString(labelAddress, index, 0, nullptr);
    QString caption = QString::fromLocal8Bit(label.c_str(), static_cast<int>(label.size()));
    if (caption.isEmpty()) {
        caption = QStringLiteral("Monitor Source %1").arg(index + 1);
    }
    button->setText(format != 0 ? caption : QString());
}

// Only a button bound to this address is refreshed; a change to the other type's selection waits
// for changeMonitorType to rebind.
void MonitorControlTab::updateMonitorButton(int address, int index)
{
    ColorPushButtonController* button = getMonitorSourceButton(index);
    if (!button || button->address() != address) {
        return;
    }
    // The button reads its value from the memory: showing it needs no write, and writing back what was
    // read here could overwrite a newer value that another thread stored meanwhile.
    button->updateValue();
}

// 0 shows cues 1-4, non-zero cues 5-8.
int MonitorControlTab::cuePage() const
{
    return m_ui->m_pCUE5_8Button->value();
}

// Binds the four cue buttons to this type's cue selection with x = first + k. On the upper page,
// position 2 gets x = 6 and the caption "Cue 7". A cue whose output format is 0 gets no caption;
// enabling is left to enableCueButton.
void MonitorControlTab::changeCUEButtonAddress()
{
    const int selection = isMain() ? m_addr.cueSel : m_addr.hpCueSel;
    const int first = cuePage() != 0 ? 4 : 0;
    for (int k = 0; k < 4; ++k) {
        ColorPushButtonController* button = cueButton(k);
        const int x = first + k;
        button->setAddress(selection);
        button->setAddressX(x);
        button->setText(value(m_addr.cueOutFormat, x) != 0 ? QStringLiteral("Cue %1").arg(x + 1) : QString());
    }
}

// Takes the cue number 0..7. A cue not on the shown page has no button and is ignored:
// enableCueButton(5) does nothing on the lower page, and on the upper page it updates position 1.
void MonitorControlTab::enableCueButton(int cue)
{
    if (cue < 0 || cue >= kCues) {
        return;
    }
    const bool upperPage = cuePage() != 0;
    if ((cue >= 4) != upperPage) {
        return;
    }
    const bool inUse = value(m_addr.cueOutFormat, cue) != 0;
    ColorPushButtonController* button = cueButton(cue % 4);
    button->setEnabled(inUse);
    button->setText(inUse ? QStringLiteral("Cue %1").arg(cue + 1) : QString());
}

// Cue captions here come from the page alone, with no format check, unlike in
// changeCUEButtonAddress and enableCueButton.
void MonitorControlTab::setupButtonLabel()
{
    for (int i = 0; i < kSources; ++i) {
        updateButtonString(getMonitorSourceButton(i), m_addr.sourceLabel, i);
    }
    const int first = cuePage() != 0 ? 5 : 1;
    for (int k = 0; k < 4; ++k) {
        cueButton(k)->setText(QStringLiteral("Cue %1").arg(first + k));
    }
}

// The cue buttons are rebound first because enableCueButton decides by the page and reaches
// buttons by position. The page is then stored for the current type so that changeMonitorType can
// restore it.
void MonitorControlTab::onCUE58Button()
{
    changeCUEButtonAddress();
    (isMain() ? m_mainCuePage : m_phoneCuePage) = cuePage();
    for (int c = 0; c < kCues; ++c) {
        enableCueButton(c);
    }
}

// Both remembered pages are reset; onCUE58Button then stores the current type's page again, which
// is 0.
void MonitorControlTab::initCUE58Button()
{
    m_mainCuePage = 0;
    m_phoneCuePage = 0;
    m_ui->m_pCUE5_8Button->setValue(0);
    onCUE58Button();
}

// Headphone type is never locked. An input locks the function when the upper 16 bits of its code
// equal functionType and its trigger is a level trigger. For example, code 0x00070000 with trigger
// 1 locks MUTE. The unsigned cast keeps the shift from sign-extending a negative code.
bool MonitorControlTab::gpiLockOut(int functionType) const
{
    if (!isMain()) {
        return false;
    }
    for (int j = 0; j < kGpiInputs; ++j) {
        const unsigned code = static_cast<unsigned>(value(m_addr.gpiInFunc, j));
        if (static_cast<int>(code >> 16) == functionType && value(m_addr.gpiInTrig, j) < kGpiEdgeTrigger) {
            return true;
        }
    }
    return false;
}

// SUM is disabled and takes the first palette while any cue of the current type feeds the monitor.
// Otherwise it is enabled, unless a level-triggered GPI input owns source summing; then its frame
// drops to 0. Disabled text is forced to black after either branch.
void MonitorControlTab::enableSumButton()
{
    const int selection = isMain() ? m_addr.cueSel : m_addr.hpCueSel;
    bool cueFeeds = false;
    for (int x = 0; x < kCues && !cueFeeds; ++x) {
        cueFeeds = value(selection, x) != 0;
    }
    ColorPushButtonController* sum = m_ui->m_pSumButton;
    QPalette palette = sum->palette();
    if (cueFeeds) {
        setAllGroups(palette, QPalette::Button, QColor(0x26, 0x2d, 0x32));
        setAllGroups(palette, QPalette::ButtonText, Qt::black);
        setAllGroups(palette, QPalette::Highlight, QColor(0x26, 0x2d, 0x32));
        setAllGroups(palette, QPalette::HighlightedText, Qt::black);
    } else {
        setAllGroups(palette, QPalette::Button, QColor(0x41, 0x4d, 0x57));
        setAllGroups(palette, QPalette::ButtonText, QColor(0x7a, 0x7e, 0x81));
        setAllGroups(palette, QPalette::Highlight, QColor(0x01, 0x98, 0x75));
        setAllGroups(palette, QPalette::HighlightedText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::black);
    sum->setPalette(palette);
    const bool locked = !cueFeeds && gpiLockOut(kGpiSourceSumming);
    sum->setEnabled(!cueFeeds && !locked);
    sum->setFrameThick(locked ? 0 : 1);
}

// Reads only the main-monitor cue selection; the button is hidden in headphone type.
void MonitorControlTab::enableDownmixButton()
{
    bool cueFeeds = false;
    for (int x = 0; x < kCues && !cueFeeds; ++x) {
        cueFeeds = value(m_addr.cueSel, x) != 0;
    }
    m_ui->m_pDownMixButton->setEnabled(!cueFeeds);
}

// The frame thickness shows the lock: 0 and disabled while a GPI input holds the function, 1 and
// enabled otherwise.
void MonitorControlTab::setFremeTickMuteDimButton(int functionType)
{
    const int e = gpiLockOut(functionType) ? 0 : 1;
    ColorPushButtonController* target =
        functionType == kGpiMainMonitorDim ? m_ui->m_pDimButton : m_ui->m_pMuteButton;
    target->setEnabled(e == 1);
    target->setFrameThick(e);
}

// v is the button's value when the click is handled. A selection, or any change while SUM is on,
// is written for this index at the button's current address. When no other source was selected,
// the unselect is written and no source remains.
void MonitorControlTab::onMonitorSourcButton(int index)
{
    ColorPushButtonController* button = getMonitorSourceButton(index);
    if (!button) {
        return;
    }
    const int selection = button->address();
    const int v = button->value();
    const int sum = m_ui->m_pSumButton->value();
    if (v != 0 || sum != 0) {
        m_api->setValue(selection, index, 0, v);
        return;
    }
    // The user has just unselected the only source SUM allows: keep it when others were still selected
    // (they are cleared instead), so that exactly one stays.
    bool cleared = false;
    for (int j = 0; j < kSources; ++j) {
        if (j != index && value(selection, j) != 0) {
            m_api->setValue(selection, j, 0, 0);
            cleared = true;
        }
    }
    if (cleared) {
        button->setValue(1);
    } else {
        m_api->setValue(selection, index, 0, 0);
    }
}

// Each slot forwards its fixed index, 0..7, to onMonitorSourcButton.
void MonitorControlTab::onMonitor1Button()
{
    onMonitorSourcButton(0);
}
void MonitorControlTab::onMonitor2Button()
{
    onMonitorSourcButton(1);
}
void MonitorControlTab::onMonitor3Button()
{
    onMonitorSourcButton(2);
}
void MonitorControlTab::onMonitor4Button()
{
    onMonitorSourcButton(3);
}
void MonitorControlTab::onMonitor5Button()
{
    onMonitorSourcButton(4);
}
void MonitorControlTab::onMonitor6Button()
{
    onMonitorSourcButton(5);
}
void MonitorControlTab::onMonitor7Button()
{
    onMonitorSourcButton(6);
}
void MonitorControlTab::onMonitor8Button()
{
    onMonitorSourcButton(7);
}

// Changes only the REF button's highlight, in all three groups; the blink swaps it with the button
// colour.
void MonitorControlTab::setHighlight(const QColor& colour)
{
    QPalette palette = m_ui->m_pRefButton->palette();
    setAllGroups(palette, QPalette::Highlight, colour);
    m_ui->m_pRefButton->setPalette(palette);
}

void MonitorControlTab::stopBlink()
{
    killTimer(m_blinkTimer);
    // A zero id is what timerEvent and releasedREFButton test to know that the blink has ended.
    m_blinkTimer = 0;
    m_blinkCount = 0;
}

// A press first ends any running blink and restores its highlight. A still-running hold timer
// would be treated as a short press and recall the level. The hold timer then starts if none runs.
void MonitorControlTab::pressedREFButton()
{
    releasedREFButton();
    if (m_holdTimer == 0) {
        // Precise: a coarse timer may fire up to 5 % early, turning a 1.9 s press into a store.
        m_holdTimer = startTimer(kHoldMs, Qt::PreciseTimer);
    }
}

// A release before the hold timer fired is a short press and recalls the reference level into the
// output level. After a store the hold id is already 0, so the release only stops the blink and
// restores the saved highlight.
void MonitorControlTab::releasedREFButton()
{
    if (m_holdTimer != 0) {
        killTimer(m_holdTimer);
        m_holdTimer = 0;
        m_api->setValue(m_addr.outLevel, 0, 0, value(m_addr.refLevel));
    }
    if (m_blinkTimer != 0) {
        stopBlink();
        setHighlight(m_savedHighlight);
    }
}

// Expiry of the hold timer stores the output level as the reference. It saves the highlight and
// starts the blink on the button colour. Each tick swaps the two: tick 1 shows the saved colour,
// tick 2 the button colour, tick 3 the saved colour, and then the blink stops. The non-zero checks
// keep a stopped timer's id 0 from matching.
void MonitorControlTab::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_holdTimer && m_holdTimer != 0) {
        killTimer(m_holdTimer);
        m_holdTimer = 0;
        m_api->setValue(m_addr.refLevel, 0, 0, value(m_addr.outLevel));
        m_savedHighlight = m_ui->m_pRefButton->palette().color(QPalette::Highlight);
        m_blinkCount = 0;
        m_blinkTimer = startTimer(kBlinkMs, Qt::CoarseTimer);
        setHighlight(m_ui->m_pRefButton->palette().color(QPalette::Button));
    } else if (event->timerId() == m_blinkTimer && m_blinkTimer != 0) {
        ++m_blinkCount;
        const QPalette& palette = m_ui->m_pRefButton->palette();
        setHighlight(palette.color(QPalette::Highlight) == m_savedHighlight ? palette.color(QPalette::Button)
                                                                            : m_savedHighlight);
        if (m_blinkCount >= kBlinkTicks) {
            stopBlink();
        }
    }
}

// The colour depends on offset + recalled output level: 399 or less is low, 1201 or more is high,
// anything between is in range. An offset of 0 gives in range. For example, offset 300 with level
// 50 gives 350, the low colour. The palettes are set only when the colour changes, and the dB
// label shares them.
void MonitorControlTab::updateSPLLevelColor()
{
    const int offset = value(m_addr.splOffset);
    QColor colour = kSplInRange;
    if (offset != 0) {
        const int spl = offset + value(m_addr.outLevelForRecall);
        if (spl <= 399) {
            colour = kSplLow;
        } else if (spl >= 1201) {
            colour = kSplHigh;
        }
    }
    if (colour == m_ui->m_pSPLLevelEdit->palette().color(QPalette::WindowText)) {
        return;
    }
    QPalette palette = m_ui->m_pSPLLevelEdit->palette();
    setAllGroups(palette, QPalette::WindowText, colour);
    m_ui->m_pSPLLevelEdit->setPalette(palette);
    m_ui->m_pSPLDBLabel->setPalette(palette);
}
