// Non-virtual operations of the routing menus, mixed into the widgets that open them. A routing menu ID names
// one port: 0 none, 1-8 Analog, 9-24 AES/EBU, 25-88 Dante 1-64, 89-96 strip outputs, 97-104 strip insert
// sends, 105-107 PFL, AFL and RTB, 108-143 meter outputs, 144-179 monitor matrix, downmix and headphone
// outputs, 180 oscillator, 181-212 speaker matrix outputs, 213-218 direct speaker outputs. Blocks shrink with
// the sample-rate index (0..5).
#pragma once

class AbstractMenuModule
{
public:
    // Output patch parameter addresses.
    static constexpr int kOutPatchAnalogOutPatch = 162;
    static constexpr int kOutPatchAesOutPatch = 165;
    static constexpr int kOutPatchDanteOutPatch = 168;

    // The last menu ID of the block holding menuId at sample-rate index fsIndex; 0 for an ID in no block.
    static int getEndMenuID(int menuId, int fsIndex);
    // The output patch address of a physical output and its port index; 0 (index unchanged) otherwise.
    static int getOutPatchMessageID(int menuId, int& index);
};
