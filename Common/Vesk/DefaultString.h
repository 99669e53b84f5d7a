// Generates the default text of a text parameter's cell (address, x, y) for the address it is registered for.
#pragma once

#include <string>

class VeskMemAPI;

class DefaultString
{
public:
    virtual std::string label(const VeskMemAPI* api, int x, int y) const = 0;

protected:
    // Owned through shared pointers created as the concrete class.
    ~DefaultString() = default;
};
