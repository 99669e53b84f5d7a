#include "CompEdit.h"

#include <iterator>

namespace {
// Switch, threshold, ratio, attack, release, knee, input and output gain.
const int kCompAddresses[] = {102, 103, 104, 105, 106, 107, 108, 109};
}

CompEdit::CompEdit(VeskMemAPI* api) : ParamEdit(api, kCompAddresses, static_cast<int>(std::size(kCompAddresses)))
{
}
