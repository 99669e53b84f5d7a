/*
 * Shows the monitor output meters: 32 movable output columns, each with a label, solo/mute button,
 * oscillator button, talkback mark and meter bar, plus four fixed meter bars. Group headers are
 * painted above the columns. Memory addresses are resolved by name once in the constructor. Value
 * observers for rate, solo mode, talkback, meter order, oscillator source and the main, cue and
 * STU formats drive updateValue, which relabels, moves, hides or repaints. Meter data comes from
 * the device object: startStream asks for it, the timer asks again while the section is visible
 * and online, and updateMeter copies getMonitorMeter into the bars. Off-thread value and meter
 * calls are re-posted to the widget's thread through queued signals, and meter calls are coalesced
 * by m_meterQueued.
 */
#include "MeterSection.h"

#include <QPaintEvent>
#include <QPainter>
#include <QThread>

#include "EditorWindow.h"
#include "MeterBar.h"
#include "MeterTalkbackLabel.h"
#include "VeskMemAPI.h"
#include "ui_MeterSection.h"

namespace {

// The count of cue outputs and of STU outputs; each is observed per x in both cases.
constexpr int kCueOutputs = 8;
// At sample-rate index 4 and above the processor carries only 16 monitor outputs.
constexpr int kHighRate = 4;
constexpr int kHighRateColumns = 16;
// Oscillator source values above this select the pink-noise image; this value and below select the
// sine image.
constexpr int kPinkNoiseAbove = 4;

const QColor kSoloHighlight(1, 152, 117);
const QColor kMuteHighlight(229, 185, 6);
const QColor kHeaderLine(61, 61, 61);
const QColor kHeaderText(153, 153, 153);

const char* const kSineImage = ":/Editor/Images/btn_OSC.png";
const char* const kPinkNoiseImage = ":/Editor/Images/btn_PinkNoise.png";

// Looks up a memory address by its item name.
int resolve(const IMemAPI* api, const char* name)
{
    return api->getAddress(name);
}

// printf-style formatting, e.g. format("Main Monitor %02d", 3) gives "Main Monitor 03".
QString format(const char* pattern, int number)
{
    return QString::asprintf(pattern, number);
}

} // namespace

const char* const MeterSection::kMimeType = "Vesk/MonitorChannelOrder";

// The one object serves as both the memory interface and the meter device.
MeterSection::MeterSection(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : MeterSection(parent, window, memAPI, memAPI)
{
}

MeterSection::MeterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI, VeskMemAPI* device)
    : QWidget(parent)
    , m_pUi(new Ui_MeterSection)
    , m_pEditorWindow(window)
    , m_pMemAPI(memAPI)
    , m_pDevice(device)
{
    // The braces fill m_address in field order, so the list must stay in step with fs, soloMode,
    // talkback, meterOrder, oscSource, mainFormat, cueFormat and stuFormat. It must be resolved
    // before construct(), which registers observers with these addresses.
    m_address = {resolve(memAPI, "SMD_ITEM_UID_DevFsInfo"),
                 resolve(memAPI, "SMD_ITEM_UID_MonProcMainMonSoloSwMode"),
                 resolve(memAPI, "SMD_ITEM_UID_MonProcMtrxOutTbInt"),
                 resolve(memAPI, "SMD_ITEM_UID_MonProcMtrxOutMeterOrder"),
                 resolve(memAPI, "SMD_ITEM_UID_MonProcOscSourceSel"),
                 resolve(memAPI, "SMD_ITEM_UID_MonMtrxMainMonOutFormat"),
                 resolve(memAPI, "SMD_ITEM_UID_MonMtrxCueOutFormat"),
                 resolve(memAPI, "SMD_ITEM_UID_MonMtrxSlsOutFormat")};
    construct();
}

void MeterSection::construct()
{
    m_pUi->setupUi(this);
    m_pUi->m_pDragIndexBar->hide();

    QWidget* const columns[kColumns] = {
        m_pUi->m_pMonitorOutput1,  m_pUi->m_pMonitorOutput2,  m_pUi->m_pMonitorOutput3,
        m_pUi->m_pMonitorOutput4,  m_pUi->m_pMonitorOutput5,  m_pUi->m_pMonitorOutput6,
        m_pUi->m_pMonitorOutput7,  m_pUi->m_pMonitorOutput8,  m_pUi->m_pMonitorOutput9,
        m_pUi->m_pMonitorOutput10, m_pUi->m_pMonitorOutput11, m_pUi->m_pMonitorOutput12,
        m_pUi->m_pMonitorOutput13, m_pUi->m_pMonitorOutput14, m_pUi->m_pMonitorOutput15,
        m_pUi->m_pMonitorOutput16, m_pUi->m_pMonitorOutput17, m_pUi->m_pMonitorOutput18,
        m_pUi->m_pMonitorOutput19, m_pUi->m_pMonitorOutput20, m_pUi->m_pMonitorOutput21,
        m_pUi->m_pMonitorOutput22, m_pUi->m_pMonitorOutput23, m_pUi->m_pMonitorOutput24,
        m_pUi->m_pMonitorOutput25, m_pUi->m_pMonitorOutput26, m_pUi->m_pMonitorOutput27,
        m_pUi->m_pMonitorOutput28, m_pUi->m_pMonitorOutput29, m_pUi->m_pMonitorOutput30,
        m_pUi->m_pMonitorOutput31, m_pUi->m_pMonitorOutput32};
    // The form names its widgets after the output number; the children of column N carry it too.
    for (QWidget* column : columns) {
        // findChild yields nullptr for a child whose name is missing, and that null is stored in
        // the list.
        const QString name = column->objectName();
        m_monitorOutputs.append(column);
        m_outputLabels.append(column->findChild<TextLabelController*>(name + QLatin1String("Label")));
        m_soloMuteButtons.append(
            column->findChild<ColorPushButtonController*>(name + QLatin1String("SoloMuteButton")));
        m_oscillatorButtons.append(
            column->findChild<PushButtonController*>(name + QLatin1String("OscillatorButton")));
    }
    for (QWidget* column : columns) {
        m_meterBars.append(createMeterBar(
            column->findChild<QLabel*>(column->objectName() + QLatin1String("MeterBackground"))));
    }
    // The four fixed bars follow the 32 column bars in m_meterBars, so meter value i always lands
    // on bar i.
    for (QLabel* fixed :
         {m_pUi->m_pMonitorOutput33MeterBackground, m_pUi->m_pMonitorOutput34MeterBackground,
          m_pUi->m_pMonitorOutput35MeterBackground, m_pUi->m_pMonitorOutput36MeterBackground}) {
        m_meterBars.append(createMeterBar(fixed));
    }

    m_meterTimer.stop();
    // Only configured here; startStream starts the timer.
    m_meterTimer.setInterval(kMeterInterval);
    updateSoloMute();
    m_pMemAPI->registerValueObserver(this, m_address.fs, 0, 0);
    m_pMemAPI->registerValueObserver(this, m_address.soloMode, 0, 0);
    connect(&m_meterTimer, &QTimer::timeout, this, &MeterSection::meterTimeout);

    // Records the starting oscillator kind, so updateValue reloads images only when the kind
    // flips.
    m_isPinkNoise = value(m_address.oscSource) > kPinkNoiseAbove;
    setOscillatorImages();

    // Talkback marks must exist before updateMeterElements, which indexes m_talkbackLabels.
    for (QWidget* column : m_monitorOutputs) {
        auto* label = new MeterTalkbackLabel(column);
        label->move(10, 0);
        m_talkbackLabels.append(label);
    }
    updateMeterElements();

    // Talkback and meter order are observed for every column.
    for (int c = 0; c < kColumns; ++c) {
        m_monitorOutputs[c]->installEventFilter(this);
        m_pMemAPI->registerValueObserver(this, m_address.talkback, c, 0);
        m_pMemAPI->registerValueObserver(this, m_address.meterOrder, c, 0);
    }
    m_pMemAPI->registerValueObserver(this, m_address.oscSource, 0, 0);
    m_pMemAPI->registerValueObserver(this, m_address.mainFormat, 0, 0);
    for (int x = 0; x < kCueOutputs; ++x) {
        m_pMemAPI->registerValueObserver(this, m_address.cueFormat, x, 0);
    }
    for (int x = 0; x < kCueOutputs; ++x) {
        m_pMemAPI->registerValueObserver(this, m_address.stuFormat, x, 0);
    }
    if (m_pDevice) {
        m_pDevice->setMonitorMeterObserver(this);
    }
    if (m_pEditorWindow) {
        // Caches the online state; isOnline reads this cache, and updateOnline refreshes it.
        m_windowOnline = m_pEditorWindow->isOnline();
        connect(m_pEditorWindow, &EditorWindow::onlineChanged, this, &MeterSection::updateOnline);
    }
    connect(this, &MeterSection::_updateValue, this, &MeterSection::updateValue, Qt::QueuedConnection);
    connect(this, &MeterSection::_updateMeter, this, &MeterSection::updateMeter, Qt::QueuedConnection);
}

MeterSection::~MeterSection()
{
    m_pMemAPI->unregisterValueObserver(this, m_address.fs, 0, 0);
    m_pMemAPI->unregisterValueObserver(this, m_address.soloMode, 0, 0);
    for (int c = 0; c < kColumns; ++c) {
        m_pMemAPI->unregisterValueObserver(this, m_address.talkback, c, 0);
        m_pMemAPI->unregisterValueObserver(this, m_address.meterOrder, c, 0);
    }
    m_pMemAPI->unregisterValueObserver(this, m_address.oscSource, 0, 0);
    m_pMemAPI->unregisterValueObserver(this, m_address.mainFormat, 0, 0);
    for (int x = 0; x < kCueOutputs; ++x) {
        m_pMemAPI->unregisterValueObserver(this, m_address.cueFormat, x, 0);
    }
    for (int x = 0; x < kCueOutputs; ++x) {
        m_pMemAPI->unregisterValueObserver(this, m_address.stuFormat, x, 0);
    }
    // After this no meter call reaches the section.
    if (m_pDevice) {
        // Must happen before the widget goes away, so the device stops calling updateMeter on it.
        m_pDevice->setMonitorMeterObserver(nullptr);
    }
    delete m_pUi;
}

MeterBar* MeterSection::createMeterBar(QWidget* background)
{
    auto* bar = new MeterBar(background);
    // Insets the bar by two pixels on each side. Example: a 20 by 200 background gives a 16 by 196
    // bar at (2, 2).
    bar->setGeometry(background->rect().adjusted(2, 2, -2, -2));
    return bar;
}

int MeterSection::value(int address, int x) const
{
    return m_pMemAPI->getValue(address, x, 0, nullptr);
}

bool MeterSection::isOnline() const
{
    return m_windowOnline;
}

// ---- Presentation
// ------------------------------------------------------------------------------------------

void MeterSection::updateSoloMute()
{
    const int mode = value(m_address.soloMode);
    // Only modes 0 (solo, "S") and 1 (mute, "M") are shown. Any other value leaves the buttons
    // unchanged.
    if (mode != 0 && mode != 1) {
        return;
    }
    const QString caption = mode == 0 ? QStringLiteral("S") : QStringLiteral("M");
    const QString tip = mode == 0 ? QStringLiteral("SOLO") : QStringLiteral("MUTE");
    const QBrush highlight(mode == 0 ? kSoloHighlight : kMuteHighlight);
    for (ColorPushButtonController* button : m_soloMuteButtons) {
        button->setText(caption);
        button->setToolTip(tip);
        QPalette palette = button->palette();
        // The highlight brush is set for every colour group, so it shows whether or not the window
        // is active.
        palette.setBrush(QPalette::All, QPalette::Highlight, highlight);
        button->setPalette(palette);
    }
}

void MeterSection::setOscillatorImages()
{
    // One pixmap strip is loaded and shared by all oscillator buttons.
    const QPixmap strip(QLatin1String(m_isPinkNoise ? kPinkNoiseImage : kSineImage));
    for (PushButtonController* button : m_oscillatorButtons) {
        button->setPixmaps(strip);
    }
}

// Labels columns in order: main outputs, then cue and STU outputs, then AUX. Example: main 5, cue
// 1 stereo, cue 2 mono, STU all 0. That gives columns 0..4 "Main Monitor 01".."05", 5 "Cue 1 - L",
// 6 "Cue 1 - R", 7 "Cue 2 (Mono)", and 8..31 "AUX 01".."AUX 24".
void MeterSection::updateMeterElements()
{
    const int n = value(m_address.mainFormat);
    // Names past the last column are dropped, so formats adding up to more than 32 never index out
    // of range.
    auto name = [this](int column, const QString& text) {
        if (column >= 0 && column < kColumns) {
            m_outputLabels[column]->setBlank(text);
        }
    };
    const int mains = qMin(n, kColumns);
    for (int i = 1; i <= mains; ++i) {
        name(i - 1, format("Main Monitor %02d", i));
    }
    // A negative main format gives no main columns and starts the cue columns at 0.
    int c = mains > 0 ? mains : 0;
    struct Outputs
    {
        int address;
        const char* left;
        const char* right;
        const char* mono;
    };
    const Outputs outputs[] = {{m_address.cueFormat, "Cue %d - L", "Cue %d - R", "Cue %d (Mono)"},
                               {m_address.stuFormat, "STU %d - L", "STU %d - R", "STU %d (Mono)"}};
    for (const Outputs& kind : outputs) {
        for (int x = 0; x < kCueOutputs; ++x) {
            const int f = value(kind.address, x);
            // Format 2 takes two columns and format 1 takes one; other values take none.
            if (f == 2) {
                name(c, format(kind.left, x + 1));
                name(c + 1, format(kind.right, x + 1));
                c += 2;
            } else if (f == 1) {
                name(c, format(kind.mono, x + 1));
                c += 1;
            }
        }
    }
    // AUX numbering starts at 1 at the first column not taken by a main, cue or STU output.
    for (int column = c, number = 1; column < kColumns; ++column, ++number) {
        name(column, format("AUX %02d", number));
    }
    for (int k = 0; k < kColumns; ++k) {
        m_talkbackLabels[k]->setVisible(value(m_address.talkback, k) != 0);
        // Solo/mute buttons appear only on main monitor columns. A talkback mark shows where the
        // column's talkback value is nonzero.
        m_soloMuteButtons[k]->setVisible(k < n);
    }
}

// Slot p lies at kFirstX + kPitch * p. For p below the main count, meter order p names the column
// moved into slot p; an order value outside 0..n-1 moves nothing. Columns from n on stay in their
// own slot. Example: n 2 with orders 1, 0 swaps the first two columns. If two slots name the same
// column, the later slot wins.
void MeterSection::placeColumns()
{
    const int n = value(m_address.mainFormat);
    for (int p = 0; p < kColumns; ++p) {
        const QPoint at(kFirstX + kPitch * p, kColumnY);
        if (p < n) {
            const int o = value(m_address.meterOrder, p);
            if (o >= 0 && o < n) {
                m_monitorOutputs[o]->move(at);
            }
        } else {
            m_monitorOutputs[p]->move(at);
        }
    }
}

bool MeterSection::columnAllowed(int channel) const
{
    // Columns 0..15 are always allowed; columns 16..31 only below the high-rate index.
    return channel < kHighRateColumns || value(m_address.fs) < kHighRate;
}

void MeterSection::applySampleRate()
{
    for (int c = kHighRateColumns; c < kColumns; ++c) {
        m_monitorOutputs[c]->setVisible(columnAllowed(c));
    }
    // Repaints the whole section, including the headers, whose group widths depend on the rate.
    update();
}

void MeterSection::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == m_address.mainFormat || address == m_address.cueFormat || address == m_address.stuFormat) {
        updateMeterElements();
        // Only the header band above the columns is repainted, since the headers follow the
        // formats.
        update(0, 0, width(), kColumnY);
    } else if (address == m_address.soloMode) {
        updateSoloMute();
    } else if (address == m_address.talkback) {
        if (x >= 0 && x < kColumns) {
            updateMeterElements();
        }
    } else if (address == m_address.meterOrder) {
        placeColumns();
    } else if (address == m_address.oscSource) {
        const bool pink = value(m_address.oscSource) > kPinkNoiseAbove;
        // Images are reloaded only when the source moves across the pink-noise limit.
        if (pink != m_isPinkNoise) {
            m_isPinkNoise = pink;
            setOscillatorImages();
        }
    } else if (address == m_address.fs) {
        applySampleRate();
        updateMeterElements();
    }
}

// ---- Group headers
// -----------------------------------------------------------------------------------------

QVector<MeterSection::Header> MeterSection::headers() const
{
    QVector<Header> out;
    // maxCh is 16 from rate index 4 upward, otherwise 32.
    const int maxCh = value(m_address.fs) > kHighRate - 1 ? kHighRateColumns : kColumns;
    int used = 0;
    const int n = value(m_address.mainFormat);
    if (n > 0) {
        // Header text: one main column reads "Main", two read "Main Monitor", and three or more
        // read "Main Monitor Out". Only groups of three or more draw the rule.
        const char* const text = n == 1 ? "Main" : n == 2 ? "Main Monitor" : "Main Monitor Out";
        out.append({QLatin1String(text), 0, n, n >= 3});
        used = n;
    }
    const QPair<int, const char*> kinds[] = {{m_address.cueFormat, "Cue"}, {m_address.stuFormat, "STU"}};
    for (const auto& kind : kinds) {
        for (int x = 0; x < kCueOutputs; ++x) {
            // Each cue or STU group is cut to the columns left. Example: maxCh 16 with main 12 and
            // three stereo cues gives Cue 1 at 12, Cue 2 at 14, and Cue 3 cut to 0 and skipped.
            const int count = qMin(value(kind.first, x), maxCh - used);
            if (count > 0) {
                out.append({QStringLiteral("%1 %2").arg(QLatin1String(kind.second)).arg(x + 1), used, count,
                            count >= 2});
                used += count;
            }
        }
    }
    const int rest = maxCh - used;
    if (rest > 0) {
        // The remaining columns form the AUX group, named "AUX" when only one column is left.
        out.append({rest == 1 ? QStringLiteral("AUX") : QStringLiteral("AUX Out"), used, rest, rest >= 2});
    }
    return out;
}

void MeterSection::drawHeader(QPainter& painter, const Header& header) const
{
    const int s = header.start;
    if (header.line) {
        painter.setPen(kHeaderLine);
        // The rule runs at y 11 from 42 pixels into the group's first slot to 36 pixels into the
        // slot after its last.
        painter.drawLine(QPoint(kPitch * s + 42, 11), QPoint(kPitch * (s + header.count) + 36, 11));
    }
    const int w = painter.fontMetrics().horizontalAdvance(header.text);
    // Centres the text in the group width less 10 pixels. The black box is painted over the rule,
    // so the rule breaks where the text sits.
    const int d = (kPitch * header.count - 10 - w) / 2;
    const QRect box(QPoint(kPitch * s + 42 + d, 1), QPoint(kPitch * s + 45 + d + w, 11));
    painter.fillRect(box, Qt::black);
    painter.setPen(kHeaderText);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, header.text);
}

void MeterSection::paintEvent(QPaintEvent* event)
{
    // Bars repaint many times a second through the section below them; only the band above the columns
    // holds anything of the section's own.
    if (!event->rect().intersects(QRect(0, 0, width(), kColumnY))) {
        return;
    }
    QPainter painter(this);
    QFont small = font();
    // Headers use a fixed 10-pixel font, whatever the widget font is.
    small.setPixelSize(10);
    painter.setFont(small);
    for (const Header& header : headers()) {
        drawHeader(painter, header);
    }
}

// ---- Meter stream
// ------------------------------------------------------------------------------------------

void MeterSection::startStream()
{
    if (m_pDevice) {
        // Asks the device for the monitor meter at kMeterRate. The timer then repeats the request
        // each interval.
        m_pDevice->startMonitorMeter(kMeterRate);
    }
    m_meterTimer.start();
}

void MeterSection::stopStream()
{
    // The timer stops first, so no timeout can re-request the meter after the device is told to
    // stop.
    m_meterTimer.stop();
    if (m_pDevice) {
        m_pDevice->stopMonitorMeter();
    }
}

void MeterSection::setBarValues(const std::vector<int>& values)
{
    for (int i = 0; i < kMeters; ++i) {
        // A short vector leaves the remaining bars at 0, and extra entries are ignored. Example:
        // 20 values give bars 20 and up a value of 0.
        m_meterBars[i]->setMeterValue(i < int(values.size()) ? values[size_t(i)] : 0);
    }
}

void MeterSection::clearBars()
{
    setBarValues({});
}

void MeterSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Offline, showing the section starts nothing; updateOnline starts the stream once the window
    // comes online.
    if (isOnline()) {
        startStream();
    }
}

void MeterSection::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (isOnline()) {
        stopStream();
        // The bars are zeroed so stale levels are not shown when the section reappears.
        clearBars();
    }
}

void MeterSection::updateOnline()
{
    if (m_pEditorWindow) {
        m_windowOnline = m_pEditorWindow->isOnline();
    }
    // A hidden section only updates its cached state; showEvent starts the stream later.
    if (!isVisible()) {
        return;
    }
    if (isOnline()) {
        startStream();
    } else {
        stopStream();
    }
}

void MeterSection::meterTimeout()
{
    if (!isVisible()) {
        return;
    }
    // Re-requests the meter on each tick while the section is online. Going offline stops the
    // timer, but a hidden section leaves it running untouched.
    if (isOnline()) {
        if (m_pDevice) {
            m_pDevice->startMonitorMeter(kMeterRate);
        }
    } else {
        m_meterTimer.stop();
    }
}

void MeterSection::updateMeter()
{
    if (QThread::currentThread() != thread()) {
        // exchange returns the previous flag, so only the first off-thread call since the last
        // delivery emits. Example: three device calls before the GUI thread runs give one emit and
        // one read of the latest values.
        if (!m_meterQueued.exchange(true)) {
            emit _updateMeter();
        }
        return;
    }
    // The flag is cleared before reading, so data arriving during the read schedules another
    // update instead of being lost.
    m_meterQueued.store(false);
    if (!isVisible() || !m_pDevice) {
        return;
    }
    setBarValues(m_pDevice->getMonitorMeter());
}
