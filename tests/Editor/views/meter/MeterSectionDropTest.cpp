// Reordering the main monitor columns: drops from hand-made drag events against the list model's reference
// (every n, position and gap), the gap under the pointer and the indicator, payloads and sources the section
// must not trust, a processor notice landing while a drop writes, the drag started from a column through the
// test's drag loop, and the batch reaching the device model between one suspend and one resume.
#include <QDrag>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>

#include "InputEvents.h"
#include "MeterFixture.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"
#include "ui_MeterSection.h"

namespace {

using namespace MeterMemory;

class MeterSectionDropTest : public MeterFixture
{
protected:
    void setOrder(const std::vector<int>& order)
    {
        for (int p = 0; p < int(order.size()); ++p) {
            memory.cell(MeterOrder, p).value = order[size_t(p)];
        }
        memory.notify(MeterOrder, 0, 0);
        memory.clearLog();
    }
    QWidget* column(int channel) const { return section->monitorOutputs()[channel]; }
    int checkReference(int from, int to);
    const QWidget* indicator() const { return section->ui()->m_pDragIndexBar; }
};

int digit(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// Drops for main monitor channel counts from..to, each against its line of the reference; the number of
// lines checked.
int MeterSectionDropTest::checkReference(int from, int to)
{
    build(32);
    section->eventSource = column(5);
    std::ifstream in(VESK_TEST_DATA_DIR "/Editor/views/meter/drop_reference.txt");
    EXPECT_TRUE(in.good());
    std::string line;
    int cases = 0;
    int failures = 0;
    while (std::getline(in, line) && failures < 5) {
        std::istringstream fields(line);
        int n = 0, src = 0, gap = 0;
        std::string first, run;
        fields >> n >> src >> gap >> first >> run;
        if (n < from || n > to) {
            continue;
        }
        memory.cell(MainFormat).value = n;
        std::vector<int> expected;
        for (int p = 0; p < n; ++p) {
            memory.cell(MeterOrder, p).value = n - 1 - p;
            expected.push_back(n - 1 - p);
        }
        memory.clearLog();
        EXPECT_TRUE(drop(position(src), gapX(gap))) << line;
        std::vector<int> positions;
        if (first != "-") {
            const int from = std::stoi(first);
            for (size_t i = 0; i < run.size(); ++i) {
                expected[size_t(from) + i] = digit(run[i]);
            }
            // The run is written from the dragged position towards the gap, each entry once.
            const int target = gap < src ? gap : gap - 1;
            const int step = target < src ? -1 : 1;
            for (int p = src;; p += step) {
                positions.push_back(p);
                if (p == target) {
                    break;
                }
            }
        }
        const std::vector<FakeMemAPI::Write> writes = memory.writes();
        bool ok = writes.size() == positions.size() && order(memory, n) == expected;
        for (size_t i = 0; ok && i < writes.size(); ++i) {
            ok = writes[i].address == MeterOrder && writes[i].x == positions[i] &&
                 writes[i].value == expected[size_t(positions[i])];
        }
        EXPECT_TRUE(ok) << line << ": " << writes.size() << " writes";
        failures += ok ? 0 : 1;
        ++cases;
    }
    return cases;
}

// Split by channel count so that each part stays well inside the time limit on a loaded machine.
TEST_F(MeterSectionDropTest, EveryDropMatchesTheListModelUpTo22Channels)
{
    EXPECT_EQ(checkReference(1, 22), 4048);
}

TEST_F(MeterSectionDropTest, EveryDropMatchesTheListModel23To26Channels)
{
    EXPECT_EQ(checkReference(23, 26), 2504);
}

TEST_F(MeterSectionDropTest, EveryDropMatchesTheListModel27To29Channels)
{
    EXPECT_EQ(checkReference(27, 29), 2438);
}

TEST_F(MeterSectionDropTest, EveryDropMatchesTheListModel30To32Channels)
{
    EXPECT_EQ(checkReference(30, 32), 2978);
}

TEST_F(MeterSectionDropTest, TheGapUnderThePointerPlacesTheIndicator)
{
    build(4, true);
    section->eventSource = column(0);
    const QByteArray src2 = position(2);
    ASSERT_TRUE(enter(src2, 500));
    EXPECT_EQ(section->dropIndex(), -1);
    struct Case
    {
        int x, gap;
    } cases[] = {{-17, -1}, {-16, 0}, {56, 0},  {57, 1},   {93, 1},    {94, -1},  {130, -1}, {131, -1},
                 {167, -1}, {168, 4}, {204, 4}, {205, -1}, {1300, -1}, {100, -1}, {60, 1}};
    for (const Case& c : cases) {
        // Accepted over the whole section, also where no gap is shown.
        EXPECT_TRUE(moveTo(src2, c.x)) << c.x;
        EXPECT_EQ(section->dropIndex(), c.gap) << c.x;
        EXPECT_EQ(indicator()->isVisibleTo(section.get()), c.gap >= 0) << c.x;
        if (c.gap >= 0) {
            EXPECT_EQ(indicator()->pos(), QPoint(37 * c.gap + 37, 25)) << c.x;
        }
    }
    QDragLeaveEvent leave;
    section->dragLeaveEvent(&leave);
    EXPECT_EQ(section->dropIndex(), -1);
    EXPECT_FALSE(indicator()->isVisibleTo(section.get()));

    // Dropped where nothing changes: no write.
    for (int x : {gapX(2), gapX(3), gapX(5), -30}) {
        EXPECT_TRUE(drop(src2, x));
        EXPECT_TRUE(memory.writes().empty()) << x;
    }
    EXPECT_TRUE(moveTo(src2, gapX(4)));
    EXPECT_TRUE(drop(src2, gapX(4)));
    EXPECT_EQ(order(memory, 4), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(section->dropIndex(), -1);
    EXPECT_FALSE(indicator()->isVisibleTo(section.get()));
    // Each write re-placed the columns.
    EXPECT_EQ(positionOf(column(3)), 2);
    EXPECT_EQ(positionOf(column(2)), 3);
}

TEST_F(MeterSectionDropTest, PayloadsAndSourcesItDidNotMakeAreIgnored)
{
    build(4, true);
    QWidget stranger;
    struct Case
    {
        const char* what;
        QByteArray payload;
        QObject* source;
    } cases[] = {
        {"3 bytes", QByteArray(3, '\0'), column(0)},
        {"5 bytes", position(1) + '\0', column(0)},
        {"empty", QByteArray(), column(0)},
        {"-5", position(-5), column(0)},
        {"n", position(4), column(0)},
        {"100", position(100), column(0)},
        {"INT_MAX", position(INT_MAX), column(0)},
        {"INT_MIN", position(INT_MIN), column(0)},
        {"another widget's drag", position(1), &stranger},
        {"another program's drag", position(1), nullptr},
        {"the section itself", position(1), section.get()},
    };
    for (const Case& c : cases) {
        section->eventSource = c.source;
        EXPECT_FALSE(enter(c.payload, gapX(3))) << c.what;
        EXPECT_FALSE(moveTo(c.payload, gapX(3))) << c.what;
        EXPECT_EQ(section->dropIndex(), -1) << c.what;
        EXPECT_FALSE(indicator()->isVisibleTo(section.get())) << c.what;
        EXPECT_FALSE(drop(c.payload, gapX(3))) << c.what;
        EXPECT_TRUE(memory.writes().empty()) << c.what;
    }
    EXPECT_EQ(order(memory, 4), (std::vector<int>{0, 1, 2, 3}));

    // The channel count is read again at the drop: a position that was valid while hovering no longer is.
    section->eventSource = column(0);
    ASSERT_TRUE(moveTo(position(3), gapX(0)));
    EXPECT_EQ(section->dropIndex(), 0);
    memory.changeValue(MainFormat, 0, 0, 2);
    memory.clearLog();
    EXPECT_FALSE(drop(position(3), gapX(0)));
    EXPECT_TRUE(memory.writes().empty());
    EXPECT_FALSE(indicator()->isVisibleTo(section.get()));
}

TEST_F(MeterSectionDropTest, ANoticeArrivingWhileTheRunIsWrittenStillLeavesAPermutation)
{
    build(4, true);
    section->eventSource = column(0);
    // The processor moves channel 3 to position 1 just after the section read that entry; the notice lands
    // on the device task while the drop is writing.
    memory.changeAfterNextRead(MeterOrder, 1, 0, 3);
    ASSERT_TRUE(drop(position(3), gapX(0)));
    processEvents();
    std::vector<int> result = order(memory, 4);
    EXPECT_EQ(result, (std::vector<int>{3, 0, 1, 2}));
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(MeterSectionDropTest, ADragStartsFromAColumnAndCarriesItsPosition)
{
    build(4, true);
    setOrder({1, 0, 3, 2}); // channel 2 stands at position 3
    QWidget* dragged = column(2);
    ASSERT_EQ(positionOf(dragged), 3);
    QWidget* label = section->outputLabels()[2];
    const int distance = QApplication::startDragDistance();

    bool hiddenDuringDrag = false;
    QByteArray payload;
    QObject* source = nullptr;
    QSize image;
    section->onDrag = [&](QDrag* drag) {
        hiddenDuringDrag = dragged->isHidden();
        payload = drag->mimeData()->data(QLatin1String(MeterSection::kMimeType));
        source = drag->source();
        image = drag->pixmap().size();
        // The user moves over gap 0 and drops there.
        EXPECT_TRUE(enter(payload, 300));
        EXPECT_TRUE(moveTo(payload, gapX(0)));
        EXPECT_EQ(section->dropIndex(), 0);
        EXPECT_TRUE(drop(payload, gapX(0)));
    };
    // Presses on the label reach the column; a move shorter than the start distance starts nothing.
    InputEvents::press(label, QPoint(5, 30));
    InputEvents::move(label, QPoint(5 + distance - 1, 30));
    EXPECT_EQ(section->dragCount, 0);
    InputEvents::move(label, QPoint(5 + distance, 30));
    ASSERT_EQ(section->dragCount, 1);
    InputEvents::release(label, QPoint(5 + distance, 30));
    EXPECT_TRUE(hiddenDuringDrag);
    EXPECT_EQ(payload, position(3));
    EXPECT_EQ(source, dragged);
    EXPECT_EQ(image, dragged->size());
    EXPECT_FALSE(dragged->isHidden());
    EXPECT_EQ(order(memory, 4), (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(positionOf(dragged), 0);

    // Moves without the left button, and columns of channels beyond the first n, start no drag.
    InputEvents::move(label, QPoint(40, 30), Qt::NoButton);
    InputEvents::press(label, QPoint(5, 30), Qt::RightButton);
    InputEvents::move(label, QPoint(40, 30), Qt::RightButton);
    QWidget* aux = section->outputLabels()[5];
    InputEvents::press(aux, QPoint(5, 30));
    InputEvents::move(aux, QPoint(5, 30 + 2 * distance));
    EXPECT_EQ(section->dragCount, 1);
}

TEST_F(MeterSectionDropTest, TheRunReachesTheProcessorInOneBatch)
{
    VeskMemAPI api;
    RecordingDeviceModel model;
    api.connectDeviceModel(&model);
    const int orderAddress = api.getAddress("SMD_ITEM_UID_MonProcMtrxOutMeterOrder");
    ASSERT_EQ(orderAddress, MeterOrder);
    api.setValue(api.getAddress("SMD_ITEM_UID_MonMtrxMainMonOutFormat"), 0, 0, 6);
    std::vector<int> before;
    for (int p = 0; p < 6; ++p) {
        before.push_back(api.getValue(MeterOrder, p, 0, nullptr));
    }
    {
        TestMeterSection real(&api, &api);
        real.eventSource = real.monitorOutputs()[0];
        model.clearCalls();
        QMimeData mime;
        mime.setData(QLatin1String(MeterSection::kMimeType), position(4));
        QDropEvent event(QPointF(gapX(1), 70), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        real.dropEvent(&event);
    }
    std::vector<std::string> names;
    std::set<int> written;
    for (const RecordingDeviceModel::Call& call : model.calls()) {
        if (call.name == "setValue" && call.ints[0] == MeterOrder) {
            names.push_back(call.name);
            EXPECT_TRUE(written.insert(call.ints[1]).second) << "position written twice";
        } else if (call.name == "suspendSend" || call.name == "resumeSend") {
            names.push_back(call.name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"suspendSend", "setValue", "setValue", "setValue", "setValue",
                                               "resumeSend"}));
    EXPECT_EQ(written, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(api.getValue(MeterOrder, 1, 0, nullptr), before[4]);
    EXPECT_EQ(api.getValue(MeterOrder, 2, 0, nullptr), before[1]);
    api.disconnectDeviceModel();
}

} // namespace
