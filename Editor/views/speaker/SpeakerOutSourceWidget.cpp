/*
 * Builds one output row of the speaker management view. The trim and delay fields are bound to the
 * memory at this output's index. The row also registers as an observer of the output's stored
 * label, so a change from any thread refreshes the display label on the GUI thread through a
 * queued signal. The view sets two flags through highlightSel and protectSel, and applyLook
 * recomputes every palette from both. A click on the EQ button emits popupEqualizerRequest with
 * the output index.
 */
#include "SpeakerOutSourceWidget.h"

#include <QLabel>
#include <QThread>

#include "AbstractMenuModule.h"
#include "ColorPushButtonController.h"
#include "IMemAPI.h"
#include "SpeakerEqAddress.h"
#include "SpeakerManagementEqualizerGraphWidget.h"
#include "SpeakerViewAddress.h"
#include "TextEditController.h"

namespace {

// Text and window colour pairs for the number, the labels and the editable fields. Protected rows
// reuse the label pair, and a highlighted row is white on kHighlight.
const QString kNumberText = QStringLiteral("#333333");
const QString kNumberWindow = QStringLiteral("#cccccc");
const QString kLabelText = QStringLiteral("#999999");
const QString kLabelWindow = QStringLiteral("#000000");
const QString kFieldText = QStringLiteral("#ffffff");
const QString kFieldWindow = QStringLiteral("#666666");
const QString kHighlight = QStringLiteral("#ff9900");

// The same brushes go into the Active, Inactive and Disabled groups, so a field disabled by
// protection keeps the chosen colours.
void setRoles(QWidget* widget, QPalette::ColorRole textRole, const QColor& text,
              QPalette::ColorRole windowRole, const QColor& window)
{
    QPalette p = widget->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setBrush(g, textRole, QBrush(text));
        p.setBrush(g, windowRole, QBrush(window));
    }
    widget->setPalette(p);
}

} // namespace

// The children start at x = 20, 192, 244, 308 and 373, the first x of the view's item columns.
// That lets the view hit-test a row by x alone.
SpeakerOutSourceWidget::SpeakerOutSourceWidget(IMemAPI* memory, int output, const QRect& geometry,
                                               QWidget* parent)
    : QWidget(parent)
    , m_memory(memory)
    , m_output(output)
{
    setGeometry(geometry);

    m_number = new QLabel(this);
    m_number->setGeometry(0, 0, 19, 16);
    m_number->setAlignment(Qt::AlignCenter);
    // The number is shown 1-based: output 0 is shown as "1".
    m_number->setText(QString::number(output + 1));
    m_number->setAutoFillBackground(true);
    setPallet(m_number, kNumberText, kNumberWindow, false);
    setFontSize(m_number);

    m_setLabel = new TextLabelController(this);
    m_setLabel->setGeometry(192, 0, 51, 16);
    m_setLabel->setAlignment(Qt::AlignCenter);
    m_setLabel->setAutoFillBackground(true);
    setPallet(m_setLabel, kLabelText, kLabelWindow, false);
    setFontSize(m_setLabel);

    auto field = [&](int x, const QString& suffix, int address) {
        auto* f = new TextEditController(this);
        f->setGeometry(x, 0, 63, 16);
        f->setAlignment(Qt::AlignCenter);
        f->setAutoFillBackground(true);
        f->setSuffix(suffix);
        setPallet(f, kFieldText, kFieldWindow, false);
        // The index first, so that the binding registers once.
        f->setAddressX(output);
        f->setMemAPI(memory);
        f->setAddress(address);
        setFontSize(f);
        return f;
    };
    m_trim = field(244, QStringLiteral("dB"), SpeakerView::MtrxOutTrim);

    m_outLabel = new TextLabelController(this);
    m_outLabel->setGeometry(20, 0, 171, 16);
    m_outLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_outLabel->setAutoFillBackground(true);
    setPallet(m_outLabel, kLabelText, kLabelWindow, false);
    m_outLabel->setAddressX(output);
    setFontSize(m_outLabel);

    m_delay = field(308, QStringLiteral("msec"), SpeakerView::MtrxOutDelay);

    m_eqButton = new ColorPushButtonController(this);
    m_eqButton->setGeometry(373, 0, 40, 16);
    m_eqButton->setAutoFillBackground(true);
    m_eqButton->setFocusPolicy(Qt::ClickFocus);
    setRoles(m_eqButton, QPalette::Button, QColor(46, 46, 46), QPalette::Highlight, QColor(0x01, 0x98, 0x75));

    // The miniature graph is a child of the button and covers it fully (40 × 16).
    m_graph = new SpeakerManagementEqualizerGraphWidget(m_eqButton, memory, false, false, 1);
    m_graph->setGeometry(0, 0, 40, 16);
    m_graph->selectChannel(output);

    connect(m_eqButton, &QAbstractButton::pressed, m_graph,
            &SpeakerManagementEqualizerGraphWidget::enterHighlight);
    connect(m_eqButton, &QAbstractButton::released, m_graph,
            &SpeakerManagementEqualizerGraphWidget::leaveHighlight);
    connect(m_eqButton, &QAbstractButton::clicked, this, &SpeakerOutSourceWidget::popupEqualizer);
    // The queued connection makes a signal emitted from another thread run updateValue on this
    // widget's thread.
    connect(this, &SpeakerOutSourceWidget::_updateValue, this, &SpeakerOutSourceWidget::updateValue,
            Qt::QueuedConnection);

    if (m_memory) {
        m_memory->registerValueObserver(this, SpeakerEq::OutLabel, m_output, 0);
    }
    // Fills the display label once at construction, without waiting for a change.
    updateValue(SpeakerEq::OutLabel, m_output, 0);
}

// Unregisters with the same address and indices used at registration.
SpeakerOutSourceWidget::~SpeakerOutSourceWidget()
{
    if (m_memory) {
        m_memory->unregisterValueObserver(this, SpeakerEq::OutLabel, m_output, 0);
    }
}

void SpeakerOutSourceWidget::updateSpeakerSet(const QString& text)
{
    m_setLabel->setString(text);
}

void SpeakerOutSourceWidget::updateSpMatrixOutLabel()
{
    m_outLabel->setString(AbstractMenuModule::getSpMatrixOutLabel(m_output, m_memory, false));
}

void SpeakerOutSourceWidget::updateValue(int address, int x, int y)
{
    // An observer call from another thread is passed on as a signal. It comes back here through
    // the queued connection and then passes this test.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == SpeakerEq::OutLabel) {
        updateSpMatrixOutLabel();
    }
}

void SpeakerOutSourceWidget::popupEqualizer()
{
    emit popupEqualizerRequest(m_output);
}

void SpeakerOutSourceWidget::applyLook()
{
    // A protected row shows the number and both fields in the label colours.
    const QString& fieldText = m_protected ? kLabelText : kFieldText;
    const QString& fieldWindow = m_protected ? kLabelWindow : kFieldWindow;
    const QString& numberText = m_protected ? kLabelText : kNumberText;
    const QString& numberWindow = m_protected ? kLabelWindow : kNumberWindow;
    setLabelPallet(m_number, numberText, numberWindow, m_highlighted);
    setPallet(m_setLabel, kLabelText, kLabelWindow, m_highlighted);
    setPallet(m_trim, fieldText, fieldWindow, m_highlighted);
    setPallet(m_outLabel, kLabelText, kLabelWindow, m_highlighted);
    setPallet(m_delay, fieldText, fieldWindow, m_highlighted);
}

void SpeakerOutSourceWidget::highlightSel(bool highlighted)
{
    m_highlighted = highlighted;
    applyLook();
}

// Protecting clears the highlight, but unprotecting does not restore it. Trim, delay and the EQ
// button are enabled only while the row is not protected.
void SpeakerOutSourceWidget::protectSel(bool protect)
{
    m_protected = protect;
    if (protect) {
        m_highlighted = false;
    }
    applyLook();
    m_trim->setEnabled(!protect);
    m_delay->setEnabled(!protect);
    m_eqButton->setEnabled(!protect);
}

void SpeakerOutSourceWidget::setPallet(QWidget* widget, const QString& text, const QString& window,
                                       bool highlighted)
{
    // The highlight overrides the given pair completely: the text becomes white and the window
    // becomes kHighlight.
    setRoles(widget, QPalette::WindowText, highlighted ? QColor(Qt::white) : QColor(text), QPalette::Window,
             QColor(highlighted ? kHighlight : window));
}

void SpeakerOutSourceWidget::setLabelPallet(QWidget* widget, const QString& text, const QString& window,
                                            bool highlighted)
{
    setRoles(widget, QPalette::WindowText, QColor(highlighted ? QStringLiteral("#ffffff") : text),
             QPalette::Window, QColor(highlighted ? kHighlight : window));
}

void SpeakerOutSourceWidget::setFontSize(QWidget* widget)
{
    QFont f = widget->font();
    // Every row child is set to 8 point, keeping the text inside the 16-pixel-high cells.
    f.setPointSize(8);
    widget->setFont(f);
}
