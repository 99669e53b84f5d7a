// The 88 output slots: each opens one output's routing menu under its source button, with the tab as the
// menu's parent. The menu writes the chosen ID; the caption follows the memory's report of the change.
#include "OutputPatchTab.h"
#include "PatchRowSlots.h"

namespace {

using Slot = void (OutputPatchTab::*)();

#define DANTE_SLOT(n) &OutputPatchTab::selectDanteOut##n##Source,
#define AESEBU_SLOT(n) &OutputPatchTab::selectAESEBUOut##n##Source,
#define ANALOG_SLOT(n) &OutputPatchTab::selectAnalogOut##n##Source,

const Slot kDanteSlots[] = {ROWS_64(DANTE_SLOT)};
const Slot kAesEbuSlots[] = {ROWS_16(AESEBU_SLOT)};
const Slot kAnalogSlots[] = {ROWS_8(ANALOG_SLOT)};

} // namespace

void OutputPatchTab::connectRowSlots()
{
    // Dante, then AES/EBU, then Analog, in the order of the groups.
    const RowSlotFamily<OutputPatchTab> families[] = {family(kDanteSlots), family(kAesEbuSlots),
                                                      family(kAnalogSlots)};
    static_assert(sizeof(families) / sizeof(families[0]) == GroupCount - 1, "one slot family per group");
    connectRowSlotFamilies(this, families);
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
