// The musical second-order shelves: two Qs (poles, zeros) that follow the shape, the gain and the frequency
// by per-curve-type tables.
#pragma once

#include <cstdint>

#include "MusicalEq.h"

class VariQShelf
{
public:
    enum ShelfType : unsigned char { LowShelf = 1, HighShelf = 2 };

    // Fields of one table row, in order.
    enum Param {
        Q1From,
        Q1To,
        Q2From,
        Q2To,
        ShiftExponent,
        Blend,
        Q1Scale,
        Q2Scale,
        LowerFrequency,
        UpperFrequency,
        FrequencyFactor,
        ParamCount
    };
    // A boost row (gain 0 dB or more) and a cut row.
    using Rows = double[2][ParamCount];

    // Rows of curve type 0..2; null above.
    static const Rows* getLoShelfInternalParams(unsigned char curveType);
    static const Rows* getHiShelfInternalParams(unsigned char curveType);
    // kOk with the section in coef, or kError with coef untouched. shape lies in -0.3..1.
    static std::uint32_t setCoef(unsigned char curveType, unsigned char shelfType, double freq, double gainDb,
                                 double shape, double fs, MusicalEq::FilterCoefT<double>* coef);
};

// S-shaped interpolation from yl at xl to yh at xh over log frequency, flat at both ends.
double interpolateLogFreq(double x, double xl, double xh, double yl, double yh);
