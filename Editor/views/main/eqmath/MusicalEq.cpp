/*
 * Argument checks for the section designs. Each status check yields kOk for a usable value and
 * kError otherwise, so a caller tests status != kOk.
 */
#include "MusicalEq.h"

#include <cmath>

std::uint32_t MusicalEq::checkZeroDiv(double divisor)
{
    return std::fabs(divisor) < 1e-15 ? kError : kOk;
}

bool MusicalEq::check0dB(double gainDb)
{
    // Gains within ±0.001 dB count as flat, so 0.0005 dB returns true.
    return gainDb > -0.001 && gainDb < 0.001;
}

std::uint32_t MusicalEq::checkShelfShape(unsigned char shelfType)
{
    return shelfType == 1 || shelfType == 2 ? kOk : kError;
}

std::uint32_t MusicalEq::checkFa(double freq)
{
    return freq > 0.0 ? kOk : kError;
}

std::uint32_t MusicalEq::checkFs(double fs)
{
    return fs > 0.0 ? kOk : kError;
}

std::uint32_t MusicalEq::checkFsOrfanidis(double fs)
{
    return fs >= 44100.0 ? kOk : kError;
}

std::uint32_t MusicalEq::checkF0(double freq, double fs)
{
    // The frequency must lie strictly between 0 and Nyquist: at fs 48000, 23999 Hz passes and
    // 24000 Hz fails.
    return freq > 0.0 && freq < fs / 2.0 ? kOk : kError;
}

std::uint32_t MusicalEq::checkFc(double freq, double fs)
{
    return checkF0(freq, fs);
}

std::uint32_t MusicalEq::checkQf(double q)
{
    return q > 0.0 ? kOk : kError;
}

std::uint32_t MusicalEq::checkQfOrfanidis(double q)
{
    return q >= 0.01 ? kOk : kError;
}

std::uint32_t MusicalEq::checkQp(double shape)
{
    return shape >= -0.3 && shape <= 1.0 ? kOk : kError;
}
