// The musical bell: a peaking section whose Q narrows with the gain by curve type, designed with a prescribed
// gain at half the sample rate taken from the analog prototype so that the digital curve does not cramp
// there.
#pragma once

#include <cstdint>

#include "MusicalEq.h"

class PropQBell
{
public:
    // Row (Q exponent for boosts, Q exponent for cuts, reference gain in dB) of curve type 0..2; null above.
    static const double* getInternalParams(unsigned char curveType);
    // kOk with the section in coef, or kError with coef untouched.
    static std::uint32_t setCoef(unsigned char curveType, double f0, double gainDb, double q, double fs,
                                 MusicalEq::FilterCoefT<double>* coef);
};

// Gain in dB of the analog bell prototype (centre f0, gain, Q) at fs/2; 0 for arguments that give none.
double bellGainAtNyquist(double f0, double gainDb, double q, double fs);
