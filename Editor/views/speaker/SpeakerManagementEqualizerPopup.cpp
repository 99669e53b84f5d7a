/*
 * Builds the EQ pop-up from its form, gives every bound control in it the memory, and keeps the
 * controls, the graph and the output list in step with the memory. Memory notifications may arrive
 * on any thread: updateValue re-emits them through a queued connection so that widget work runs in
 * the window's thread. Selecting an output (selectNumber) moves the pull-down, readdresses every
 * bound control through setNumber, points the graph at the output and rebinds each band's Q knob
 * by its type. The pull-down's change signal comes back through updateNumber, which m_selecting
 * silences during a selection. Title-bar mouse events are filtered to drag the frameless window.
 */
#include "SpeakerManagementEqualizerPopup.h"

#include <QMouseEvent>
#include <QThread>

#include "AbstractController.h"
#include "EditorWindow.h"
#include "IMemAPI.h"
#include "ISpeakerManagementView.h"
#include "SpeakerEqAddress.h"
#include "SpeakerManagementEqualizerGraphWidget.h"
#include "ui_SpeakerManagementEqualizerPopup.h"

namespace {

// Visits widget first, then each widget child depth-first in children() order; non-widget
// children, such as layouts, are skipped together with anything below them.
template <typename Fn> void walk(QWidget* widget, const Fn& fn)
{
    fn(widget);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            walk(static_cast<QWidget*>(child), fn);
        }
    }
}

} // namespace

void setNumber(QWidget* widget, int number)
{
    walk(widget, [number](QWidget* w) {
        if (auto* control = dynamic_cast<AbstractController*>(w)) {
            control->setAddressX(number);
        }
    });
}

SpeakerManagementEqualizerPopup::SpeakerManagementEqualizerPopup(QWidget* parent,
                                                                 ISpeakerManagementView* view,
                                                                 IMemAPI* memAPI)
    : QDialog(parent,
              Qt::Popup | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
    , m_pUi(new Ui_SpeakerManagementEqualizerPopup)
    , m_view(view)
    , m_memory(memAPI)
{
    // The form's widgets exist before the graph is created, so the graph becomes a later child
    // than they are.
    m_pUi->setupUi(this);
    // Above the form's grid and scales, which show through it; its plot area is exactly the grid.
    m_pGraph = new SpeakerManagementEqualizerGraphWidget(this, memAPI, true, true, 10);
    // With the margin of 10 the plot area starts at (22, 45) and measures 787 × 239 pixels.
    m_pGraph->setGeometry(12, 35, 807, 259);

    // The graph already exists here, so this walk visits it as well as every form control, at any
    // depth, before EditorWindow::initializeWidget runs on the window.
    walk(this, [memAPI](QWidget* w) {
        if (auto* control = dynamic_cast<AbstractController*>(w)) {
            control->setMemAPI(memAPI);
        }
    });
    EditorWindow::initializeWidget(this);

    // The sample rate and every output label stay observed for the pop-up's whole life; the band
    // Type cells are observed only for the selected output.
    if (m_memory) {
        m_memory->registerValueObserver(this, SpeakerEq::DevFsInfo, 0, 0);
        for (int x = 0; x < SpeakerEq::kOutputs; ++x) {
            m_memory->registerValueObserver(this, SpeakerEq::OutLabel, x, 0);
        }
    }
    m_pUi->m_pTitleBar->installEventFilter(this);
    connect(m_pUi->m_pSpeakerMatrixOutputSelect, &PullDownButtonController::valueUpdated, this,
            &SpeakerManagementEqualizerPopup::updateNumber);
    // Queued, so a notification re-emitted from another thread runs updateValue later in this
    // object's thread.
    connect(this, &SpeakerManagementEqualizerPopup::_updateValue, this,
            &SpeakerManagementEqualizerPopup::updateValue, Qt::QueuedConnection);
}

SpeakerManagementEqualizerPopup::~SpeakerManagementEqualizerPopup()
{
    if (m_memory) {
        // Type observers exist only while an output is selected, that is while m_selected is not
        // negative.
        if (m_selected >= 0) {
            observeTypes(m_selected, false);
        }
        for (int x = 0; x < SpeakerEq::kOutputs; ++x) {
            m_memory->unregisterValueObserver(this, SpeakerEq::OutLabel, x, 0);
        }
        m_memory->unregisterValueObserver(this, SpeakerEq::DevFsInfo, 0, 0);
    }
    delete m_pUi;
}

void SpeakerManagementEqualizerPopup::observeTypes(int output, bool on)
{
    if (!m_memory) {
        return;
    }
    // No-op without memory; otherwise all kBands Type cells of output are registered or all are
    // unregistered.
    for (int y = 0; y < SpeakerEq::kBands; ++y) {
        if (on) {
            m_memory->registerValueObserver(this, SpeakerEq::Type, output, y);
        } else {
            m_memory->unregisterValueObserver(this, SpeakerEq::Type, output, y);
        }
    }
}

void SpeakerManagementEqualizerPopup::updateSpeakerMatrixOutputList()
{
    // Without memory fs reads 0 and every output is listed; a rate above 3 halves the list, for
    // example to 16 of 32.
    const int fs = m_memory ? m_memory->getValue(SpeakerEq::DevFsInfo, 0, 0, nullptr) : 0;
    const int n = fs > 3 ? SpeakerEq::kOutputs / 2 : SpeakerEq::kOutputs;
    QStringList entries;
    // Entries are indexed as output minus m_hidden, so this works only while the protected outputs
    // are the lowest ones: with outputs 0 and 1 protected, m_hidden is 2 and entry 0 reads "3.
    // label" for output 2.
    m_hidden = 0;
    for (int i = 0; i < n; ++i) {
        if (m_view && m_view->isProtect(i, false)) {
            ++m_hidden;
            continue;
        }
        entries << QStringLiteral("%1. %2").arg(i + 1).arg(getSpMatrixOutLabel(i, m_memory, false));
    }
    m_pUi->m_pSpeakerMatrixOutputSelect->setTextList(entries);
}

void SpeakerManagementEqualizerPopup::selectNumber(int output)
{
    // Re-selecting the shown output does nothing, not even a graph rebind.
    if (output == m_selected) {
        return;
    }
    // Changing the pull-down's value or index makes it report a change; the output it would stand for
    // is the one being selected here, or, for an output below the hidden count, none at all.
    m_selecting = true;
    // The old output's Type observers are dropped before m_selected is overwritten.
    if (m_selected >= 0) {
        observeTypes(m_selected, false);
    }
    m_selected = output;
    // An output below m_hidden has no entry, so the pull-down keeps its value; with 2 hidden,
    // output 5 sets value 3.
    if (output >= m_hidden) {
        m_pUi->m_pSpeakerMatrixOutputSelect->setValue(output - m_hidden);
    }
    setNumber(this, output);
    m_selecting = false;
    // For a negative output the graph keeps its previous output and no band is updated or
    // observed.
    if (output < 0) {
        return;
    }
    m_pGraph->selectChannel(output);
    for (int y = 0; y < SpeakerEq::kBands; ++y) {
        // Each Q knob is rebound from the current type before that band's Type cell is observed.
        updateType(y);
        if (m_memory) {
            m_memory->registerValueObserver(this, SpeakerEq::Type, output, y);
        }
    }
}

void SpeakerManagementEqualizerPopup::updateType(int band)
{
    if (m_selected < 0 || !m_memory || band < 0 || band >= SpeakerEq::kBands) {
        return;
    }
    const int type = m_memory->getValue(SpeakerEq::Type, m_selected, band, nullptr);
    // Any type but 0 and 1 leaves both knobs as they are; type 1 hides the gain knob and binds the
    // Q knob to the alternate Q cell.
    if (type != 0 && type != 1) {
        return;
    }
    KnobController* const qKnobs[SpeakerEq::kBands] = {
        m_pUi->m_pBand1QualityKnob, m_pUi->m_pBand2QualityKnob, m_pUi->m_pBand3QualityKnob,
        m_pUi->m_pBand4QualityKnob, m_pUi->m_pBand5QualityKnob, m_pUi->m_pBand6QualityKnob};
    // Bands 0 and 5 have no gain knob here, so their gain visibility is never touched.
    KnobController* const gainKnobs[SpeakerEq::kBands] = {nullptr,
                                                          m_pUi->m_pBand2GainKnob,
                                                          m_pUi->m_pBand3GainKnob,
                                                          m_pUi->m_pBand4GainKnob,
                                                          m_pUi->m_pBand5GainKnob,
                                                          nullptr};
    const SpeakerEq::QCell q = SpeakerEq::qCell(band, type == 1);
    KnobController* knob = qKnobs[band];
    // A knob already bound to the right cell and index is left alone.
    if (knob->address() != q.address || knob->addressY() != q.y) {
        // Unbound while the index changes, so that no cell of one Q parameter is read at another's index.
        knob->setAddress(-1);
        knob->setAddressY(q.y);
        knob->setAddress(q.address);
    }
    if (KnobController* gain = gainKnobs[band]) {
        gain->setVisible(type == 0);
    }
}

void SpeakerManagementEqualizerPopup::updateValue(int address, int x, int y)
{
    // The queued re-emission calls this again in the window's thread, where the check passes.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    switch (address) {
    case SpeakerEq::OutLabel:
        updateSpeakerMatrixOutputList();
        break;
    case SpeakerEq::Type:
        // Type changes of outputs other than the selected one are ignored.
        if (x == m_selected) {
            updateType(y);
        }
        break;
    case SpeakerEq::DevFsInfo:
        close();
        break;
    default:
        break;
    }
}

void SpeakerManagementEqualizerPopup::updateNumber()
{
    if (m_selecting) {
        return;
    }
    // Maps the pull-down index back to an output: value 3 with 2 hidden gives output 5.
    const int output = m_hidden + m_pUi->m_pSpeakerMatrixOutputSelect->value();
    selectNumber(output);
    if (m_view) {
        m_view->updateHighlight(output);
    }
}

bool SpeakerManagementEqualizerPopup::eventFilter(QObject* watched, QEvent* event)
{
    // Only title-bar events are handled here; every other watched object goes to QDialog.
    if (watched != m_pUi->m_pTitleBar) {
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // The press point is taken in screen coordinates with the window position, so the drag
            // follows the cursor even as the window moves under it.
            m_dragObject = watched;
            m_pressPosition = e->screenPos().toPoint();
            m_windowPosition = pos();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if ((e->buttons() & Qt::LeftButton) && m_dragObject == watched) {
            // Press at (500, 300) with the window at (100, 80), move to (520, 310): the window
            // goes to (120, 90).
            move(m_windowPosition + (e->screenPos().toPoint() - m_pressPosition));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Left-button press, drag move and release are consumed, so the title bar itself never
            // sees them.
            m_dragObject = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
