// Routing menu IDs shown as the name of the port they select.
#pragma once

#include "ValueToString.h"

class VTSPortLabel : public ValueToString
{
public:
    std::string string(int id, const VeskMemAPI* api) const override;
};
