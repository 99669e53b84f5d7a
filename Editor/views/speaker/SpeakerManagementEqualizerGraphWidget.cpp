/*
 * Draws the summed response of the six EQ bands of one speaker matrix output and, when
 * interactive, lets the mouse edit them. At paint time readBand takes every value straight from
 * memory. observe registers the thirty cells that shape the curve, and selectChannel moves that
 * registration to another output. A left drag sets a handle's frequency and gain and the wheel
 * steps its Q. An application override cursor, tracked by m_cursorSet so that at most one is
 * pushed, shows when a handle can be grabbed.
 */
#include "SpeakerManagementEqualizerGraphWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>
#include <string>

#include "IMemAPI.h"
#include "SectionCoef.h"
#include "SpeakerEqAddress.h"

namespace {

// The curve is drawn at this rate whatever the processor runs at.
constexpr int kDrawFs = 48000;
// Middle bands of type 1 are drawn as a notch of this depth instead of with their stored gain.
constexpr float kNotchDepth = -90.0f;
// A handle reacts within this Manhattan distance in pixels.
constexpr int kReach = 6;

const QColor kCurve(0x00, 0x9e, 0xe6, 128);
const QColor kCurveHighlighted(0xe0, 0xe0, 0xe0);
const QColor kHandle(0xff, 0xff, 0xff);

// A text that is not a number gives 0, so texts ending in 'k' need stripping first.
float number(const std::string& text)
{
    return QString::fromStdString(text).toFloat();
}

} // namespace

SpeakerManagementEqualizerGraphWidget::SpeakerManagementEqualizerGraphWidget(QWidget* parent, IMemAPI* memAPI,
                                                                             bool halfResolution,
                                                                             bool interactive, int margin)
    : EqualizerGraphWidget(parent, memAPI, 20, 20000, -20.0f, 20.0f)
    , m_halfResolution(halfResolution)
    , m_interactive(interactive)
    , m_margin(margin)
{
    // Mouse tracking lets hovering change the cursor with no button held; click focus lets
    // focusOutEvent end a drag.
    if (interactive) {
        setAttribute(Qt::WA_MouseTracking);
        setFocusPolicy(Qt::ClickFocus);
    }
    observe(true);
}

SpeakerManagementEqualizerGraphWidget::~SpeakerManagementEqualizerGraphWidget()
{
    // Restored first, so no override cursor outlives the widget.
    restoreHandCursor();
    observe(false);
}

void SpeakerManagementEqualizerGraphWidget::observe(bool on)
{
    IMemAPI* api = memory();
    // Nothing is registered while there is no memory or m_output is negative, and unregistering
    // then does nothing either.
    if (!api || m_output < 0) {
        return;
    }
    // Per band: frequency, gain, peak Q, the band's other Q, type: 30 registrations.
    for (int y = 0; y < SpeakerEq::kBands; ++y) {
        // The band's other Q cell is QShelf for bands 0 and 5 and QNotch at y = band - 1 for the
        // rest, so a type change redraws with the right Q either way.
        const SpeakerEq::QCell other = SpeakerEq::qCell(y, true);
        const int cells[5][2] = {{SpeakerEq::Freq, y},
                                 {SpeakerEq::Gain, y},
                                 {SpeakerEq::QPeak, y},
                                 {other.address, other.y},
                                 {SpeakerEq::Type, y}};
        for (const auto& c : cells) {
            if (on) {
                api->registerValueObserver(this, c[0], m_output, c[1]);
            } else {
                api->unregisterValueObserver(this, c[0], m_output, c[1]);
            }
        }
    }
}

void SpeakerManagementEqualizerGraphWidget::selectChannel(int output)
{
    // Unregistered under the old output before it changes, so the old cells stop triggering
    // repaints.
    observe(false);
    m_output = output;
    observe(true);
    update();
}

void SpeakerManagementEqualizerGraphWidget::enterHighlight()
{
    m_highlighted = true;
    update();
}

void SpeakerManagementEqualizerGraphWidget::leaveHighlight()
{
    m_highlighted = false;
    update();
}

QRect SpeakerManagementEqualizerGraphWidget::plotRect() const
{
    return QRect(m_margin, m_margin, width() - 2 * m_margin, height() - 2 * m_margin);
}

SpeakerManagementEqualizerGraphWidget::Band SpeakerManagementEqualizerGraphWidget::readBand(int band) const
{
    Band b{0, 0.0f, 0.0f, 0.0f};
    IMemAPI* api = memory();
    if (!api || m_output < 0) {
        return b;
    }
    // band is 1-based here and for the handles; memory rows y are 0-based.
    const int y = band - 1;
    b.type = api->getValue(SpeakerEq::Type, m_output, y, nullptr);
    // The memory's display texts: "850.0", "1.25k", "12.5k".
    QString freq = QString::fromStdString(api->getString(SpeakerEq::Freq, m_output, y, nullptr));
    // Example: "1.25k" loses its k and becomes 1.25 * 1000 = 1250 Hz, while "850.0" reads as 850.
    if (freq.endsWith(QLatin1Char('k'))) {
        freq.chop(1);
        b.freq = freq.toFloat() * 1000.0f;
    } else {
        b.freq = freq.toFloat();
    }
    b.gain = number(api->getString(SpeakerEq::Gain, m_output, y, nullptr));
    const SpeakerEq::QCell q = SpeakerEq::qCell(y, b.type != 0);
    b.q = number(api->getString(q.address, m_output, q.y, nullptr));
    return b;
}

float SpeakerManagementEqualizerGraphWidget::handleGain(int band, const Band& b) const
{
    // A notch has no gain: its handle sits on the 0 dB line.
    return !SpeakerEq::isEdgeBand(band - 1) && b.type == 1 ? 0.0f : b.gain;
}

QList<double> SpeakerManagementEqualizerGraphWidget::summedCurve() const
{
    QList<double> curves[SpeakerEq::kBands];
    for (int band = 1; band <= SpeakerEq::kBands; ++band) {
        const Band b = readBand(band);
        int filter = EqBell;
        float gain = b.gain;
        // Type 1 means a low shelf on band 1, a high shelf on band 6 and a notch elsewhere; any
        // other type draws a bell with the stored gain.
        if (b.type == 1) {
            if (band == 1) {
                filter = EqLowShelf;
            } else if (band == SpeakerEq::kBands) {
                filter = EqHighShelf;
            } else {
                filter = EqNotchBandPass;
                gain = kNotchDepth;
            }
        }
        curves[band - 1] = getCurveList(kDrawFs, b.freq, gain, b.q, filter, EqPrecise);
    }
    return mergeCurveList(points(), {&curves[0], &curves[1], &curves[2], &curves[3], &curves[4], &curves[5]});
}

void SpeakerManagementEqualizerGraphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect plot = plotRect();
    drawGraph(&painter, plot, m_highlighted ? kCurveHighlighted : kCurve, summedCurve());
    // The numbered handles 1..6 are drawn only on interactive graphs.
    if (!m_interactive) {
        return;
    }
    for (int band = 1; band <= SpeakerEq::kBands; ++band) {
        const Band b = readBand(band);
        drawHandle(&painter, plot, kHandle, QString::number(band), b.freq, handleGain(band, b));
    }
}

void SpeakerManagementEqualizerGraphWidget::resizeEvent(QResizeEvent* event)
{
    EqualizerGraphWidget::resizeEvent(event);
    const int n = width() - 2 * m_margin;
    // Example: width 210 with margin 5 gives n = 200, so 100 points at half resolution; n = 201
    // gives 101.
    setPoints(m_halfResolution ? (n + 1) / 2 : n);
}

QPoint SpeakerManagementEqualizerGraphWidget::handleCentre(int band, bool* ok) const
{
    const Band b = readBand(band);
    return getPoint(plotRect(), b.freq, handleGain(band, b), ok);
}

int SpeakerManagementEqualizerGraphWidget::getHandle(const QPoint& pos, QPoint* offset) const
{
    int found = 0;
    // best starts one past kReach, so only handles within kReach count. A strictly smaller
    // distance is needed to win, so on a tie the lower band keeps it. Example: pointer (100, 50)
    // and handle (103, 52) give 3 + 2 = 5, which is caught.
    int best = kReach + 1;
    for (int band = 1; band <= SpeakerEq::kBands; ++band) {
        bool ok = false;
        const QPoint h = handleCentre(band, &ok);
        if (!ok) {
            continue;
        }
        const int d = std::abs(pos.x() - h.x()) + std::abs(pos.y() - h.y());
        if (d < best) {
            best = d;
            found = band;
            // The offset is written only for the best band so far, so it ends as the winner's;
            // with no hit it is left unchanged.
            if (offset) {
                *offset = pos - h;
            }
        }
    }
    return found;
}

bool SpeakerManagementEqualizerGraphWidget::editable() const
{
    return m_interactive && isEnabled();
}

void SpeakerManagementEqualizerGraphWidget::setHandCursor(Qt::CursorShape shape)
{
    restoreHandCursor();
    QApplication::setOverrideCursor(shape);
    m_cursorSet = true;
}

void SpeakerManagementEqualizerGraphWidget::restoreHandCursor()
{
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void SpeakerManagementEqualizerGraphWidget::mousePressEvent(QMouseEvent* event)
{
    if (!editable()) {
        EqualizerGraphWidget::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // 0 means the press missed every handle and starts no drag.
    m_draggedBand = getHandle(event->pos(), &m_grabOffset);
    if (m_draggedBand != 0) {
        setHandCursor(Qt::ClosedHandCursor);
    }
}

void SpeakerManagementEqualizerGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!editable()) {
        EqualizerGraphWidget::mouseMoveEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        restoreHandCursor();
        // Hovering rewrites m_grabOffset too; a press sets it again before any drag.
        if (getHandle(event->pos(), &m_grabOffset) != 0) {
            setHandCursor(Qt::PointingHandCursor);
        }
        return;
    }
    IMemAPI* api = memory();
    if (!api || m_draggedBand == 0 || m_output < 0) {
        return;
    }
    // Subtracting the grab offset keeps the handle at the same spot under the pointer instead of
    // jumping its centre there.
    const QPoint p = event->pos() - m_grabOffset;
    const QRect plot = plotRect();
    // Values go to memory as text with six significant digits.
    const std::string freq = QString::number(getPointFrequency(plot, p), 'g', 6).toUtf8().toStdString();
    const std::string gain = QString::number(getPointGain(plot, p), 'g', 6).toUtf8().toStdString();
    const int y = m_draggedBand - 1;
    api->setString(SpeakerEq::Freq, m_output, y, freq);
    // A middle band of type 1 is a notch, whose gain is left alone; shelves and bells take the
    // dragged gain.
    if (SpeakerEq::isEdgeBand(y) || api->getValue(SpeakerEq::Type, m_output, y, nullptr) != 1) {
        api->setString(SpeakerEq::Gain, m_output, y, gain);
    }
}

void SpeakerManagementEqualizerGraphWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!editable()) {
        EqualizerGraphWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_draggedBand = 0;
    restoreHandCursor();
    if (getHandle(event->pos(), &m_grabOffset) != 0) {
        setHandCursor(Qt::PointingHandCursor);
    }
}

void SpeakerManagementEqualizerGraphWidget::wheelEvent(QWheelEvent* event)
{
    if (!editable()) {
        EqualizerGraphWidget::wheelEvent(event);
        return;
    }
    // Accepted even when no band is hit, so the wheel does not scroll a parent.
    event->accept();
    const int band = m_draggedBand != 0 ? m_draggedBand : getHandle(event->position().toPoint(), nullptr);
    IMemAPI* api = memory();
    if (band == 0 || !api || m_output < 0) {
        return;
    }
    const int y = band - 1;
    const SpeakerEq::QCell q = SpeakerEq::qCell(y, api->getValue(SpeakerEq::Type, m_output, y, nullptr) != 0);
    // Q cells read and write positions in their Q table: one notch of 120 is one table step.
    const int position = api->getValue(q.address, m_output, q.y, nullptr);
    // Integer division: a delta of 240 steps two positions, -120 steps one down, and a delta
    // smaller than 120 steps none.
    api->setValue(q.address, m_output, q.y, position + event->angleDelta().y() / 120);
}

void SpeakerManagementEqualizerGraphWidget::focusOutEvent(QFocusEvent* event)
{
    // Losing focus in the middle of a drag ends the drag, since the release may never arrive here.
    if (m_draggedBand != 0) {
        m_draggedBand = 0;
        restoreHandCursor();
    }
    EqualizerGraphWidget::focusOutEvent(event);
}

void SpeakerManagementEqualizerGraphWidget::leaveEvent(QEvent* event)
{
    // Leaving the widget drops any override cursor, including the closed hand of a drag in
    // progress, though the drag itself goes on.
    restoreHandCursor();
    EqualizerGraphWidget::leaveEvent(event);
}
