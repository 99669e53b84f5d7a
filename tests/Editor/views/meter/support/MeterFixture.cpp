/*
 * Builds a meter section over a fake memory for drag-and-drop tests. define names each address in
 * the table and bounds its cells, then seeds the main monitor format with n and the meter order
 * with the identity. build calls define before constructing the TestMeterSection, then points
 * every AbstractController child at the fake memory, flushes events and clears the write log, so a
 * test's log holds only its own writes. TestMeterSection swaps Qt's drag loop for the onDrag
 * callback and reports the running drag's source while that callback runs. enter, moveTo and drop
 * wrap a payload in the section's MIME type and hand a made-up event straight to the matching
 * handler, returning whether it was accepted.
 */
#include "MeterFixture.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <cstring>

#include "AbstractController.h"

namespace MeterMemory {

namespace {

// One table row: the address, the suffix of its name, how many x cells it has, their upper bound,
// and whether they hold text.
struct Item
{
    int address;
    const char* name;
    int xs;
    int maximum;
    bool text;
};

const Item kItems[] = {
    {MainFormat, "MonMtrxMainMonOutFormat", 1, 32, false},
    {CueFormat, "MonMtrxCueOutFormat", 8, 2, false},
    {StuFormat, "MonMtrxSlsOutFormat", 8, 2, false},
    {OutLabel, "MonMtrxOutLabel", 32, 0, true},
    {SoloMode, "MonProcMainMonSoloSwMode", 1, 1, false},
    {SoloOn, "MonProcMainMonSoloSwOn", 32, 1, false},
    {Talkback, "MonProcMtrxOutTbInt", 32, 63, false},
    {OscInt, "MonProcMtrxOutOscInt", 32, 1, false},
    {MeterOrder, "MonProcMtrxOutMeterOrder", 32, 31, false},
    {OscSource, "MonProcOscSourceSel", 1, 6, false},
    {Fs, "DevFsInfo", 1, 5, false},
};

} // namespace

void define(FakeMemAPI& memory, int n)
{
    for (const Item& item : kItems) {
        memory.defineAddress(item.address, std::string("SMD_ITEM_UID_") + item.name);
        // Only y 0 is laid out, for x from 0 to xs - 1; for example MeterOrder gets positions
        // 0..31.
        for (int x = 0; x < item.xs; ++x) {
            FakeMemAPI::Cell& c = memory.cell(item.address, x, 0);
            c.minimum = 0;
            c.maximum = item.maximum;
            c.isString = item.text;
            // Every cell gets a length of 17, text or not.
            c.maxLength = 17;
        }
    }
    // The main monitor format takes n as given; nothing here holds it to the row's maximum of 32.
    memory.cell(MainFormat).value = n;
    for (int p = 0; p < 32; ++p) {
        // The identity order: position p holds p, for example position 7 holds 7, over all 32
        // defined positions.
        memory.cell(MeterOrder, p).value = p;
    }
}

std::vector<int> order(const FakeMemAPI& memory, int n)
{
    std::vector<int> out;
    // Only the first n positions are read, in position order.
    for (int p = 0; p < n; ++p) {
        out.push_back(memory.getValue(MeterOrder, p, 0, nullptr));
    }
    return out;
}

} // namespace MeterMemory

TestMeterSection::TestMeterSection(IMemAPI* memory, VeskMemAPI* device)
    : MeterSection(nullptr, nullptr, memory, device)
{
}

void TestMeterSection::setOnline(bool online)
{
    m_online = online;
    updateOnline();
}

void TestMeterSection::runDrag(QDrag* drag)
{
    ++dragCount;
    // m_running is set only while onDrag runs, so a drop handled inside the callback sees this
    // drag's source; it is cleared afterwards.
    m_running = drag;
    if (onDrag) {
        onDrag(drag);
    }
    m_running = nullptr;
}

QObject* TestMeterSection::dragSource(const QDropEvent* event) const
{
    if (m_running) {
        return m_running->source();
    }
    // Outside a drag, a set eventSource takes priority over the base class's answer.
    return eventSource ? eventSource : MeterSection::dragSource(event);
}

void MeterFixture::build(int n, bool show)
{
    MeterMemory::define(memory, n);
    section = std::make_unique<TestMeterSection>(&memory, nullptr);
    for (QWidget* child : section->findChildren<QWidget*>()) {
        // Controls found after construction are pointed at the fake memory, so their reads and
        // writes reach the log.
        if (auto* control = dynamic_cast<AbstractController*>(child)) {
            control->setMemAPI(&memory);
        }
    }
    if (show) {
        section->show();
    }
    // Events are flushed before the log is cleared, so writes queued during construction or show
    // are dropped as well.
    processEvents();
    memory.clearLog();
}

void MeterFixture::TearDown()
{
    // The section goes before the base tear-down runs.
    section.reset();
    GuiTest::TearDown();
}

QByteArray MeterFixture::position(int p)
{
    QByteArray out(4, '\0');
    const qint32 raw = p;
    // The position is copied in native byte order; on a little-endian machine, 3 becomes the bytes
    // 03 00 00 00.
    std::memcpy(out.data(), &raw, 4);
    return out;
}

namespace {

template <typename Event, typename Handler> bool send(Handler handler, const QByteArray& payload, int x)
{
    // The MIME data lives on this stack frame and the event only points at it, so the handler must
    // finish before send returns.
    QMimeData mime;
    mime.setData(QLatin1String(MeterSection::kMimeType), payload);
    Event event(QPoint(x, 70), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event starts out unaccepted, so the result reflects only what the handler does.
    event.setAccepted(false);
    handler(&event);
    return event.isAccepted();
}

} // namespace

bool MeterFixture::enter(const QByteArray& payload, int x)
{
    // The handler is called directly, not through Qt's event delivery.
    return send<QDragEnterEvent>([this](QDragEnterEvent* e) { section->dragEnterEvent(e); }, payload, x);
}

bool MeterFixture::moveTo(const QByteArray& payload, int x)
{
    return send<QDragMoveEvent>([this](QDragMoveEvent* e) { section->dragMoveEvent(e); }, payload, x);
}

bool MeterFixture::drop(const QByteArray& payload, int x)
{
    return send<QDropEvent>([this](QDropEvent* e) { section->dropEvent(e); }, payload, x);
}
