#include "AbstractMenuModule.h"

namespace {

// One block of routing menu IDs and its last ID at the three capacity steps of the sample rate: indexes 0-1,
// 2-3 and 4-5. Only the Dante ports shrink at index 2; most other blocks halve at index 4.
struct MenuBlock
{
    int first;
    int last;
    int end[3];
};

// clang-format off
constexpr MenuBlock kBlocks[] = {
    {1, 8, {8, 8, 8}},             // Analog
    {9, 24, {24, 24, 24}},         // AES/EBU
    {25, 88, {88, 56, 40}},        // Dante 1-64
    {89, 96, {96, 96, 92}},        // channel strip outputs
    {97, 104, {104, 104, 100}},    // channel strip insert sends
    {105, 105, {105, 105, 105}},   // PFL
    {106, 106, {106, 106, 106}},   // AFL
    {107, 107, {107, 107, 107}},   // RTB
    {108, 139, {139, 139, 123}},   // meter outputs
    {140, 141, {141, 141, 141}},
    {142, 143, {143, 143, 143}},
    {144, 175, {175, 175, 159}},   // monitor matrix outputs
    {176, 177, {177, 177, 177}},   // downmix
    {178, 179, {179, 179, 179}},   // headphone
    {180, 180, {180, 180, 180}},   // oscillator
    {181, 212, {212, 212, 196}},   // speaker matrix outputs
    {213, 218, {218, 218, 218}},   // direct speaker outputs
};
// clang-format on

int capacityStep(int fsIndex)
{
    if (fsIndex >= 4) {
        return 2;
    }
    return fsIndex >= 2 ? 1 : 0;
}

} // namespace

int AbstractMenuModule::getEndMenuID(int menuId, int fsIndex)
{
    for (const MenuBlock& block : kBlocks) {
        if (menuId >= block.first && menuId <= block.last) {
            return block.end[capacityStep(fsIndex)];
        }
    }
    return 0;
}

int AbstractMenuModule::getOutPatchMessageID(int menuId, int& index)
{
    if (menuId >= 1 && menuId <= 8) {
        index = menuId - 1;
        return kOutPatchAnalogOutPatch;
    }
    if (menuId >= 9 && menuId <= 24) {
        index = menuId - 9;
        return kOutPatchAesOutPatch;
    }
    if (menuId >= 25 && menuId <= 88) {
        index = menuId - 25;
        return kOutPatchDanteOutPatch;
    }
    return 0;
}
