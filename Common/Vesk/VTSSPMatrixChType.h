// Speaker matrix input type: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSPMatrixChType : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"---", "Monitor", "LFE"};
        return nameAt(names, std::size(names), value);
    }
};
