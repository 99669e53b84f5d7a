// The meter section over a fake memory laid out like the processor's (address names with their real
// numbers), the section's drag loop and online flag played by the test, and hand-made drag events.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "MeterSection.h"

class QDrag;
class QMimeData;

namespace MeterMemory {

enum Address {
    MainFormat = 5,
    CueFormat = 10,
    StuFormat = 11,
    OutLabel = 12,
    SoloMode = 41,
    SoloOn = 42,
    Talkback = 48,
    OscInt = 49,
    MeterOrder = 50,
    OscSource = 55,
    Fs = 177,
};

// Names and defines every cell the section and its controls use: n main monitor channels, the meter order
// the identity, everything else 0, labels empty 17-byte texts.
void define(FakeMemAPI& memory, int n);
// The meter order entries 0..n-1 as stored.
std::vector<int> order(const FakeMemAPI& memory, int n);

} // namespace MeterMemory

// The section with its online flag and its drag loop in the test's hands. While a drag runs, the events
// report its source as Qt's drag manager would; outside one they report eventSource.
class TestMeterSection : public MeterSection
{
public:
    TestMeterSection(IMemAPI* memory, VeskMemAPI* device);
    void setOnline(bool online);
    using MeterSection::updateOnline;
    // The handlers themselves: Qt's own routing of hand-made drag events depends on its drag manager's state.
    using MeterSection::dragEnterEvent;
    using MeterSection::dragLeaveEvent;
    using MeterSection::dragMoveEvent;
    using MeterSection::dropEvent;

    // Called with the drag instead of running Qt's drag loop.
    std::function<void(QDrag*)> onDrag;
    QObject* eventSource = nullptr;
    int dragCount = 0;

protected:
    bool isOnline() const override { return m_online; }
    void runDrag(QDrag* drag) override;
    QObject* dragSource(const QDropEvent* event) const override;

private:
    bool m_online = false;
    QDrag* m_running = nullptr;
};

class MeterFixture : public GuiTest
{
protected:
    // A section over the fake memory (n main monitor channels), its controls bound, shown when asked.
    void build(int n, bool show = false);
    void TearDown() override;

    // A payload of the section's MIME type.
    static QByteArray position(int p);
    // Hand-made drag events at x in the section (y in the columns' band); true when accepted.
    bool enter(const QByteArray& payload, int x);
    bool moveTo(const QByteArray& payload, int x);
    bool drop(const QByteArray& payload, int x);
    // The x at the middle of gap g.
    static int gapX(int g) { return 38 + 37 * g; }
    // The column position p of a column container, from its x.
    static int positionOf(const QWidget* column) { return (column->x() - 38) / 37; }

    FakeMemAPI memory;
    std::unique_ptr<TestMeterSection> section;
};
