// The formatter of each address that is not shown as a plain decimal number.
#pragma once

#include <map>
#include <memory>

#include "ValueToString.h"

std::map<int, std::shared_ptr<ValueToString>> makeValueFormatters();
