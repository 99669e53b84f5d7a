#include "EqEdit.h"

#include <iterator>

namespace {
// Filter switches and frequencies, EQ switch, curve type, band frequencies, gains, the three Q kinds, band types.
const int kEqAddresses[] = {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101};
}

EqEdit::EqEdit(VeskMemAPI* api) : ParamEdit(api, kEqAddresses, static_cast<int>(std::size(kEqAddresses))) {}
