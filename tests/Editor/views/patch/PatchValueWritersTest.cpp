// The patch value writers over one table of ranges, rates, IDs and locks; the events column records every
// lock read and write in order, so a lock read at the wrong time or an extra write shows.
#include <QStringList>

#include "GuiTest.h"
#include "PatchAddress.h"
#include "PatchValueWriters.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"

namespace PA = PatchAddress;

namespace {

constexpr int kGrid = 200; // a 4 x 2 grid of test cells
constexpr int kGridLock = 201; // and its locks
constexpr int kDante = PA::OutPatchDanteOutPatch;
constexpr int kDanteLock = PA::OutPatchDanteLock;

// Each op picks one writer and one overload: Same calls setValue, Inc calls setValueIncrement and
// Multi calls setMultiValue. The 1 forms pass a single y, and the 2 forms pass a y range plus a
// row count of 2, which matches the two rows of the grid.
enum class Op { Same1, Same2, Inc1, Inc2, Multi1, Multi2 };

// One writer call with its arguments, plus the exact list of lock reads and patch writes that the
// call must produce, in order.
struct Case
{
    const char* name;
    Op op;
    // Only setMultiValue takes fs, so the Same and Inc cases leave it at 0.
    int fs;
    int firstX, lastX, firstY, lastY; // 1-D forms use firstY
    int value, lastValue; // ID for setMultiValue; lastValue for setValueIncrement
    // With -1, the event check below fails on any lock read at all, because no read can be of
    // address -1.
    int lock; // address or -1
    // Each listed cell is set to 1 at the lock address before the writer runs.
    std::vector<std::pair<int, int>> locked;
    QStringList events; // "r x:y" lock reads, "w x:y=v" writes
};

// Events of a plain run without locks: firstValue, firstValue + 1, ... at x = firstX ...
QStringList run(int firstX, int count, int firstValue)
{
    // Every write lands on row 0 with a value one higher than the last, and the list holds no
    // reads, so it only fits cases without a lock; run(0, 3, 10) gives "w 0:0=10", "w 1:0=11", "w
    // 2:0=12".
    QStringList e;
    for (int i = 0; i < count; ++i) {
        e << QStringLiteral("w %1:0=%2").arg(firstX + i).arg(firstValue + i);
    }
    return e;
}

// Each cell gets the same value, and with lockReads each write is preceded by its own lock read;
// same(3, 3, 180, true) gives "r 3:0", "w 3:0=180", "r 4:0", "w 4:0=180", "r 5:0", "w 5:0=180".
QStringList same(int firstX, int count, int value, bool lockReads)
{
    QStringList e;
    for (int i = 0; i < count; ++i) {
        if (lockReads) {
            e << QStringLiteral("r %1:0").arg(firstX + i);
        }
        e << QStringLiteral("w %1:0=%2").arg(firstX + i).arg(value);
    }
    return e;
}

// In "locked output uses up its ID", IDs start at 1 over x 0..4 with x 2 locked: x 2 is read but
// not written, and x 3 gets 4, not 3, so a locked cell still consumes its ID. The increment case
// does the same from x 0 (x 1 gets 2). Cases with empty event lists demand no reads either, so a
// writer that checks locks before rejecting the range fails them.
const Case kCases[] = {
    {"locked output uses up its ID",
     Op::Multi1,
     0,
     0,
     4,
     0,
     0,
     1,
     0,
     kDanteLock,
     {{2, 0}},
     {"r 0:0", "w 0:0=1", "r 1:0", "w 1:0=2", "r 2:0", "r 3:0", "w 3:0=4", "r 4:0", "w 4:0=5"}},
    {"run stops at the analog block end", Op::Multi1, 0, 0, 4, 0, 0, 7, 0, -1, {}, run(0, 2, 7)},
    {"Dante run at index 2 ends at 56", Op::Multi1, 2, 0, 39, 0, 0, 30, 0, -1, {}, run(0, 27, 30)},
    {"Dante ID beyond index 4", Op::Multi1, 4, 0, 4, 0, 0, 45, 0, -1, {}, {}},
    {"last monitor output at index 4", Op::Multi1, 4, 0, 2, 0, 0, 159, 0, -1, {}, run(0, 1, 159)},
    {"monitor output beyond index 4", Op::Multi1, 4, 0, 2, 0, 0, 160, 0, -1, {}, {}},
    {"none to every unlocked cell",
     Op::Multi1,
     0,
     0,
     2,
     0,
     0,
     0,
     0,
     kDanteLock,
     {{1, 0}},
     {"r 0:0", "w 0:0=0", "r 1:0", "r 2:0", "w 2:0=0"}},
    {"AFL bus to every cell", Op::Multi1, 5, 0, 3, 0, 0, 106, 0, -1, {}, same(0, 4, 106, false)},
    {"oscillator to every cell", Op::Multi1, 0, 3, 5, 0, 0, 180, 0, kDanteLock, {}, same(3, 3, 180, true)},
    {"downmix L then R", Op::Multi1, 0, 0, 2, 0, 0, 176, 0, -1, {}, run(0, 2, 176)},
    {"downmix R alone", Op::Multi1, 0, 0, 2, 0, 0, 177, 0, -1, {}, run(0, 1, 177)},
    {"ID naming nothing", Op::Multi1, 0, 0, 2, 0, 0, 219, 0, -1, {}, {}},
    {"negative ID", Op::Multi1, 0, 0, 2, 0, 0, -1, 0, -1, {}, {}},
    {"insert sends shrink at index 4", Op::Multi1, 4, 0, 7, 0, 0, 98, 0, -1, {}, run(0, 3, 98)},
    {"empty range reads no lock", Op::Multi1, 0, 5, 4, 0, 0, 0, 0, kDanteLock, {}, {}},
    {"2-D run across a row", Op::Multi2, 0, 0, 1, 1, 1, 1, 0, -1, {}, {"w 0:1=1", "w 1:0=2", "w 1:1=3"}},
    {"2-D stop inside a row", Op::Multi2, 0, 0, 1, 0, 1, 8, 0, -1, {}, {"w 0:0=8"}},
    {"2-D locked cell uses up its ID",
     Op::Multi2,
     0,
     0,
     3,
     1,
     0,
     25,
     0,
     kGridLock,
     {{1, 1}},
     {"r 0:1", "w 0:1=25", "r 1:0", "w 1:0=26", "r 1:1", "r 2:0", "w 2:0=28", "r 2:1", "w 2:1=29", "r 3:0",
      "w 3:0=30"}},
    {"2-D one row", Op::Multi2, 0, 2, 2, 0, 1, 0, 0, -1, {}, {"w 2:0=0", "w 2:1=0"}},
    {"2-D empty rows read no lock", Op::Multi2, 0, 3, 2, 0, 1, 0, 0, kGridLock, {}, {}},
    {"2-D empty cells of one row", Op::Multi2, 0, 1, 1, 1, 0, 0, 0, kGridLock, {}, {}},
    {"increment to its last value", Op::Inc1, 0, 0, 4, 0, 0, 10, 12, -1, {}, run(0, 3, 10)},
    {"increment with first above last", Op::Inc1, 0, 0, 4, 0, 0, 13, 12, kDanteLock, {}, {}},
    {"increment ends with the range", Op::Inc1, 0, 0, 1, 0, 0, 10, 20, -1, {}, run(0, 2, 10)},
    {"increment locked cell counts",
     Op::Inc1,
     0,
     0,
     2,
     0,
     0,
     1,
     9,
     kDanteLock,
     {{0, 0}},
     {"r 0:0", "r 1:0", "w 1:0=2", "r 2:0", "w 2:0=3"}},
    {"2-D increment", Op::Inc2, 0, 0, 1, 1, 1, 40, 41, -1, {}, {"w 0:1=40", "w 1:0=41"}},
    {"same value with a lock",
     Op::Same1,
     0,
     0,
     2,
     0,
     0,
     77,
     0,
     kDanteLock,
     {{2, 0}},
     {"r 0:0", "w 0:0=77", "r 1:0", "w 1:0=77", "r 2:0"}},
    {"2-D same value", Op::Same2, 0, 0, 1, 1, 0, 5, 0, -1, {}, {"w 0:1=5", "w 1:0=5"}},
};

class PatchValueWritersTest : public GuiTest
{
};

TEST_F(PatchValueWritersTest, RangesRatesAndLocks)
{
    // Each case gets fresh memory, so locks and events of one case cannot reach the next.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RoutingTestMemory mem;
        // Every cell the 2-D cases touch (x 0..3, y 0..1) gets a maximum of 255 in the grid and 1
        // in its lock table.
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 2; ++y) {
                mem.cell(kGrid, x, y).maximum = 255;
                mem.cell(kGridLock, x, y).maximum = 1;
            }
        }
        for (auto [x, y] : c.locked) {
            mem.set(c.lock, x, y, 1);
        }
        // 2-D cases write the test grid; 1-D cases write the Dante output patch.
        const bool twoD = c.op == Op::Same2 || c.op == Op::Inc2 || c.op == Op::Multi2;
        const int address = twoD ? kGrid : kDante;
        mem.clearReads();
        switch (c.op) {
        case Op::Same1:
            setValue(&mem, address, c.firstX, c.lastX, c.firstY, c.value, c.lock);
            break;
        case Op::Same2:
            // The 2 is the row count of the grid, so the writer steps y 0..1 before moving to the
            // next x, as in the expected "w 0:1", "w 1:0" order.
            setValue(&mem, address, c.firstX, c.lastX, c.firstY, c.lastY, 2, c.value, c.lock);
            break;
        case Op::Inc1:
            setValueIncrement(&mem, address, c.firstX, c.lastX, c.firstY, c.value, c.lastValue, c.lock);
            break;
        case Op::Inc2:
            setValueIncrement(&mem, address, c.firstX, c.lastX, c.firstY, c.lastY, 2, c.value, c.lastValue,
                              c.lock);
            break;
        case Op::Multi1:
            setMultiValue(&mem, c.fs, address, c.firstX, c.lastX, c.firstY, c.value, c.lock);
            break;
        case Op::Multi2:
            setMultiValue(&mem, c.fs, address, c.firstX, c.lastX, c.firstY, c.lastY, 2, c.value, c.lock);
            break;
        }
        // Events without the addresses: lock reads are "r", writes to the patch "w".
        QStringList events;
        for (const QString& e : mem.events()) {
            // The prefix "r " or "w " is dropped; the first colon-separated field is the address,
            // and the rest is the cell. For example, "w 200:2:1=29" yields address 200 and cell
            // "2:1=29".
            const QString cell = e.mid(2).section(':', 1);
            const int a = e.mid(2).section(':', 0, 0).toInt();
            // A read of any other address than the case's lock, or a write outside the patch
            // address, is reported with the raw event.
            EXPECT_TRUE((e[0] == 'r' && a == c.lock) || (e[0] == 'w' && a == address)) << e.toStdString();
            events << QStringLiteral("%1 %2").arg(e[0]).arg(cell);
        }
        // The lists are compared element by element, so a missing, extra or reordered read or
        // write fails.
        EXPECT_EQ(events, c.events);
    }
}

} // namespace
