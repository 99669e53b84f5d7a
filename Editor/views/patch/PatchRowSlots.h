// The row slot tables of the patch tabs: one slot a source button, listed by family (a group's rows in
// order), and the connection of each button's clicked() to its slot. Included by the tabs' slot files only.
#pragma once

#include <QAbstractButton>
#include <QList>

#include "ColorPushButtonController.h"

// F(n) for the rows n = 1 .. 6, 8, 16, 32 or 64 of a family of slots.
#define ROWS_4(F, a, b, c, d) F(a) F(b) F(c) F(d)
#define ROWS_6(F) ROWS_4(F, 1, 2, 3, 4) F(5) F(6)
#define ROWS_8(F) ROWS_4(F, 1, 2, 3, 4) ROWS_4(F, 5, 6, 7, 8)
#define ROWS_16(F) ROWS_8(F) ROWS_4(F, 9, 10, 11, 12) ROWS_4(F, 13, 14, 15, 16)
// clang-format off
#define ROWS_32(F)                                                                                           \
    ROWS_16(F)                                                                                               \
    ROWS_4(F, 17, 18, 19, 20) ROWS_4(F, 21, 22, 23, 24) ROWS_4(F, 25, 26, 27, 28) ROWS_4(F, 29, 30, 31, 32)
#define ROWS_64(F)                                                                                           \
    ROWS_32(F)                                                                                               \
    ROWS_4(F, 33, 34, 35, 36) ROWS_4(F, 37, 38, 39, 40) ROWS_4(F, 41, 42, 43, 44) ROWS_4(F, 45, 46, 47, 48)    \
    ROWS_4(F, 49, 50, 51, 52) ROWS_4(F, 53, 54, 55, 56) ROWS_4(F, 57, 58, 59, 60) ROWS_4(F, 61, 62, 63, 64)
// clang-format on

template <class Tab> struct RowSlotFamily
{
    using Slot = void (Tab::*)();
    const Slot* rowSlots;
    int count;
};

template <class Tab, int N> constexpr RowSlotFamily<Tab> family(void (Tab::*const (&rowSlots)[N])())
{
    return {rowSlots, N};
}

// Connects each source button's clicked() to its row slot: families[0] serves group 1, and so on, in order.
template <class Tab, int N> void connectRowSlotFamilies(Tab* tab, const RowSlotFamily<Tab> (&families)[N])
{
    for (int group = 1; group <= N; ++group) {
        const RowSlotFamily<Tab>& f = families[group - 1];
        const QList<ColorPushButtonController*>& buttons = tab->sources(group);
        for (int row = 0; row < f.count && row < buttons.size(); ++row) {
            QObject::connect(buttons.at(row), &QAbstractButton::clicked, tab, f.rowSlots[row]);
        }
    }
}
