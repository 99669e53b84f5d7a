/*
 * Builds one strip from its form plus a draw-only filter/EQ graph, a compressor graph and a level
 * bar, all bound to channel ch. The strip observes its talk state and its five processing-order
 * slots and refreshes the matching indicators as values arrive, moving calls from other threads
 * onto the GUI thread. Focus on the strip or its watched controls selects it in the window, and a
 * right press opens a menu whose copy, paste and default entries delegate to the shared ChEdit.
 */
#include "ChannelStrip.h"

#include <QMenu>
#include <QMouseEvent>
#include <QRegExpValidator>
#include <QThread>

#include "ChEdit.h"
#include "ChannelCompressorGraphWidget.h"
#include "ChannelFilterEqualizerGraphWidget.h"
#include "EditorWindow.h"
#include "MeterBar.h"
#include "VeskMemAPI.h"
#include "ui_ChannelStrip.h"

ChannelStrip::ChannelStrip(QWidget* parent, EditorWindow* window, VeskMemAPI* memory, int ch, ChEdit* edit)
    : AbstractChStripModule(parent, memory)
    , m_pUi(new Ui_ChannelStrip)
    , m_pWindow(window)
    , m_pChEdit(edit)
{
    // m_channel must be set before observe and the menu actions run, since they address memory
    // with it.
    m_channel = ch;
    m_pUi->setupUi(this);

    m_pEqualizerGraph = new ChannelFilterEqualizerGraphWidget(this, memory, false, 2);
    m_pEqualizerGraph->setGeometry(0, 68, 54, 45);
    m_pEqualizerGraph->selectChannel(ch);
    m_pCompressorGraph = new ChannelCompressorGraphWidget(this, memory, 2);
    m_pCompressorGraph->setGeometry(0, 114, 54, 45);
    m_pCompressorGraph->selectChannel(ch);
    m_pLevelBar = new MeterBar(this);
    m_pLevelBar->setGeometry(9, 311, 4, 204);

    // A name takes 0 to 17 characters, each a printable ASCII character from space to tilde or a
    // newline.
    m_pNameValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[ !-~\n]{0,17}$")), this);
    m_pUi->m_pNameEdit->setValidator(m_pNameValidator);

    EditorWindow::setStrip(this, ch);

    // These five controls report to eventFilter, so focusing any of them selects the strip and a
    // right press on pan or fader opens the menu.
    for (QWidget* w : {static_cast<QWidget*>(m_pUi->m_pPFLButton), static_cast<QWidget*>(m_pUi->m_pAFLButton),
                       static_cast<QWidget*>(m_pUi->m_pMuteButton), static_cast<QWidget*>(m_pUi->m_pPanKnob),
                       static_cast<QWidget*>(m_pUi->m_pChFader)}) {
        w->installEventFilter(this);
    }

    m_pUi->m_pCoughOffIcon->hide();
    m_pUi->m_pCoughOffLabel->hide();
    m_pUi->m_pCoughOnIcon->hide();
    m_pUi->m_pCoughOnLabel->hide();

    // Indicators and processing order are read once here; later changes arrive through
    // updateValue.
    updateEQLED(m_pUi->m_pEqLable);
    updateCompLED(m_pUi->m_pCompLable);
    updateInsertLED(m_pUi->m_pInsertLable);
    updateFilterLED(m_pUi->m_pFilterLable);
    updateEffectOrder();

    setEffectObserver(true);
    observe(true);
    connect(this, &ChannelStrip::_updateValue, this, &ChannelStrip::updateValue, Qt::QueuedConnection);
}

ChannelStrip::~ChannelStrip()
{
    // Unregisters in the reverse order of the constructor's registrations, before the form is
    // freed.
    observe(false);
    setEffectObserver(false);
    delete m_pUi;
}

void ChannelStrip::observe(bool on)
{
    if (!m_pMemAPI) {
        return;
    }
    auto apply = [this, on](int address, int y) {
        if (on) {
            m_pMemAPI->registerValueObserver(this, address, m_channel, y);
        } else {
            m_pMemAPI->unregisterValueObserver(this, address, m_channel, y);
        }
    };
    apply(m_addr.coughOn, 0);
    apply(m_addr.coughForceOn, 0);
    // One registration per processing-order slot, y 0 to 4, all with this strip's channel as x.
    for (int y = 0; y < kEffectSlots; ++y) {
        apply(m_addr.effectOrder, y);
    }
}

void ChannelStrip::setShowVoiceOver(bool show)
{
    m_showVoiceOver = show;
    updateVoiceOverLabels();
}

void ChannelStrip::updateVoiceOverLabels()
{
    updateVoiceOver(m_pUi->m_pCoughOnIcon, m_pUi->m_pCoughOnLabel, m_pUi->m_pCoughOffIcon,
                    m_pUi->m_pCoughOffLabel, m_pUi->m_pCoughDisableIcon, m_pUi->m_pCoughDisableLabel);
}

void ChannelStrip::setChannelMeter(int value)
{
    m_pLevelBar->setMeterValue(value);
}

void ChannelStrip::updateEffectOrder()
{
    QLabel* const labels[kEffectSlots] = {m_pUi->m_pFilterLable, m_pUi->m_pEqLable, m_pUi->m_pCompLable,
                                          m_pUi->m_pInsertLable, m_pUi->m_pFaderLable};
    // position[i] holds the slot of effect code i + 1, or -1 when no slot holds that code.
    int position[kEffectSlots] = {-1, -1, -1, -1, -1};
    for (int y = 0; y < kEffectSlots; ++y) {
        const int code = value(m_addr.effectOrder, y);
        // Codes outside 1 to 5 are ignored; when two slots hold the same code, the later slot
        // wins.
        if (code >= 1 && code <= kEffectSlots) {
            position[code - 1] = y;
        }
    }
    // Example: slot 0 holding 2 and slot 1 holding 1 put the EQ label at row 5 and the filter
    // label at row 17; an effect without a slot is hidden.
    for (int i = 0; i < kEffectSlots; ++i) {
        labels[i]->setVisible(position[i] >= 0);
        labels[i]->move(9, position[i] * 12 + 5);
    }
}

void ChannelStrip::chCopy()
{
    if (m_pChEdit) {
        m_pChEdit->copy(m_channel);
    }
}

void ChannelStrip::chPaste()
{
    // Paste runs only when ChEdit has something to paste, matching the disabled menu entry.
    if (m_pChEdit && m_pChEdit->canPaste()) {
        m_pChEdit->paste(m_channel);
    }
}

void ChannelStrip::chDefault()
{
    if (m_pChEdit) {
        m_pChEdit->init(m_channel);
    }
}

void ChannelStrip::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    // Effect-order changes are accepted for any x and y because the strip reloads all five slots;
    // every other address counts only for this channel at y 0.
    const bool mine = x == m_channel && y == 0;
    if (address == m_addr.effectOrder) {
        updateEffectOrder();
    } else if (!mine) {
        return;
    } else if (address == m_addr.coughOn || address == m_addr.coughForceOn) {
        updateVoiceOverLabels();
    } else if (address == m_addr.hpfOn || address == m_addr.lpfOn) {
        updateFilterLED(m_pUi->m_pFilterLable);
    } else if (address == m_addr.eqOn) {
        updateEQLED(m_pUi->m_pEqLable);
    } else if (address == m_addr.compOn) {
        updateCompLED(m_pUi->m_pCompLable);
    } else if (address == m_addr.insertOn) {
        updateInsertLED(m_pUi->m_pInsertLable);
    }
}

void ChannelStrip::selectThisStrip()
{
    if (m_pWindow) {
        m_pWindow->selectStrip(m_channel);
    }
}

void ChannelStrip::focusInEvent(QFocusEvent* event)
{
    AbstractChStripModule::focusInEvent(event);
    selectThisStrip();
}

bool ChannelStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        selectThisStrip();
    } else if (event->type() == QEvent::MouseButtonPress &&
               (watched == m_pUi->m_pPanKnob || watched == m_pUi->m_pChFader)) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            showMenu(press);
            return true; // handled: a control that ignores it would pass it on to the strip's own menu
        }
    }
    return false; // the control still sees the event
}

void ChannelStrip::mousePressEvent(QMouseEvent* event)
{
    // Only the right button acts; other presses are dropped without reaching the base class.
    if (event->button() == Qt::RightButton) {
        showMenu(event);
    }
}

void ChannelStrip::showMenu(QMouseEvent* event)
{
    auto* menu = new QMenu(this);
    // The menu deletes itself when closed, so no owner has to free it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_pWindow) {
        menu->setFont(m_pWindow->menuFont());
    }
    menu->addAction(tr("CH Copy"), this, &ChannelStrip::chCopy);
    QAction* paste = menu->addAction(tr("CH Paste"), this, &ChannelStrip::chPaste);
    paste->setEnabled(m_pChEdit && m_pChEdit->canPaste());
    menu->addAction(tr("Default"), this, &ChannelStrip::chDefault);
    // exec blocks until the menu closes; a chosen entry runs its slot on this strip.
    menu->exec(event->globalPos());
}
