/*
 * Turns a routing port ID into its display name in three steps: an exact-ID table, ranges whose
 * name is read from another parameter's text, and ranges named by prefix, position and suffix.
 * Together they cover IDs 0 to 219 without overlap, and any other ID gives empty text.
 */
#include "VTSPortLabel.h"

#include <map>

#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
const std::map<int, std::string>& fixedNames()
{
    // Built once on the first call and shared by later calls.
    static const std::map<int, std::string> names = {
        {0, "---"},
        {105, "PFL Bus Out"},
        {106, "AFL Bus Out"},
        {107, "RTB Bus Out"},
        {140, "Downmix Meter L"},
        {141, "Downmix Meter R"},
        {142, "Headphone Meter L"},
        {143, "Headphone Meter R"},
        {176, "Downmix Out L"},
        {177, "Downmix Out R"},
        {178, "Headphone Out L"},
        {179, "Headphone Out R"},
        {180, "OSC"},
    };
    return names;
}

struct LabelRange
{
    int first;
    int last;
    int labelItem; // text item holding the port's label
};

// Ports whose name is the label text of another parameter.
const LabelRange kLabelRanges[] = {
    {1, 8, SMD_ITEM_UID_InPatchAnalogDescript}, // Analog inputs
    {9, 24, SMD_ITEM_UID_InPatchAesDescript}, // AES/EBU inputs
    {25, 88, SMD_ITEM_UID_InPatchDanteDescript}, // Dante inputs
    {89, 96, SMD_ITEM_UID_ChProcInName}, // channel strip outputs
    {144, 175, SMD_ITEM_UID_MonMtrxOutLabel}, // monitor matrix outputs
    {181, 212, SMD_ITEM_UID_SpProcMtrxOutLabel}, // speaker matrix outputs
};

// Names are built as prefix, then position counted from 1, then suffix.
struct NamedRange
{
    int first;
    int last;
    const char* prefix;
    const char* suffix;
};

const NamedRange kNamedRanges[] = {
    {97, 104, "CH Strip", " Ins Send"},
    {108, 139, "Meter Out", ""},
    {213, 219, "Alt Sp Out", ""},
};
} // namespace

std::string VTSPortLabel::string(int id, const VeskMemAPI* api) const
{
    const auto& names = fixedNames();
    auto it = names.find(id);
    if (it != names.end()) {
        return it->second;
    }
    for (const LabelRange& r : kLabelRanges) {
        if (id >= r.first && id <= r.last) {
            // The label item is read at the port's offset within its range, so Dante ID 30 reads
            // index 5; without an api the name is empty.
            return api != nullptr ? api->getString(r.labelItem, id - r.first, 0, nullptr) : std::string();
        }
    }
    for (const NamedRange& r : kNamedRanges) {
        if (id >= r.first && id <= r.last) {
            // No space follows the prefix, so ID 99 gives CH Strip3 Ins Send and ID 213 gives Alt
            // Sp Out1.
            return r.prefix + std::to_string(id - r.first + 1) + r.suffix;
        }
    }
    return std::string();
}
