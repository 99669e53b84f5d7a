// Writers of a run of values into a range of cells of one patch parameter, one IMemAPI::setValue per cell
// in walk order. The one-dimensional form walks x = firstX..lastX at one y; the two-dimensional form walks
// rows of cellsPerRow elements in reading order from (firstX, firstY) to (lastX, lastY). A lock address of 0
// or more guards each cell with (lock, x, y), read at the cell's turn: a non-zero lock leaves the cell
// unchanged, and a counting writer still uses up that cell's value. A negative lock address means none.
#pragma once

class IMemAPI;

// The same value into every cell.
void setValue(IMemAPI* api, int address, int firstX, int lastX, int y, int value, int lock);
void setValue(IMemAPI* api, int address, int firstX, int lastX, int firstY, int lastY, int cellsPerRow,
              int value, int lock);

// firstValue, firstValue + 1, ... up to lastValue, one per cell; nothing when firstValue > lastValue.
void setValueIncrement(IMemAPI* api, int address, int firstX, int lastX, int y, int firstValue, int lastValue,
                       int lock);
void setValueIncrement(IMemAPI* api, int address, int firstX, int lastX, int firstY, int lastY,
                       int cellsPerRow, int firstValue, int lastValue, int lock);

// A routing menu ID and the IDs after it up to the end of its block at sample-rate index fs; "---", a bus
// and the oscillator go to every cell; an ID beyond its block's end at fs or naming nothing writes nothing.
void setMultiValue(IMemAPI* api, int fs, int address, int firstX, int lastX, int y, int menuID, int lock);
void setMultiValue(IMemAPI* api, int fs, int address, int firstX, int lastX, int firstY, int lastY,
                   int cellsPerRow, int menuID, int lock);
