/*
 * Picks the band type name from one of two lists by y(): 1 or 2 use Peak/Notch, 0 or 3 use
 * Peak/Shelf, and any other gives empty text.
 */
#include "VTSEQType.h"

#include <iterator>

std::string VTSEQType::string(int value, const VeskMemAPI*) const
{
    static const char* const middle[] = {"Peak", "Notch"};
    static const char* const outer[] = {"Peak", "Shelf"};
    if (y() == 1 || y() == 2) {
        return nameAt(middle, std::size(middle), value);
    }
    if (y() == 0 || y() == 3) {
        return nameAt(outer, std::size(outer), value);
    }
    return std::string();
}
