/*
 * Maps value kinds to their address tables, status tokens to fields, effect-order values to
 * letters and back, and library indexes to synchronisation file names and back. Each lookup is a
 * bounds check or a linear search over the generated arrays, and anything it cannot place gets a
 * fixed fallback: Count, '-', 0, null or -1.
 */
#include "SCPVocabulary.h"

namespace scp {

namespace {

// The order here has to follow ValueKind, because valueTable indexes this array by the enum's
// value.
const SCPAddressTable* const kValueTables[] = {
    &g_scpAddressMap,         &g_scpHexAddressMap,   &g_scpEffectOrderAddressMap,
    &g_scpLibIndexAddressMap, &g_scpColorAddressMap, &g_scpStringAddressMap,
};
// A value kind added or removed without a matching table stops the build.
static_assert(sizeof kValueTables / sizeof kValueTables[0] == static_cast<std::size_t>(ValueKind::Count),
              "one table per value kind");

// An exact, case-sensitive comparison; the first equal name wins, so "scene_01" finds nothing.
template <std::size_t N> int fileIndex(const char* const (&names)[N], const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

const SCPAddressTable& valueTable(ValueKind kind)
{
    return *kValueTables[static_cast<std::size_t>(kind)];
}

StatusField statusFieldOf(const std::string& token)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(StatusField::Count); ++i) {
        if (token == kStatusFields[i]) {
            return static_cast<StatusField>(i);
        }
    }
    return StatusField::Count;
}

char effectOrderLetter(int value)
{
    // Value v uses the letter at position v-1, so a value of 3 gives kEffectOrderLetters[2]; 0 and
    // negative values give '-'.
    return (value >= 1 && value <= static_cast<int>(kEffectOrderSlots)) ? kEffectOrderLetters[value - 1]
                                                                        : '-';
}

int effectOrderValue(char letter)
{
    // The inverse of effectOrderLetter: the letter at position i reads as i+1.
    for (std::size_t i = 0; i < kEffectOrderSlots; ++i) {
        if (kEffectOrderLetters[i] == letter) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::string encodeEffectOrder(const int (&values)[kEffectOrderSlots])
{
    std::string text;
    for (int v : values) {
        text += effectOrderLetter(v);
    }
    return text;
}

bool decodeEffectOrder(const std::string& text, int (&values)[kEffectOrderSlots])
{
    // On a wrong length the values array is left as it was.
    if (text.size() != kEffectOrderSlots) {
        return false;
    }
    // Unknown letters still decode, as 0, and the text is accepted.
    for (std::size_t i = 0; i < kEffectOrderSlots; ++i) {
        values[i] = effectOrderValue(text[i]);
    }
    return true;
}

const char* sceneFileName(int index)
{
    return (index >= 0 && index < static_cast<int>(kSceneFileCount)) ? kSceneFileNames[index] : nullptr;
}

const char* snapshotFileName(int index)
{
    return (index >= 0 && index < static_cast<int>(kSnapshotFileCount)) ? kSnapshotFileNames[index] : nullptr;
}

int sceneFileIndex(const std::string& name)
{
    return fileIndex(kSceneFileNames, name);
}

int snapshotFileIndex(const std::string& name)
{
    return fileIndex(kSnapshotFileNames, name);
}

} // namespace scp
