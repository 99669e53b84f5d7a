// Captions of the routing buttons: the source a patch cell holds, and the output carrying an insert send.
#include <QPushButton>
#include <functional>

#include "AbstractMenuModule.h"
#include "GuiTest.h"
#include "PatchAddress.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"

namespace PA = PatchAddress;

namespace {

class RoutingButtonTextsTest : public GuiTest
{
protected:
    // mem is used only by the label check at the end of the second test; every other case builds
    // its own memory.
    RoutingTestMemory mem;
    AbstractMenuModule module;
    QPushButton button;
};

TEST_F(RoutingButtonTextsTest, SourceButtonsShowTheHeldIDAsAnInputAtTheCurrentRate)
{
    using Update = std::function<void(AbstractMenuModule&, QAbstractButton*, IMemAPI*)>;
    struct Case
    {
        int address, x, y, value, fs;
        Update update;
        const char* text;
    };
    // ID 93 names a source at fs 0 but gives "---" at fs 4, so the caption depends on the current
    // rate as well as on the held ID.
    const Case cases[] = {
        {PA::MonMtrxMtrxInInPatch, 4, 0, 93, 0,
         [](auto& m, auto* b, auto* a) { m.updateMonitorSource(4, b, a); }, "CH Strip Out5"},
        {PA::MonMtrxMtrxInInPatch, 4, 0, 93, 4,
         [](auto& m, auto* b, auto* a) { m.updateMonitorSource(4, b, a); }, "---"},
        {PA::SpProcSubInInPatch, 1, 0, 105, 0,
         [](auto& m, auto* b, auto* a) { m.updateSpeakerSource(1, b, a, true); }, "PFL Bus Out"},
        {PA::SpProcMtrxInInPatch, 1, 0, 141, 0,
         [](auto& m, auto* b, auto* a) { m.updateSpeakerSource(1, b, a, false); }, "Downmix Meter R"},
        {PA::ChProcInInsertRtnInPatch, 7, 0, 0, 0,
         [](auto& m, auto* b, auto* a) { m.updateReturnSource(7, b, a); }, "---"},
        {PA::ChProcInInPatch, 3, 1, 8, 0,
         [](auto& m, auto* b, auto* a) { m.updateChannelStripSource(3, 1, b, a); }, "Analog In 8"},
        {PA::ComProcTbMicInPatch, 1, 1, 180, 5,
         [](auto& m, auto* b, auto* a) { m.updateTbMicSource(1, 1, b, a); }, "Oscillator"},
        // An output shows its source: ID 25 is Dante input 1 there, not Dante output 1.
        {PA::OutPatchDanteOutPatch, 9, 0, 25, 0,
         [](auto& m, auto* b, auto* a) { m.updateDanteSource(9, b, a); }, "Dante In 01"},
        {PA::OutPatchAesOutPatch, 0, 0, 104, 3,
         [](auto& m, auto* b, auto* a) { m.updateAES_EBUSource(0, b, a); }, "CH Strip8 Ins Send"},
        {PA::OutPatchAnalogOutPatch, 2, 0, 250, 0,
         [](auto& m, auto* b, auto* a) { m.updateAnalogSource(2, b, a); }, "---"},
    };
    for (const Case& c : cases) {
        RoutingTestMemory m;
        m.set(c.address, c.x, c.y, c.value);
        m.setFs(c.fs);
        // The button is given a stale caption first, so a method that leaves the button untouched
        // fails the check.
        button.setText("stale");
        c.update(module, &button, &m);
        EXPECT_EQ(button.text(), c.text) << "value " << c.value << " at fs " << c.fs;
    }
}

TEST_F(RoutingButtonTextsTest, SendButtonShowsTheFirstOutputCarryingTheSend)
{
    struct Case
    {
        const char* name;
        int fs, channel;
        std::vector<std::tuple<int, int, int>> cells; // (address, x, value)
        const char* text;
    };
    // Channel c is carried by an output holding 97 + c: channel 0 matches 97, channel 3 matches
    // 100, and channel 2 finds only 97, so it shows "---". When an Analog output and a Dante
    // output both hold 97, the Dante output is named.
    const Case cases[] = {
        {"Dante before Analog",
         0,
         0,
         {{PA::OutPatchAnalogOutPatch, 0, 97}, {PA::OutPatchDanteOutPatch, 2, 97}},
         "Dante Out 03"},
        {"AES/EBU only", 0, 0, {{PA::OutPatchAesOutPatch, 4, 97}}, "AES/EBU Out 05"},
        {"send 101 does not exist at index 4", 4, 4, {{PA::OutPatchAnalogOutPatch, 0, 101}}, "---"},
        {"send 100 does at index 4", 4, 3, {{PA::OutPatchAnalogOutPatch, 6, 100}}, "Analog Out 7"},
        {"Dante output beyond the 32 scanned", 2, 1, {{PA::OutPatchDanteOutPatch, 40, 98}}, "---"},
        {"a locked output counts",
         0,
         1,
         {{PA::OutPatchDanteOutPatch, 5, 98}, {PA::OutPatchDanteLock, 5, 1}},
         "Dante Out 06"},
        {"nothing carries it", 0, 2, {{PA::OutPatchDanteOutPatch, 0, 97}}, "---"},
    };
    for (const Case& c : cases) {
        RoutingTestMemory m;
        m.setFs(c.fs);
        for (auto [address, x, value] : c.cells) {
            // Every output cell is on row 0.
            m.set(address, x, 0, value);
        }
        module.updateSendDestination(c.channel, &button, &m);
        EXPECT_EQ(button.text(), c.text) << c.name;
    }
    // A label on the carrying output replaces the default output name.
    mem.set(PA::OutPatchDanteOutPatch, 2, 0, 97);
    mem.setLabel(PA::OutPatchDanteDescript, 2, "Rack FX");
    module.updateSendDestination(0, &button, &mem);
    EXPECT_EQ(button.text(), "Rack FX");
}

} // namespace
