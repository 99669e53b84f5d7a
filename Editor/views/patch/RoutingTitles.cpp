/*
 * Maps each RoutingTitle to a fixed Latin-1 text that is converted to QString once and kept for
 * the life of the program.
 */
#include "RoutingTitles.h"

#include <QString>
#include <iterator>

namespace {

// Indexed by RoutingTitle value, so the order here must follow the enum; the static_assert checks
// only the count. Some texts repeat because a menu title and a name stem share them.
const char* const kTexts[] = {
    "Dante1-32",         "Dante1-16",           "Dante33-64",         "Analog",
    "AES/EBU",           "CH Strip Out",        "CH Strip Ins Send",  "Monitor Matrix Meter Out",
    "Downmix Meter Out", "Headphone Meter Out", "Monitor Matrix Out", "Downmix Out",
    "Headphone Out",     "SPK Matrix Out",      "Direct SPK Out",     "PFL Bus Out",
    "AFL Bus Out",       "RTB Bus Out",         "Direct SPK Out",     "Oscillator",
    "CH Strip Out",      "Meter Out",           "Downmix Meter L",    "Downmix Meter R",
    "Headphone Meter L", "Headphone Meter R",   "Downmix Out L",      "Downmix Out R",
    "Headphone Out L",   "Headphone Out R",
};
static_assert(std::size(kTexts) == size_t(RoutingTitle::Count), "one text per title");

} // namespace

const QString& routingTitle(RoutingTitle title)
{
    // Built once, on the GUI thread, before the first menu.
    static const auto* const titles = [] {
        auto* list = new QString[std::size(kTexts)];
        for (size_t i = 0; i < std::size(kTexts); ++i) {
            list[i] = QString::fromLatin1(kTexts[i]);
        }
        return list;
    }();
    // title must be below Count, since the value is used directly as an index.
    return titles[size_t(title)];
}
