// Speaker matrix input low-pass frequency: names by stored value.
#pragma once

#include <iterator>

#include "ValueToString.h"

class VTSSPMatrixFilterLpfFreq : public ValueToString
{
public:
    std::string string(int value, const VeskMemAPI*) const override
    {
        static const char* const names[] = {"80", "120"};
        return nameAt(names, std::size(names), value);
    }
};
