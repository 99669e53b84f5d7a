// Argument checks and the coefficient record shared by the musical section designs (PropQBell, VariQShelf).
// Every check returns kOk or kError, except check0dB.
#pragma once

#include <cstdint>

class MusicalEq
{
public:
    static constexpr std::uint32_t kOk = 0;
    static constexpr std::uint32_t kError = 0x80000000u;

    // One second-order section H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); a0 is 1 and the
    // feedback coefficients are stored negated.
    template <typename T> struct FilterCoefT
    {
        T b0;
        T b1;
        T b2;
        T minusA1;
        T minusA2;
    };

    static std::uint32_t checkZeroDiv(double divisor);
    static bool check0dB(double gainDb);
    static std::uint32_t checkShelfShape(unsigned char shelfType);
    static std::uint32_t checkFa(double freq);
    static std::uint32_t checkFs(double fs);
    static std::uint32_t checkFsOrfanidis(double fs);
    static std::uint32_t checkF0(double freq, double fs);
    static std::uint32_t checkFc(double freq, double fs);
    static std::uint32_t checkQf(double q);
    static std::uint32_t checkQfOrfanidis(double q);
    static std::uint32_t checkQp(double shape);

    template <typename T> static std::uint32_t setCoefThru(FilterCoefT<T>* coef)
    {
        if (!coef) {
            return kError;
        }
        *coef = FilterCoefT<T>{T(1), T(0), T(0), T(0), T(0)};
        return kOk;
    }

    template <typename T> static std::uint32_t checkCoefBuf(const FilterCoefT<T>* coef)
    {
        return coef ? kOk : kError;
    }
};
