/*
 * Turns a section's filter type, curve type, Q, gain and frequency into single-precision biquad
 * coefficients for the EQ graphs, and reads a section's magnitude back. calcSectionCoef routes
 * curve types 0..2 to calcMusicalCoef for bells and the two second-order shelves, and to
 * calcClassicCoef for notch/band-pass and every type above the high shelf; curve type 3 always
 * goes to calcClassicCoef, and any other curve type writes nothing. The musical path designs in
 * double precision through PropQBell or VariQShelf and narrows the result to floats. The classic
 * path evaluates bilinear formulas in floats and normalises through store. sectionMagnitudeDb
 * evaluates |H|² of a stored section at one frequency.
 */
#include "SectionCoef.h"

#include <algorithm>
#include <cmath>

#include "MusicalEq.h"
#include "PropQBell.h"
#include "VariQShelf.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The graphs never design below these.
constexpr int kMinFs = 44100;
constexpr double kMinFreq = 15.0;
constexpr double kMinQ = 0.1;

// The aggregate follows the struct's reversed field order, so the single 1.0 lands in b0 and the
// section passes its input through unchanged.
void setFlat(SectionCoef* out)
{
    *out = SectionCoef{0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

// Normalises by a0 in single precision, as the processor's classic path keeps its coefficients.
void store(SectionCoef* out, float b0, float b1, float b2, float a0, float a1, float a2)
{
    // Dividing every term by a0 makes the recursion's leading coefficient 1. The feedback terms
    // are stored negated to match the record.
    out->b0 = b0 / a0;
    out->b1 = b1 / a0;
    out->b2 = b2 / a0;
    out->minusA1 = -(a1 / a0);
    out->minusA2 = -(a2 / a0);
}

// Maps a shelf Q (0.1..10) onto the shelf shape (-0.3..1), piecewise linear.
double shelfShape(double q)
{
    // Worked points: q 0.1 gives -0.3, q 0.5 gives (5-1)*0.05-0.3 = -0.1, q 1 gives 0, q 2 gives
    // 0.2 and q 10 gives 1. The segments meet at 0.5 and 2, so the mapping has no jumps.
    q = std::clamp(q, 0.1, 10.0);
    if (q > 2.0) {
        return q / 10.0;
    }
    if (q > 0.5) {
        return (2.0 * q - 1.0) * 0.1 - 0.1;
    }
    return (10.0 * q - 1.0) * 0.5 * 0.1 - 0.3;
}

} // namespace

// Returns -1 with out untouched for a null out or a curve type outside 0..3. Otherwise it returns
// whatever the chosen design returns.
int calcSectionCoef(SectionCoef* out, int fs, int filterType, int curveType, float q, float gainDb,
                    float freq)
{
    if (!out) {
        return -1;
    }
    const bool musical = curveType >= EqPrecise && curveType <= EqSmooth;
    // The musical designs cover only bell and shelves, so the other filter types fall back to the
    // classic formulas even under a musical curve type.
    if (musical && (filterType == EqNotchBandPass || filterType > EqHighShelf)) {
        return calcClassicCoef(out, fs, filterType, q, gainDb, freq);
    }
    if (musical) {
        return calcMusicalCoef(out, fs, filterType, curveType, q, gainDb, freq);
    }
    if (curveType == EqLegacy) {
        return calcClassicCoef(out, fs, filterType, q, gainDb, freq);
    }
    return -1;
}

int calcMusicalCoef(SectionCoef* out, int fs, int filterType, int curveType, double q, double gainDb,
                    double freq)
{
    if (!out) {
        return -1;
    }
    // The floors are applied here as well as in calcClassicCoef, because calcMusicalCoef can be
    // called directly.
    const double fsUsed = std::max(fs, kMinFs);
    const double f = std::max(freq, kMinFreq);
    MusicalEq::FilterCoefT<double> rec;
    MusicalEq::setCoefThru(&rec);
    switch (filterType) {
    case EqBell:
        // A 0 dB bell or shelf is written flat with status 1 before any designer runs.
        if (gainDb == 0.0) {
            setFlat(out);
            return 1;
        }
        // Only the bell floors Q at 0.1. The shelves take Q through shelfShape, which clamps it
        // itself.
        PropQBell::setCoef(static_cast<unsigned char>(curveType), f, gainDb, std::max(q, kMinQ), fsUsed,
                           &rec);
        break;
    case EqLowShelf:
    case EqHighShelf:
        if (gainDb == 0.0) {
            setFlat(out);
            return 1;
        }
        VariQShelf::setCoef(static_cast<unsigned char>(curveType),
                            filterType == EqLowShelf ? VariQShelf::LowShelf : VariQShelf::HighShelf, f,
                            gainDb, shelfShape(q), fsUsed, &rec);
        break;
    // Reached only by direct callers, because calcSectionCoef sends every other type to the
    // classic path.
    default:
        setFlat(out);
        return 1;
    }
    // A failed design leaves rec flat, so the section is drawn flat.
    out->b0 = static_cast<float>(rec.b0);
    out->b1 = static_cast<float>(rec.b1);
    out->b2 = static_cast<float>(rec.b2);
    out->minusA1 = static_cast<float>(rec.minusA1);
    out->minusA2 = static_cast<float>(rec.minusA2);
    return 0;
}

int calcClassicCoef(SectionCoef* out, int fs, int filterType, double q, double gainDb, double freq)
{
    if (!out) {
        return -1;
    }
    // An unknown filter type gives the flat section and status 1, not -1.
    if (filterType < 0 || filterType >= EqFilterTypeCount) {
        setFlat(out);
        return 1;
    }
    const double fsUsed = std::max(fs, kMinFs);
    const double f = std::max(freq, kMinFreq);
    const float qf = static_cast<float>(std::max(q, kMinQ));
    // This is the bilinear prewarp. For example, 1 kHz at 48 kHz gives k = tan(0.0654) ≈ 0.0655.
    // For a 6 dB gain, v ≈ 1.995 and sv ≈ 1.413.
    const float k = static_cast<float>(std::tan(kPi * f / fsUsed));
    const float v = static_cast<float>(std::pow(10.0, std::fabs(gainDb) / 20.0));
    const float sv = std::sqrt(v);
    const float kk = k * k;
    // When both flags are false (0 dB), every type that branches on them breaks out to the flat
    // section.
    const bool boost = gainDb > 0.0;
    const bool cut = gainDb < 0.0;

    switch (filterType) {
    // The cut swaps numerator and denominator of the boost, so -g dB is the exact inverse of +g
    // dB.
    case EqBell:
        if (boost) {
            store(out, 1 + v * k / qf + kk, 2 * (kk - 1), 1 - v * k / qf + kk, 1 + k / qf + kk, 2 * (kk - 1),
                  1 - k / qf + kk);
        } else if (cut) {
            store(out, 1 + k / qf + kk, 2 * (kk - 1), 1 - k / qf + kk, 1 + v * k / qf + kk, 2 * (kk - 1),
                  1 - v * k / qf + kk);
        } else {
            break;
        }
        return 0;
    case EqNotchBandPass:
        if (cut) {
            // The notch and the band-pass share the bell's pole polynomial. Only the numerator
            // changes.
            store(out, 1 + kk, 2 * (kk - 1), 1 + kk, 1 + k / qf + kk, 2 * (kk - 1), 1 - k / qf + kk);
        } else {
            store(out, k / qf, 0, -k / qf, 1 + k / qf + kk, 2 * (kk - 1), 1 - k / qf + kk);
        }
        return 0;
    case EqLowShelf:
        if (boost) {
            // At DC, the numerator sum is 4vk² against 4k² in the denominator, giving gain v. At
            // Nyquist, both sums are 4, giving unity. So the shelf spans exactly the requested
            // gain.
            store(out, (1 + sv * k) * (1 + sv * k), 2 * (v * kk - 1), (1 - sv * k) * (1 - sv * k),
                  (1 + k) * (1 + k), 2 * (kk - 1), (1 - k) * (1 - k));
        } else if (cut) {
            store(out, (1 + k) * (1 + k), 2 * (kk - 1), (1 - k) * (1 - k), (1 + sv * k) * (1 + sv * k),
                  2 * (v * kk - 1), (1 - sv * k) * (1 - sv * k));
        } else {
            break;
        }
        return 0;
    case EqHighShelf:
        if (boost) {
            store(out, (sv + k) * (sv + k), 2 * (kk - v), (sv - k) * (sv - k), (1 + k) * (1 + k),
                  2 * (kk - 1), (1 - k) * (1 - k));
        } else if (cut) {
            store(out, (1 + k) * (1 + k), 2 * (kk - 1), (1 - k) * (1 - k), (sv + k) * (sv + k), 2 * (kk - v),
                  (sv - k) * (sv - k));
        } else {
            break;
        }
        return 0;
    // The pass filters ignore the gain except that a negative gain gives the flat section. Their
    // status is 1 even when coefficients were stored.
    case EqLowPass:
        if (cut) {
            break;
        }
        store(out, kk, 2 * kk, kk, 1 + k / qf + kk, 2 * (kk - 1), 1 - k / qf + kk);
        return 1;
    case EqHighPass:
        if (cut) {
            break;
        }
        store(out, 1, -2, 1, 1 + k / qf + kk, 2 * (kk - 1), 1 - k / qf + kk);
        return 1;
    case EqLowPass1:
        if (cut) {
            break;
        }
        store(out, k, k, 0, 1 + k, k - 1, 0);
        return 1;
    case EqHighPass1:
        if (cut) {
            break;
        }
        store(out, 1, -1, 0, 1 + k, k - 1, 0);
        return 1;
    // These first-order shelves place V on the pole side for a boost, and swap the sides for a
    // cut.
    case EqLowShelf1Pole:
        if (boost) {
            store(out, v * k + 1, v * k - 1, 0, k + 1, k - 1, 0);
        } else if (cut) {
            store(out, k + 1, k - 1, 0, v * k + 1, v * k - 1, 0);
        } else {
            break;
        }
        return 1;
    case EqHighShelf1Pole:
        if (boost) {
            store(out, k + v, k - v, 0, k + 1, k - 1, 0);
        } else if (cut) {
            store(out, k + 1, k - 1, 0, k + v, k - v, 0);
        } else {
            break;
        }
        return 1;
    case EqLowShelf1Zero:
        if (boost) {
            store(out, k + 1, k - 1, 0, k / v + 1, k / v - 1, 0);
        } else if (cut) {
            store(out, k / v + 1, k / v - 1, 0, k + 1, k - 1, 0);
        } else {
            break;
        }
        return 1;
    case EqHighShelf1Zero:
        if (boost) {
            store(out, v + v * k, v * k - v, 0, v * k + 1, v * k - 1, 0);
        } else if (cut) {
            store(out, k + 1 / v, k - 1 / v, 0, k + 1, k - 1, 0);
        } else {
            break;
        }
        return 1;
    default:
        break;
    }
    // Reached by every break above: 0 dB bells and shelves, a negative gain on pass filters, and
    // unknown types.
    setFlat(out);
    return 1;
}

// Uses the identity |H(e^jω)|² = N(φ)/D(φ) with φ = 4·sin²(ω/2). At freq 0, φ is 0 and the ratio
// reduces to ((b0+b1+b2)/(1+a1+a2))², the squared DC gain.
double sectionMagnitudeDb(const SectionCoef& coef, double freq, int fs)
{
    // A non-positive sample rate reads as 0 dB rather than dividing by it.
    if (fs <= 0) {
        return 0.0;
    }
    const double b0 = coef.b0;
    const double b1 = coef.b1;
    const double b2 = coef.b2;
    // The record holds the feedback negated, so the sign is restored here before the textbook
    // formula is used.
    const double a1 = -static_cast<double>(coef.minusA1);
    const double a2 = -static_cast<double>(coef.minusA2);
    // 2*pi as the processor rounds it to single precision.
    const double s = std::sin(freq * 6.2831854820251465 / fs * 0.5);
    const double phi = 4.0 * s * s;
    const double num =
        b0 * b2 * phi * phi - (b0 * b1 + 4.0 * b0 * b2 + b1 * b2) * phi + (b0 + b1 + b2) * (b0 + b1 + b2);
    const double den = a2 * phi * phi - (a1 + 4.0 * a2 + a1 * a2) * phi + (1.0 + a1 + a2) * (1.0 + a1 + a2);
    const double ratio = num / den;
    // A numerator at or below zero is a notch at its centre, in rounding.
    if (!(num > 0.0) || !(ratio > 0.0)) {
        return kSectionMagnitudeFloorDb;
    }
    // The ratio is a power ratio, hence 10·log10 rather than 20·log10.
    const double db = 10.0 * std::log10(ratio);
    if (std::isnan(db)) {
        return kSectionMagnitudeFloorDb;
    }
    return std::clamp(db, kSectionMagnitudeFloorDb, kSectionMagnitudeCeilingDb);
}
