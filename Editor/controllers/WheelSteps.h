// Wheel notches of 120 angle units; the remainder carries partial notches between events and is dropped
// when the direction turns.
#pragma once

namespace WheelSteps {

// Adds delta to remainder and returns the whole notches it holds (toward zero), keeping the rest.
inline int take(int& remainder, int delta)
{
    if (remainder != 0 && delta != 0 && ((remainder < 0) != (delta < 0))) {
        remainder = 0;
    }
    remainder += delta;
    const int steps = remainder / 120;
    remainder -= steps * 120;
    return steps;
}

} // namespace WheelSteps
