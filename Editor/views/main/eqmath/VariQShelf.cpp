/*
 * Designs the musical second-order shelves in double precision. setCoef picks a boost or cut row
 * of a per-curve-type table and derives two Qs from the shape through shapedQ. It scales those Qs
 * over frequency with interpolateLogFreq and draws them together as the gain falls toward 0 dB. It
 * then moves the corner by a gain-dependent factor and writes a normalised biquad. A cut is built
 * as the boost design with numerator and denominator swapped. All MusicalEq checks run before the
 * single write, so coef changes only on kOk or at 0 dB.
 */
#include "VariQShelf.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Indexed [curveType][0 for boost, 1 for cut][Param]. Each row's fields follow the Param enum
// order.
const VariQShelf::Rows kLoShelf[3] = {
    {{0.5, 1.71, 0.5, 1.63, 0.1, 0.37, 1, 1, 20, 20000, 1},
     {0.5, 1.71, 0.5, 1.63, 0.16, 0.37, 1, 1, 20, 20000, 1}},
    {{2.6, 2.6, 0.76, 0.76, 0, 1, 1.68, 1.36, 20, 20000, 1},
     {2.78, 2.78, 0.73, 0.73, -0.39, 1, 1.14, 1.31, 20, 20000, 1.35}},
    {{0.5, 0.5, 1, 1, 0.38, 0, 1, 1, 20, 20000, 1}, {0.5, 0.5, 1, 1, 0.38, 0, 1, 1, 20, 20000, 1}},
};

const VariQShelf::Rows kHiShelf[3] = {
    {{0.5, 1.77, 0.5, 1.33, 0.1, 0.62, 1, 1, 20, 20000, 1},
     {0.5, 1.77, 0.5, 1.33, 0.09, 0.62, 1, 1, 20, 20000, 1}},
    {{1.26, 1.26, 0.99, 0.99, 0.5, 0.37, 1, 1, 20, 20000, 1.62},
     {1.26, 1.26, 1.07, 1.07, 0.08, 0.25, 1, 1, 20, 20000, 1}},
    {{0.5, 0.5, 1, 1, 0.38, 0, 1, 1, 20, 20000, 1}, {0.5, 0.5, 1, 1, 0.38, 0, 1, 1, 20, 20000, 1}},
};

bool failed(std::uint32_t status)
{
    return status != MusicalEq::kOk;
}

// Q between its two ends, geometrically by the shape; 0 when it has none.
double shapedQ(double from, double to, double shape)
{
    // Interpolation is linear in log Q. From 0.5 to 1.71, shape 0 gives 0.5, shape 1 gives 1.71,
    // and shape 0.5 gives √(0.5·1.71) ≈ 0.925.
    if (from <= 0.0 || to <= 0.0 || failed(MusicalEq::checkQp(shape))) {
        return 0.0;
    }
    return std::pow(10.0, std::log10(from) + (std::log10(to) - std::log10(from)) * shape);
}

} // namespace

const VariQShelf::Rows* VariQShelf::getLoShelfInternalParams(unsigned char curveType)
{
    return curveType <= 2 ? &kLoShelf[curveType] : nullptr;
}

const VariQShelf::Rows* VariQShelf::getHiShelfInternalParams(unsigned char curveType)
{
    return curveType <= 2 ? &kHiShelf[curveType] : nullptr;
}

// Returns yl at or below xl and yh at or above xh. In between, it uses two quadratic Bézier halves
// that meet at the log midpoint with the mean value. For xl 20 and xh 20000, x = 632.5 sits on the
// midpoint and yields (yl+yh)/2. A non-positive argument returns yl.
double interpolateLogFreq(double x, double xl, double xh, double yl, double yh)
{
    if (x <= 0.0 || xl <= 0.0 || xh <= 0.0) {
        return yl;
    }
    const double la = std::log10(x);
    const double lb = std::log10(xl);
    const double lc = std::log10(xh);
    if (la <= lb || yl == yh || lb == lc) {
        return yl;
    }
    if (la >= lc) {
        return yh;
    }
    const double lm = (lb + lc) / 2.0;
    const double ym = (yl + yh) / 2.0;
    const double slope = 2.0 * (yh - yl) / (lc - lb);
    const bool lowerHalf = la < lm;
    const double p0 = lowerHalf ? lb : lc;
    const double y0 = lowerHalf ? yl : yh;
    // The control abscissa is where the straight line through the midpoint, with twice the average
    // slope, reaches the half's end level y0.
    const double pc = slope == 0.0 ? p0 : lm + (y0 - ym) / slope;

    // Quadratic Bezier from (p0, y0) over (pc, y0) to (lm, ym): find t where its abscissa is la.
    const double a = p0 - 2.0 * pc + lm;
    const double b = 2.0 * (pc - p0);
    const double c = p0 - la;
    double t;
    // Solves a·t² + b·t + c = 0 for the Bézier parameter. Each half takes the root that stays
    // inside its own span.
    if (std::fabs(a) >= 1e-15) {
        const double root = std::sqrt(std::max(0.0, b * b - 4.0 * a * c));
        t = lowerHalf ? (-b + root) / (2.0 * a) : (-b - root) / (2.0 * a);
    } else if (std::fabs(b) >= 1e-15) {
        t = -c / b;
    } else {
        return 0.0;
    }
    // Both control points share y0, so this equals y0 + t²·(ym − y0). The curve is therefore flat
    // where each half leaves its end.
    return (1.0 - t) * (1.0 - t) * y0 + 2.0 * t * (1.0 - t) * y0 + t * t * ym;
}

std::uint32_t VariQShelf::setCoef(unsigned char curveType, unsigned char shelfType, double freq,
                                  double gainDb, double shape, double fs,
                                  MusicalEq::FilterCoefT<double>* coef)
{
    // 0 dB returns through setCoefThru before any table or check is consulted.
    if (MusicalEq::check0dB(gainDb)) {
        return MusicalEq::setCoefThru(coef);
    }
    const Rows* rows = shelfType == LowShelf    ? getLoShelfInternalParams(curveType)
                       : shelfType == HighShelf ? getHiShelfInternalParams(curveType)
                                                : nullptr;
    if (!rows || failed(MusicalEq::checkShelfShape(shelfType)) || failed(MusicalEq::checkFa(freq)) ||
        failed(MusicalEq::checkQp(shape))) {
        return MusicalEq::kError;
    }
    const bool low = shelfType == LowShelf;
    // The boost row covers gainDb ≥ 0; the cut row covers negative gains.
    const double* row = (*rows)[gainDb >= 0.0 ? 0 : 1];

    // 18 dB gives 1 and 9 dB gives 0.5. Gains beyond 18 dB push the amount above 1.
    const double amount = std::fabs(gainDb / 18.0);
    // The shift reaches 1 at 18 dB. For a low shelf with exponent 0.1 at 6 dB, the factor is
    // 10^(0.1·2/3) ≈ 1.166. High shelves use the reciprocal.
    const double shift = std::pow(10.0, (low ? 1.0 : -1.0) * row[ShiftExponent] * (1.0 - amount));
    double q1 = shapedQ(row[Q1From], row[Q1To], shape);
    double q2 = shapedQ(row[Q2From], row[Q2To], shape);
    const double fw = freq * row[FrequencyFactor];
    const double lower = row[LowerFrequency];
    const double upper = row[UpperFrequency];
    if (low) {
        // Low shelves ramp from the table's Q scale at the lower frequency to 1 at the upper one.
        // High shelves ramp the other way.
        q1 *= interpolateLogFreq(fw, lower, upper, row[Q1Scale], 1.0);
        q2 *= interpolateLogFreq(fw, lower, upper, row[Q2Scale], 1.0);
    } else {
        q1 *= interpolateLogFreq(fw, lower, upper, 1.0, row[Q1Scale]);
        q2 *= interpolateLogFreq(fw, lower, upper, 1.0, row[Q2Scale]);
    }
    double blend = row[Blend];
    if (shape < 0.0) {
        // As shape goes from 0 down to -0.3, the blend falls linearly to 0.
        blend *= (shape + 0.3) / 0.3;
    }
    // Towards 0 dB both Qs approach a common value, at 18 dB they are those of the table.
    const double r = std::min(q1, q2) * (1.0 + blend);
    // Example: q1 0.5, q2 1, blend 0.37 at 9 dB (amount 0.5) give r = 0.685, q1 ≈ 0.593 and q2 ≈
    // 0.843.
    q1 = r + (q1 - r) * amount;
    q2 = r + (q2 - r) * amount;

    const double fb = fw * shift;
    // These checks cover values derived above. They come before any write, so a failure leaves
    // coef as it was.
    if (failed(MusicalEq::checkCoefBuf(coef)) || failed(MusicalEq::checkFs(fs)) ||
        failed(MusicalEq::checkFa(fb)) || failed(MusicalEq::checkQf(q1)) || failed(MusicalEq::checkQf(q2))) {
        return MusicalEq::kError;
    }
    const double gl = std::pow(10.0, std::fabs(gainDb) / 20.0);
    const double sg = std::sqrt(gl);
    // The high shelf's corner is lowered by the square root of the linear gain.
    const double fc = low ? fb : fb / sg;
    // The corner is held 200 Hz below Nyquist, so tan stays finite and positive.
    const double k = std::tan(kPi * std::min(fc, fs / 2.0 - 200.0) / fs);
    const double k2 = k * k;
    double n[3];
    double e[3];
    if (low) {
        // The gain multiplies the k² terms. The numerator therefore sums to 4·gl·k² at DC against
        // 4k² in the denominator, while both sums are 4 at Nyquist.
        n[0] = 1.0 + sg * k / q2 + gl * k2;
        n[1] = -2.0 * (1.0 - gl * k2);
        n[2] = 1.0 - sg * k / q2 + gl * k2;
        e[0] = 1.0 + k / q1 + k2;
        e[1] = -2.0 * (1.0 - k2);
        e[2] = 1.0 - k / q1 + k2;
    } else {
        n[0] = gl * (1.0 + k / q2 + k2);
        n[1] = -2.0 * gl * (1.0 - k2);
        n[2] = gl * (1.0 - k / q2 + k2);
        e[0] = 1.0 + sg * k / q1 + gl * k2;
        e[1] = -2.0 * (1.0 - gl * k2);
        e[2] = 1.0 - sg * k / q1 + gl * k2;
    }
    // For a cut, the same magnitude-|gain| design is inverted by swapping numerator and
    // denominator.
    if (gainDb >= 0.0) {
        *coef = {n[0] / e[0], n[1] / e[0], n[2] / e[0], -e[1] / e[0], -e[2] / e[0]};
    } else {
        *coef = {e[0] / n[0], e[1] / n[0], e[2] / n[0], -n[1] / n[0], -n[2] / n[0]};
    }
    return MusicalEq::kOk;
}
