// The 88 output slots: each opens one output's routing menu under its source button, with the tab as the
// menu's parent. The menu writes the chosen ID; the caption follows the memory's report of the change.
#include "ColorPushButtonController.h"
#include "OutputPatchTab.h"

namespace {

using Slot = void (OutputPatchTab::*)();

// F(n) for the outputs n = 1 .. 8, 16 or 64 of a family of slots.
#define ROWS_4(F, a, b, c, d) F(a) F(b) F(c) F(d)
#define ROWS_8(F) ROWS_4(F, 1, 2, 3, 4) ROWS_4(F, 5, 6, 7, 8)
#define ROWS_16(F) ROWS_8(F) ROWS_4(F, 9, 10, 11, 12) ROWS_4(F, 13, 14, 15, 16)
// clang-format off
#define ROWS_64(F)                                                                                           \
    ROWS_16(F)                                                                                               \
    ROWS_4(F, 17, 18, 19, 20) ROWS_4(F, 21, 22, 23, 24) ROWS_4(F, 25, 26, 27, 28) ROWS_4(F, 29, 30, 31, 32)    \
    ROWS_4(F, 33, 34, 35, 36) ROWS_4(F, 37, 38, 39, 40) ROWS_4(F, 41, 42, 43, 44) ROWS_4(F, 45, 46, 47, 48)    \
    ROWS_4(F, 49, 50, 51, 52) ROWS_4(F, 53, 54, 55, 56) ROWS_4(F, 57, 58, 59, 60) ROWS_4(F, 61, 62, 63, 64)
// clang-format on

#define DANTE_SLOT(n) &OutputPatchTab::selectDanteOut##n##Source,
#define AESEBU_SLOT(n) &OutputPatchTab::selectAESEBUOut##n##Source,
#define ANALOG_SLOT(n) &OutputPatchTab::selectAnalogOut##n##Source,

const Slot kDanteSlots[] = {ROWS_64(DANTE_SLOT)};
const Slot kAesEbuSlots[] = {ROWS_16(AESEBU_SLOT)};
const Slot kAnalogSlots[] = {ROWS_8(ANALOG_SLOT)};

struct Family
{
    const Slot* rowSlots;
    int count;
};

template <int N> constexpr Family family(const Slot (&rowSlots)[N])
{
    return {rowSlots, N};
}

} // namespace

void OutputPatchTab::connectRowSlots()
{
    // Dante, then AES/EBU, then Analog, in the order of the groups.
    const Family families[] = {family(kDanteSlots), family(kAesEbuSlots), family(kAnalogSlots)};
    static_assert(sizeof(families) / sizeof(families[0]) == GroupCount - 1, "one slot family per group");
    for (int group = DanteOut; group < GroupCount; ++group) {
        const Family& f = families[group - 1];
        const QList<ColorPushButtonController*>& buttons = sources(group);
        for (int row = 0; row < f.count && row < buttons.size(); ++row) {
            connect(buttons.at(row), &QAbstractButton::clicked, this, f.rowSlots[row]);
        }
    }
}

#define DEFINE_DANTE(n)                                                                                      \
    void OutputPatchTab::selectDanteOut##n##Source()                                                         \
    {                                                                                                        \
        selectDanteSource(this, n - 1, m_danteOutSourceButtons.value(n - 1), m_pMemAPI);                     \
    }
#define DEFINE_AESEBU(n)                                                                                     \
    void OutputPatchTab::selectAESEBUOut##n##Source()                                                        \
    {                                                                                                        \
        selectAES_EBUSource(this, n - 1, m_aesebuOutSourceButtons.value(n - 1), m_pMemAPI);                  \
    }
#define DEFINE_ANALOG(n)                                                                                     \
    void OutputPatchTab::selectAnalogOut##n##Source()                                                        \
    {                                                                                                        \
        selectAnalogSource(this, n - 1, m_analogOutSourceButtons.value(n - 1), m_pMemAPI);                   \
    }

// clang-format off
ROWS_64(DEFINE_DANTE)
ROWS_16(DEFINE_AESEBU)
ROWS_8(DEFINE_ANALOG)
// clang-format on
