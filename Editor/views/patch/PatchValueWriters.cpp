/*
 * Writes one value, or a counting run of values, into a range of cells through writeCell, skipping
 * any cell whose lock cell reads non-zero. Each public entry point only packs its coordinates into
 * a CellRange, row or grid, and passes it to writeSame, writeCounting or writeMulti. All three
 * visit cells through walk, and writeMulti picks one of the other two by the routing block that
 * holds the menu ID.
 */
#include "PatchValueWriters.h"

#include "PatchMemory.h"
#include "RoutingBlocks.h"

namespace {

// A range of cells; a one-dimensional range is one row from firstX to lastX at a fixed y.
struct CellRange
{
    int firstX, lastX, firstY, lastY, cellsPerRow;
    bool twoD;
};

CellRange row(int firstX, int lastX, int y)
{
    // cellsPerRow is never read for a one-dimensional range; walk's first branch uses only firstX,
    // lastX and firstY.
    return {firstX, lastX, y, y, 1, false};
}

CellRange grid(int firstX, int lastX, int firstY, int lastY, int cellsPerRow)
{
    return {firstX, lastX, firstY, lastY, cellsPerRow, true};
}

// Visits the cells in order while visit(x, y) returns true.
template <typename Visit> void walk(const CellRange& r, Visit visit)
{
    if (!r.twoD) {
        for (int x = r.firstX; x <= r.lastX; ++x) {
            if (!visit(x, r.firstY)) {
                return;
            }
        }
        return;
    }
    for (int x = r.firstX; x <= r.lastX; ++x) {
        // Only the first row starts at firstY and only the last stops at lastY; the rows between
        // run 0 to cellsPerRow - 1. With firstX 0, lastX 2, firstY 3, lastY 1 and 4 per row, the
        // cells are (0,3), (1,0)..(1,3), (2,0) and (2,1): seven in all.
        const int yStart = x == r.firstX ? r.firstY : 0;
        const int yEnd = x == r.lastX ? r.lastY : r.cellsPerRow - 1;
        for (int y = yStart; y <= yEnd; ++y) {
            if (!visit(x, y)) {
                return;
            }
        }
    }
}

bool locked(IMemAPI* api, int lock, int x, int y)
{
    // A lock address of 0 is a real address, so only a negative one turns the guard off.
    return lock >= 0 && readCell(api, lock, x, y) != 0;
}

void writeSame(IMemAPI* api, int address, const CellRange& r, int value, int lock)
{
    walk(r, [&](int x, int y) {
        if (!locked(api, lock, x, y)) {
            writeCell(api, address, x, y, value);
        }
        return true;
    });
}

// The value counts up per cell passed, locked ones included, and the run ends after lastValue.
void writeCounting(IMemAPI* api, int address, const CellRange& r, int firstValue, int lastValue, int lock)
{
    if (firstValue > lastValue) {
        return;
    }
    int v = firstValue;
    walk(r, [&](int x, int y) {
        if (!locked(api, lock, x, y)) {
            writeCell(api, address, x, y, v);
        }
        // Stopping here keeps the run from passing lastValue: values 1..3 over five cells touch
        // only the first three cells, and v counts up even past a locked cell.
        if (v == lastValue) {
            return false;
        }
        ++v;
        return true;
    });
}

void writeMulti(IMemAPI* api, int fs, int address, const CellRange& r, int menuID, int lock)
{
    // The no-assign ID lies in no block, so it is handled before the lookup and goes to every
    // cell.
    if (menuID == kNoAssignID) {
        writeSame(api, address, r, menuID, lock);
        return;
    }
    const RoutingBlock* b = routingBlockOf(menuID);
    if (!b) {
        return;
    }
    if (b->single) {
        writeSame(api, address, r, menuID, lock);
    } else {
        // Counts from menuID to the block's last ID at fs: Dante 30 at fs 0 writes 30..88, while
        // Dante 80 at fs 2, past that band's end of 56, writes nothing.
        writeCounting(api, address, r, menuID, routingBlockLast(*b, fs), lock);
    }
}

} // namespace

void setValue(IMemAPI* api, int address, int firstX, int lastX, int y, int value, int lock)
{
    writeSame(api, address, row(firstX, lastX, y), value, lock);
}

void setValue(IMemAPI* api, int address, int firstX, int lastX, int firstY, int lastY, int cellsPerRow,
              int value, int lock)
{
    writeSame(api, address, grid(firstX, lastX, firstY, lastY, cellsPerRow), value, lock);
}

void setValueIncrement(IMemAPI* api, int address, int firstX, int lastX, int y, int firstValue, int lastValue,
                       int lock)
{
    writeCounting(api, address, row(firstX, lastX, y), firstValue, lastValue, lock);
}

void setValueIncrement(IMemAPI* api, int address, int firstX, int lastX, int firstY, int lastY,
                       int cellsPerRow, int firstValue, int lastValue, int lock)
{
    writeCounting(api, address, grid(firstX, lastX, firstY, lastY, cellsPerRow), firstValue, lastValue, lock);
}

void setMultiValue(IMemAPI* api, int fs, int address, int firstX, int lastX, int y, int menuID, int lock)
{
    writeMulti(api, fs, address, row(firstX, lastX, y), menuID, lock);
}

void setMultiValue(IMemAPI* api, int fs, int address, int firstX, int lastX, int firstY, int lastY,
                   int cellsPerRow, int menuID, int lock)
{
    writeMulti(api, fs, address, grid(firstX, lastX, firstY, lastY, cellsPerRow), menuID, lock);
}
