// Creators of the 20 key function types: entry t - 1 makes the function of type t; the last entry is empty.
#pragma once

class UAFunction;
class VeskMemAPI;

using UAFunctionCreator = UAFunction* (*)(VeskMemAPI* api, int index);

constexpr int kUAFunctionFactorySize = 21;
extern const UAFunctionCreator g_uaFunctionFactory[kUAFunctionFactorySize];

template <class T> UAFunction* create_func(VeskMemAPI* api, int index)
{
    return new T(api, index);
}
