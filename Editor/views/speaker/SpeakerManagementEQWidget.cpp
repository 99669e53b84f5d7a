/*
 * Binds four controls of one EQ band to memory cells at (output, band) and rebinds them when the
 * band's type changes. makeField sets only the indexes and memory, and the constructor then gives
 * each field its address. The Q address and the gain binding come from changeQAddress, which also
 * runs whenever updateValue sees this band's Type cell change. highlightSel and protectSel store
 * flags that applyLook turns into palettes, and a press on the type button tells the view to move
 * its highlight here.
 */
#include "SpeakerManagementEQWidget.h"

#include <QMouseEvent>
#include <QThread>

#include "IMemAPI.h"
#include "ISpeakerManagementView.h"
#include "PullDownButtonController.h"
#include "SpeakerEqAddress.h"
#include "TextEditController.h"

namespace {

const QColor kText(0xff, 0xff, 0xff);
const QColor kWindow(0x66, 0x66, 0x66);
const QColor kProtectedText(0x99, 0x99, 0x99);
const QColor kProtectedWindow(0x00, 0x00, 0x00);
const QColor kHighlightWindow(0xff, 0x99, 0x00);
const QColor kTypeHighlight(0x01, 0x98, 0x75);

// Each colour is set in all three groups, so a disabled control shows the given colours instead of
// Qt's dimmed ones; the protected look comes from the protected colours alone.
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

void setRole(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    for (QPalette::ColorGroup g : kGroups) {
        palette.setColor(g, role, colour);
    }
}

} // namespace

SpeakerManagementEQWidget::SpeakerManagementEQWidget(IMemAPI* memory, int output, int band,
                                                     const QRect& geometry, ISpeakerManagementView* view,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_memory(memory)
    , m_output(output)
    , m_band(band)
    , m_view(view)
{
    setGeometry(geometry);

    // Fields sit at x 0, 53 and 106, each 52 wide; the type pull-down follows at 159.
    m_frequency = makeField(0, QStringLiteral("Hz"));
    m_frequency->setAddress(SpeakerEq::Freq);
    m_gain = makeField(53, QStringLiteral("dB"));
    m_gain->setAddress(SpeakerEq::Gain);
    m_q = makeField(106, QString());
    changeQAddress();

    m_type = new PullDownButtonController(this);
    m_type->setGeometry(159, 0, 52, 16);
    m_type->setAutoFillBackground(true);
    setButtonPallet(m_type, false);
    m_type->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/pulldown_matrix_52x16.png")));
    // The second choice is Shelf on bands 0 and 5 and Notch on bands 1..4, matching stored type 1.
    m_type->setTextList({QStringLiteral("Peak"),
                         SpeakerEq::isEdgeBand(band) ? QStringLiteral("Shelf") : QStringLiteral("Notch")});
    m_type->installEventFilter(this);
    m_type->setAddressX(output);
    m_type->setAddressY(band);
    m_type->setMemAPI(memory);
    m_type->setAddress(SpeakerEq::Type);
    setFontSize(m_type);
    m_type->setTextRightMargin(8);

    // Connected before registering, so a change reported from another thread right after
    // registration already reaches the queued slot.
    connect(this, &SpeakerManagementEQWidget::_updateValue, this, &SpeakerManagementEQWidget::updateValue,
            Qt::QueuedConnection);
    if (m_memory) {
        m_memory->registerValueObserver(this, SpeakerEq::Type, m_output, m_band);
    }
}

SpeakerManagementEQWidget::~SpeakerManagementEQWidget()
{
    if (m_memory) {
        m_memory->unregisterValueObserver(this, SpeakerEq::Type, m_output, m_band);
    }
}

TextEditController* SpeakerManagementEQWidget::makeField(int x, const QString& suffix)
{
    auto* field = new TextEditController(this);
    field->setGeometry(x, 0, 52, 16);
    field->setAlignment(Qt::AlignCenter);
    field->setAutoFillBackground(true);
    field->setSuffix(suffix);
    setPallet(field, kText, kWindow, false);
    // Indexes first, so that the binding registers once.
    field->setAddressX(m_output);
    field->setAddressY(m_band);
    field->setMemAPI(m_memory);
    setFontSize(field);
    return field;
}

void SpeakerManagementEQWidget::changeQAddress()
{
    // Without memory the type counts as 0, peaking. Example: band 2 of type 1 gives QNotch at y 1,
    // band 5 of type 1 gives QShelf at y 1, and any band of type 0 gives QPeak at y = band.
    const int type = m_memory ? m_memory->getValue(SpeakerEq::Type, m_output, m_band, nullptr) : 0;
    const SpeakerEq::QCell q = SpeakerEq::qCell(m_band, type != 0);
    // Rebinds only when the cell differs, so repeated calls leave an unchanged binding alone.
    if (m_q->address() != q.address || m_q->addressY() != q.y) {
        // Unbound while the index changes, so that no cell of one Q parameter is read at another's index.
        m_q->setAddress(-1);
        m_q->setAddressY(q.y);
        m_q->setAddress(q.address);
    }
    // Shelving bands keep their gain bound whatever their type.
    if (SpeakerEq::isEdgeBand(m_band)) {
        return;
    }
    if (type == 0) {
        m_gain->setAddress(SpeakerEq::Gain);
        m_gain->setSuffix(QStringLiteral("dB"));
        // Enabled only while the row is unprotected, so a type change cannot unlock a protected
        // row.
        m_gain->setEnabled(!m_protected);
    } else {
        // A notch has no gain.
        m_gain->setAddress(-1);
        m_gain->setSuffix(QString());
        m_gain->setString(QString());
        m_gain->setEnabled(false);
    }
}

void SpeakerManagementEQWidget::applyLook()
{
    // setPallet overrides these with white on orange while the band is highlighted.
    const QColor text = m_protected ? kProtectedText : kText;
    const QColor window = m_protected ? kProtectedWindow : kWindow;
    for (QWidget* field :
         {static_cast<QWidget*>(m_frequency), static_cast<QWidget*>(m_gain), static_cast<QWidget*>(m_q)}) {
        setPallet(field, text, window, m_highlighted);
    }
    setButtonPallet(m_type, m_highlighted);
}

void SpeakerManagementEQWidget::highlightSel(bool highlighted)
{
    m_highlighted = highlighted;
    applyLook();
}

void SpeakerManagementEQWidget::protectSel(bool protect)
{
    m_protected = protect;
    if (protect) {
        // Protecting drops the highlight; unprotecting does not bring it back.
        m_highlighted = false;
    }
    applyLook();
    m_frequency->setEnabled(!protect);
    m_q->setEnabled(!protect);
    m_type->setEnabled(!protect);
    // The gain is enabled only while it is bound, so a notch band's gain stays disabled after
    // unprotecting.
    m_gain->setEnabled(!protect && m_gain->address() >= 0);
}

void SpeakerManagementEQWidget::setPallet(QWidget* widget, const QColor& text, const QColor& window,
                                          bool highlighted)
{
    QPalette p = widget->palette();
    setRole(p, QPalette::WindowText, highlighted ? QColor(Qt::white) : text);
    setRole(p, QPalette::Window, highlighted ? kHighlightWindow : window);
    widget->setPalette(p);
}

void SpeakerManagementEQWidget::setButtonPallet(QWidget* widget, bool highlighted) const
{
    QPalette p = widget->palette();
    setRole(p, QPalette::ButtonText, highlighted ? QColor(Qt::white) : m_protected ? kProtectedText : kText);
    setRole(p, QPalette::Button, highlighted ? kHighlightWindow : m_protected ? kProtectedWindow : kWindow);
    // The pull-down's selection colours stay the same in every look.
    setRole(p, QPalette::Highlight, kTypeHighlight);
    setRole(p, QPalette::HighlightedText, QColor(Qt::white));
    widget->setPalette(p);
}

void SpeakerManagementEQWidget::setFontSize(QWidget* widget)
{
    QFont f = widget->font();
    f.setPointSize(8);
    widget->setFont(f);
}

bool SpeakerManagementEQWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left press for an output the view does not protect moves the view's highlight.
    if (watched == m_type && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_view &&
        !m_view->isProtect(m_output, false)) {
        m_view->pressedEQType(m_output);
    }
    // The button still opens its choices.
    return QWidget::eventFilter(watched, event);
}

void SpeakerManagementEQWidget::updateValue(int address, int x, int y)
{
    // When called from another thread, it re-emits itself through the queued connection and does
    // the work on the widget's thread.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == SpeakerEq::Type && x == m_output && y == m_band) {
        changeQAddress();
    }
}
