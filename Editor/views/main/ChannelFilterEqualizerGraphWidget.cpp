/*
 * Draws a channel's high-pass and low-pass filters and its four EQ bands as two overlaid response
 * graphs. In interactive mode it also lets the user drag their handles and use the wheel on them.
 * Addresses are looked up once and the cells in m_observed are registered for the current channel.
 * paintEvent reads each switch and band, builds the curves with the base class's getCurveList and
 * mergeCurveList, and draws them together with the handles. A press picks the nearest handle,
 * moves with the left button held write its new frequency and gain as text, and release, focus
 * loss or leaving resets the drag state and the override cursor.
 */
#include "ChannelFilterEqualizerGraphWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

#include "IMemAPI.h"
#include "SectionCoef.h"

namespace {

// Every section of the graph is drawn at this rate, whatever the processor runs at.
constexpr int kDrawFs = 48000;
constexpr float kPassQ = 0.707106f;
// Gain that band() gives a notch band in place of its stored gain.
constexpr float kNotchGain = -90.0f;
// Only handles nearer than this (Manhattan distance, pixels) can be grabbed.
constexpr int kHitDistance = 7;

const QColor kFilterOn(1, 152, 117, 128);
const QColor kEqOn(0, 158, 230, 128);
const QColor kCurveOff(80, 80, 80, 128);
const QColor kHandleOn(255, 255, 255, 255);
const QColor kHandleOff(128, 128, 128, 128);

const char* const kBandLabels[4] = {"1", "2", "3", "4"};

// Takes the full parameter name. Without an api it returns -1, which every reader below treats as
// unresolved.
int address(IMemAPI* api, const char* name)
{
    return api ? api->getAddress(name) : -1;
}

} // namespace

ChannelFilterEqualizerGraphWidget::ChannelFilterEqualizerGraphWidget(QWidget* parent, IMemAPI* api,
                                                                     bool interactive, int margin)
    : EqualizerGraphWidget(parent, api, 20, 20000, -20.0f, 20.0f)
    , m_interactive(interactive)
    , m_margin(margin)
{
    m_addr.hpfOn = address(api, "SMD_ITEM_UID_ChProcInFilterHpfOn");
    m_addr.hpfFreq = address(api, "SMD_ITEM_UID_ChProcInFilterHpfFreq");
    m_addr.lpfOn = address(api, "SMD_ITEM_UID_ChProcInFilterLpfOn");
    m_addr.lpfFreq = address(api, "SMD_ITEM_UID_ChProcInFilterLpfFreq");
    m_addr.eqOn = address(api, "SMD_ITEM_UID_ChProcInEqOn");
    m_addr.curveType = address(api, "SMD_ITEM_UID_ChProcInEqCurveType");
    m_addr.freq = address(api, "SMD_ITEM_UID_ChProcInEqFreq");
    m_addr.gain = address(api, "SMD_ITEM_UID_ChProcInEqGain");
    m_addr.qPeak = address(api, "SMD_ITEM_UID_ChProcInEqQPeak");
    m_addr.qShelv = address(api, "SMD_ITEM_UID_ChProcInEqQShelv");
    m_addr.qNotch = address(api, "SMD_ITEM_UID_ChProcInEqQNotch");
    m_addr.type = address(api, "SMD_ITEM_UID_ChProcInEqType");

    // The 25 observations, in registration order.
    m_observed = {{m_addr.hpfOn, 0},   {m_addr.hpfFreq, 0}, {m_addr.lpfOn, 0},
                  {m_addr.lpfFreq, 0}, {m_addr.eqOn, 0},    {m_addr.curveType, 0}};
    // The two Q cells for each band, in its normal and alternative types. Band 1 uses peak Q 0 or
    // shelving Q 0, bands 2 and 3 use peak Q 1/2 or notch Q 0/1, and band 4 uses peak Q 3 or
    // shelving Q 1. band() and wheelTarget() read these same cells.
    const Cell bandQ[4][2] = {{{m_addr.qPeak, 0}, {m_addr.qShelv, 0}},
                              {{m_addr.qPeak, 1}, {m_addr.qNotch, 0}},
                              {{m_addr.qPeak, 2}, {m_addr.qNotch, 1}},
                              {{m_addr.qPeak, 3}, {m_addr.qShelv, 1}}};
    for (int y = 0; y < 4; ++y) {
        // After the six single cells, adds each band's frequency, gain, both Q cells and type at y
        // = band - 1.
        m_observed += {{m_addr.freq, y}, {m_addr.gain, y}, bandQ[y][0], bandQ[y][1], {m_addr.type, y}};
    }

    if (interactive) {
        // Mouse tracking lets mouseMoveEvent see moves without a pressed button, which the hover
        // cursor needs.
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }
    observe(true);
}

ChannelFilterEqualizerGraphWidget::~ChannelFilterEqualizerGraphWidget()
{
    observe(false);
}

void ChannelFilterEqualizerGraphWidget::observe(bool on)
{
    IMemAPI* api = memory();
    // Without an api or with a negative channel nothing is registered or unregistered; unresolved
    // addresses are skipped cell by cell.
    if (!api || m_channel < 0) {
        return;
    }
    for (const Cell& c : m_observed) {
        if (c.address < 0) {
            continue;
        }
        if (on) {
            api->registerValueObserver(this, c.address, m_channel, c.y);
        } else {
            api->unregisterValueObserver(this, c.address, m_channel, c.y);
        }
    }
}

void ChannelFilterEqualizerGraphWidget::selectChannel(int channel)
{
    // Unregisters under the old channel before switching, because observe() uses m_channel in both
    // directions.
    observe(false);
    m_channel = channel;
    observe(true);
    update();
}

QRect ChannelFilterEqualizerGraphWidget::filterRect() const
{
    // The filter area starts one pixel further right than the EQ area, and the EQ area ends one
    // pixel earlier, so the two graphs are offset from each other by one pixel.
    return QRect(QPoint(m_margin + 1, m_margin), QPoint(width() - 1 - m_margin, height() - 1 - m_margin));
}

QRect ChannelFilterEqualizerGraphWidget::equalizerRect() const
{
    return QRect(QPoint(m_margin, m_margin), QPoint(width() - 2 - m_margin, height() - 1 - m_margin));
}

QRect ChannelFilterEqualizerGraphWidget::handleRect() const
{
    return QRect(QPoint(m_margin, m_margin), QPoint(width() - 1 - m_margin, height() - 1 - m_margin));
}

int ChannelFilterEqualizerGraphWidget::value(int address, int y) const
{
    IMemAPI* api = memory();
    if (!api || address < 0 || m_channel < 0) {
        return 0;
    }
    return api->getValue(address, m_channel, y, nullptr);
}

double ChannelFilterEqualizerGraphWidget::number(int address, int y) const
{
    IMemAPI* api = memory();
    if (!api || address < 0 || m_channel < 0) {
        return 0.0;
    }
    return QString::fromStdString(api->getString(address, m_channel, y, nullptr)).toDouble();
}

// Reads the display text, where a trailing "k" means thousands: "1.2k" gives 1200 and "800" gives
// 800. Unreadable text gives 0.
double ChannelFilterEqualizerGraphWidget::frequency(int address, int y) const
{
    IMemAPI* api = memory();
    if (!api || address < 0 || m_channel < 0) {
        return 0.0;
    }
    QString text = QString::fromStdString(api->getString(address, m_channel, y, nullptr));
    if (text.endsWith(QLatin1Char('k'))) {
        text.chop(1);
        return text.toDouble() * 1000.0;
    }
    return text.toDouble();
}

// b is 1-based and y = b - 1. Type 0 is a bell with its peak Q. Otherwise bands 1 and 4 become low
// and high shelves using shelving Q 0 and 1, and bands 2 and 3 become notches using notch Q 0 and
// 1. A notch is drawn at kNotchGain and is marked so that its handle sits at 0 dB.
ChannelFilterEqualizerGraphWidget::Band ChannelFilterEqualizerGraphWidget::band(int b) const
{
    const int y = b - 1;
    const bool alternative = value(m_addr.type, y) != 0;
    Band out;
    out.freq = static_cast<float>(frequency(m_addr.freq, y));
    out.gain = static_cast<float>(number(m_addr.gain, y));
    out.notch = false;
    if (!alternative) {
        out.filterType = EqBell;
        out.q = static_cast<float>(number(m_addr.qPeak, y));
    } else if (b == 1 || b == 4) {
        out.filterType = b == 1 ? EqLowShelf : EqHighShelf;
        out.q = static_cast<float>(number(m_addr.qShelv, b == 1 ? 0 : 1));
    } else {
        out.filterType = EqNotchBandPass;
        out.q = static_cast<float>(number(m_addr.qNotch, b == 2 ? 0 : 1));
        out.gain = kNotchGain;
        out.notch = true;
    }
    return out;
}

void ChannelFilterEqualizerGraphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool hpfOn = value(m_addr.hpfOn, 0) != 0;
    const bool lpfOn = value(m_addr.lpfOn, 0) != 0;
    const bool eqOn = value(m_addr.eqOn, 0) != 0;
    const float hpfFreq = static_cast<float>(frequency(m_addr.hpfFreq, 0));
    const float lpfFreq = static_cast<float>(frequency(m_addr.lpfFreq, 0));

    // Each pass filter passes its on switch as the gain argument (1 on, 0 off), with the fixed
    // kPassQ and the precise shape.
    const QList<double> hpf =
        getCurveList(kDrawFs, hpfFreq, hpfOn ? 1.0f : 0.0f, kPassQ, EqHighPass, EqPrecise);
    const QList<double> lpf =
        getCurveList(kDrawFs, lpfFreq, lpfOn ? 1.0f : 0.0f, kPassQ, EqLowPass, EqPrecise);
    const QList<double> filters = mergeCurveList(points(), {&hpf, &lpf});

    int curveType = value(m_addr.curveType, 0);
    // Curve types above EqLegacy are drawn as EqLegacy.
    if (curveType > EqLegacy) {
        curveType = EqLegacy;
    }
    Band bands[4];
    QList<double> curves[4];
    for (int b = 1; b <= 4; ++b) {
        bands[b - 1] = band(b);
        const Band& s = bands[b - 1];
        curves[b - 1] = getCurveList(kDrawFs, s.freq, s.gain, s.q, s.filterType, curveType);
    }
    const QList<double> eq = mergeCurveList(points(), {&curves[0], &curves[1], &curves[2], &curves[3]});

    // The filter graph takes its colour when either pass filter is on; the EQ graph follows only
    // the EQ switch.
    drawGraph(&painter, filterRect(), hpfOn || lpfOn ? kFilterOn : kCurveOff, filters);
    drawGraph(&painter, equalizerRect(), eqOn ? kEqOn : kCurveOff, eq);

    if (!m_interactive) {
        return;
    }
    const QRect r = handleRect();
    // Handles are drawn only in interactive mode. The pass-filter handles and notch-band handles
    // sit at 0 dB.
    drawHandle(&painter, r, hpfOn ? kHandleOn : kHandleOff, QStringLiteral("HPF"), hpfFreq, 0.0f);
    drawHandle(&painter, r, lpfOn ? kHandleOn : kHandleOff, QStringLiteral("LPF"), lpfFreq, 0.0f);
    for (int b = 0; b < 4; ++b) {
        drawHandle(&painter, r, eqOn ? kHandleOn : kHandleOff, QString::fromLatin1(kBandLabels[b]),
                   bands[b].freq, bands[b].notch ? 0.0f : bands[b].gain);
    }
}

void ChannelFilterEqualizerGraphWidget::resizeEvent(QResizeEvent* event)
{
    EqualizerGraphWidget::resizeEvent(event);
    // One curve point per two pixels inside the margins; for example, width 204 and margin 2 give
    // 100 points.
    setPoints((width() - 2 * m_margin) / 2);
}

// Compares the pointer with the six handle positions, in the order HPF, LPF, bands 1 to 4, by
// Manhattan distance. The nearest handle closer than kHitDistance wins and is returned as its
// index plus one, and offset receives the pointer minus that handle's position. Handles that
// getPoint cannot place are skipped, and on a tie the earlier handle is kept.
int ChannelFilterEqualizerGraphWidget::getHandle(const QPoint& position, QPoint* offset) const
{
    struct Candidate
    {
        float freq;
        float gain;
    };
    Candidate candidates[6];
    candidates[0] = {static_cast<float>(frequency(m_addr.hpfFreq, 0)), 0.0f};
    candidates[1] = {static_cast<float>(frequency(m_addr.lpfFreq, 0)), 0.0f};
    for (int b = 1; b <= 4; ++b) {
        const Band s = band(b);
        candidates[b + 1] = {s.freq, s.notch ? 0.0f : s.gain};
    }
    const QRect r = handleRect();
    int best = kHitDistance;
    int hit = NoHandle;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const QPoint p = getPoint(r, candidates[i].freq, candidates[i].gain, &ok);
        if (!ok) {
            continue;
        }
        const int d = std::abs(position.x() - p.x()) + std::abs(position.y() - p.y());
        if (d < best) {
            best = d;
            hit = i + 1;
            if (offset) {
                *offset = position - p;
            }
        }
    }
    return hit;
}

bool ChannelFilterEqualizerGraphWidget::interactiveEnabled() const
{
    return m_interactive && isEnabled();
}

void ChannelFilterEqualizerGraphWidget::mousePressEvent(QMouseEvent* event)
{
    if (!interactiveEnabled()) {
        EqualizerGraphWidget::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Remembers the grabbed handle and the pointer's offset from it, so a drag keeps that offset
    // instead of snapping the handle to the pointer.
    m_activeHandle = getHandle(event->localPos().toPoint(), &m_grabOffset);
    if (m_activeHandle != NoHandle) {
        // Qt keeps override cursors on a stack, so restoring before setting stops this widget from
        // pushing a second entry.
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    }
}

void ChannelFilterEqualizerGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!interactiveEnabled()) {
        EqualizerGraphWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint position = event->localPos().toPoint();
    // With the left button held, every move writes the dragged value. writeDrag returns at once
    // when no handle is grabbed.
    if (event->buttons() & Qt::LeftButton) {
        writeDrag(position - m_grabOffset);
        return;
    }
    // While hovering, drops the cursor and sets the pointing hand again only over a handle.
    QApplication::restoreOverrideCursor();
    if (getHandle(position, &m_grabOffset) != NoHandle) {
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
    }
}

// Converts the point into a frequency and a gain through the handle rect and writes both as text
// with six significant digits; for example, 1234.5678 Hz becomes "1234.57". A pass-filter handle
// writes only its frequency. A band writes its frequency and, unless it is a notch, its gain.
void ChannelFilterEqualizerGraphWidget::writeDrag(const QPoint& point)
{
    IMemAPI* api = memory();
    if (!api || m_activeHandle == NoHandle || m_channel < 0) {
        return;
    }
    const QRect r = handleRect();
    const std::string freq = QString::number(getPointFrequency(r, point), 'g', 6).toUtf8().toStdString();
    const std::string gain = QString::number(getPointGain(r, point), 'g', 6).toUtf8().toStdString();
    switch (m_activeHandle) {
    case HpfHandle:
        api->setString(m_addr.hpfFreq, m_channel, 0, freq);
        break;
    case LpfHandle:
        api->setString(m_addr.lpfFreq, m_channel, 0, freq);
        break;
    default: {
        // Band number from the handle value, 1 for Band1Handle.
        const int b = m_activeHandle - Band1Handle + 1;
        const int y = b - 1;
        api->setString(m_addr.freq, m_channel, y, freq);
        // A notch has no gain to drag.
        const bool notch = (b == 2 || b == 3) && value(m_addr.type, y) != 0;
        if (!notch) {
            api->setString(m_addr.gain, m_channel, y, gain);
        }
        break;
    }
    }
}

void ChannelFilterEqualizerGraphWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!interactiveEnabled()) {
        EqualizerGraphWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Ends the drag, then shows the pointing hand if the release point is still over a handle.
    m_activeHandle = NoHandle;
    QApplication::restoreOverrideCursor();
    if (getHandle(event->localPos().toPoint(), nullptr) != NoHandle) {
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
    }
}

// Picks the cell that the wheel changes. A bell band changes its peak Q and a notch band its notch
// Q. A shelving band changes its shelving Q only when the curve type is EqPrecise. Everything
// else, including the pass-filter handles, gets address -1 and the wheel is ignored.
ChannelFilterEqualizerGraphWidget::Cell ChannelFilterEqualizerGraphWidget::wheelTarget(int handle) const
{
    const Cell none{-1, 0};
    if (handle < Band1Handle || handle > Band4Handle) {
        return none;
    }
    const int b = handle - Band1Handle + 1;
    const int y = b - 1;
    if (value(m_addr.type, y) == 0) {
        return {m_addr.qPeak, y};
    }
    if (b == 2 || b == 3) {
        return {m_addr.qNotch, b == 2 ? 0 : 1};
    }
    // Only the "PRECISE" shelves follow their Q.
    if (value(m_addr.curveType, 0) != EqPrecise) {
        return none;
    }
    return {m_addr.qShelv, b == 1 ? 0 : 1};
}

void ChannelFilterEqualizerGraphWidget::wheelEvent(QWheelEvent* event)
{
    if (!interactiveEnabled()) {
        EqualizerGraphWidget::wheelEvent(event);
        return;
    }
    // Accepted even when nothing changes, so the wheel event does not reach a parent.
    event->accept();
    // During a drag the grabbed handle takes the wheel; otherwise the handle under the pointer
    // does.
    const int handle =
        m_activeHandle != NoHandle ? m_activeHandle : getHandle(event->position().toPoint(), nullptr);
    const Cell target = wheelTarget(handle);
    IMemAPI* api = memory();
    if (target.address < 0 || !api || m_channel < 0) {
        return;
    }
    // One step per 120 units of vertical angle delta, by integer division: 240 gives +2 and -120
    // gives -1. A delta smaller than 120 gives 0, and the unchanged value is still written back.
    const int steps = event->angleDelta().y() / 120;
    api->setValue(target.address, m_channel, target.y,
                  api->getValue(target.address, m_channel, target.y, nullptr) + steps);
}

void ChannelFilterEqualizerGraphWidget::focusOutEvent(QFocusEvent* event)
{
    // Losing focus ends a drag, so later moves with the button still held write nothing.
    if (m_activeHandle != NoHandle) {
        m_activeHandle = NoHandle;
        QApplication::restoreOverrideCursor();
    }
    EqualizerGraphWidget::focusOutEvent(event);
}

void ChannelFilterEqualizerGraphWidget::leaveEvent(QEvent* event)
{
    // Restores the override cursor when the pointer leaves the widget.
    QApplication::restoreOverrideCursor();
    EqualizerGraphWidget::leaveEvent(event);
}
