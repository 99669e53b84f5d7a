/*
 * Maps compressor knee values to names by table position and back; the table order is the stored
 * value, so 0 is Hard and 5 is Soft5.
 */
#include "VTSCompKnee.h"

#include <iterator>

#include "ValueText.h"

const char* const VTSCompKnee::s_kneeType[6] = {"Hard", "Soft1", "Soft2", "Soft3", "Soft4", "Soft5"};

std::string VTSCompKnee::string(int value, const VeskMemAPI*) const
{
    return nameAt(s_kneeType, std::size(s_kneeType), value);
}

int VTSCompKnee::value(const std::string& text, const VeskMemAPI*, bool* ok) const
{
    const std::string wanted = ValueText::lower(text);
    for (std::size_t i = 0; i < std::size(s_kneeType); ++i) {
        if (ValueText::lower(s_kneeType[i]) == wanted) {
            setOk(ok, true);
            return static_cast<int>(i);
        }
    }
    // Unmatched text such as Soft6 reports failure and returns 0.
    setOk(ok, false);
    return 0;
}
