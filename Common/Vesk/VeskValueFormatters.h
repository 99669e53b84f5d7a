// The formatter of each address that is not shown as a plain decimal number.
#pragma once

#include <map>
#include <memory>

#include "ValueToString.h"

// Built from the item attribute data (gen/items.txt); defined in the generated ItemAttributeData.cpp.
std::map<int, std::shared_ptr<ValueToString>> makeValueFormatters();
