/*
 * Computes one bell (peaking) section for a curve type 0..2. setCoef scales the requested Q by the
 * type's row of kBellParams and by the gain. It then asks bellGainAtNyquist for the analog bell's
 * gain at fs/2 and designs a section whose Nyquist gain is set to that value. A cut is made by
 * inverting the boost of the same size.
 */
#include "PropQBell.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

const double kBellParams[3][3] = {
    {0.0, 0.0, 8.0},
    {0.7, 0.5, 18.0},
    {0.8, 0.8, 9.0},
};

bool failed(std::uint32_t status)
{
    return status != MusicalEq::kOk;
}

} // namespace

const double* PropQBell::getInternalParams(unsigned char curveType)
{
    // Types above 2 have no row, and setCoef then fails.
    return curveType <= 2 ? kBellParams[curveType] : nullptr;
}

// Returns the magnitude in dB of the analog bell at fs/2, with r the ratio of Nyquist to centre
// frequency; a cut returns the negative of the equal boost. Invalid arguments or a zero divisor
// give 0 dB, and gainDb 0 gives gl 1, m 1 and so 0 dB.
double bellGainAtNyquist(double f0, double gainDb, double q, double fs)
{
    if (fs <= 0.0 || fs / 2.0 <= 0.0 || f0 <= 0.0 || q <= 0.0) {
        return 0.0;
    }
    const double r = fs / (2.0 * f0);
    const double gl = std::pow(10.0, std::fabs(gainDb) / 20.0);
    const double base = (1.0 - r * r) * (1.0 - r * r);
    const double den = base + (r / q) * (r / q);
    if (failed(MusicalEq::checkZeroDiv(den))) {
        return 0.0;
    }
    double m = std::sqrt((base + (r * gl / q) * (r * gl / q)) / den);
    if (failed(MusicalEq::checkZeroDiv(m))) {
        return 0.0;
    }
    if (gainDb < 0.0) {
        m = 1.0 / m;
    }
    return 20.0 * std::log10(m);
}

std::uint32_t PropQBell::setCoef(unsigned char curveType, double f0, double gainDb, double q, double fs,
                                 MusicalEq::FilterCoefT<double>* coef)
{
    if (MusicalEq::check0dB(gainDb)) {
        // Flat gains pass through before any other check, so even an out-of-range f0 or fs
        // succeeds; only a null coef fails.
        return MusicalEq::setCoefThru(coef);
    }
    const double* p = getInternalParams(curveType);
    if (!p) {
        return MusicalEq::kError;
    }
    const double absG = std::fabs(gainDb);
    const double pg = gainDb >= 0.0 ? p[0] : p[1];
    const double pr = p[2] >= 0.0 ? p[0] : p[1];
    // Q grows or shrinks with gain: with absG 18 and |p[2]| 18, both factors are 1 and qp equals
    // q.
    const double qp = q * std::pow(10.0, -(std::fabs(p[2]) - 18.0) * pr / 20.0) *
                      std::pow(std::pow(10.0, (absG - 18.0) / 20.0), pg);

    const double gnDb = bellGainAtNyquist(f0, gainDb, qp, fs);
    // The Q limit is checked on the scaled qp, not on q.
    if (failed(MusicalEq::checkCoefBuf(coef)) || failed(MusicalEq::checkFsOrfanidis(fs)) ||
        failed(MusicalEq::checkQfOrfanidis(qp)) || failed(MusicalEq::checkF0(f0, fs))) {
        return MusicalEq::kError;
    }

    const double g = std::pow(10.0, absG / 20.0);
    const double gn = std::pow(10.0, std::fabs(gnDb) / 20.0);
    const double g2 = g * g;
    const double gn2 = gn * gn;
    if (failed(MusicalEq::checkZeroDiv(g - 1.0))) {
        return MusicalEq::kError;
    }
    // u is the share of the boost left at Nyquist: 0 when gn is 1, and 1 when gn equals g.
    const double u = (gn - 1.0) / (g - 1.0);
    const double v = 1.0 + 0.3 * (1.0 - u);
    if (failed(MusicalEq::checkZeroDiv(v))) {
        return MusicalEq::kError;
    }
    // gb squared is the mean of 1 and g squared, and gb is the gain at the band edges.
    const double gb = std::sqrt((1.0 + g2) / 2.0);
    const double gb2 = gb * gb;
    const double c = g2 - gb2;
    const double d = g2 - 1.0;
    if (failed(MusicalEq::checkZeroDiv(c)) || failed(MusicalEq::checkZeroDiv(d))) {
        return MusicalEq::kError;
    }
    const double gbMoved = gb + (g - gb) * u / v;
    const double w = gbMoved * gbMoved - gn2;
    if (failed(MusicalEq::checkZeroDiv(w))) {
        return MusicalEq::kError;
    }
    const double tanW0 = std::tan(kPi * f0 / fs);
    const double t = std::sqrt((g2 - gn2) / d) * tanW0 * tanW0;
    const double dOmega =
        (1.0 + std::sqrt((gb2 - 1.0) / w) * t) * (kPi * f0 / (qp * fs)) * (1.0 - std::tan(1.05 * f0 / fs));
    const double cn = std::fabs(dOmega * dOmega * std::fabs(w) -
                                2.0 * t * (std::fabs(gb2 - gn) - std::sqrt((gb2 - 1.0) * w)));
    const double dn = 2.0 * t * (std::fabs(g2 - gn) - std::sqrt((g2 - gn2) * d));
    const double a = std::sqrt((cn + dn) / std::fabs(c));
    const double b = std::sqrt((g2 * cn + gb2 * dn) / std::fabs(c));
    const double den = 1.0 + t + a;
    if (failed(MusicalEq::checkZeroDiv(den))) {
        return MusicalEq::kError;
    }
    const double b0 = (gn + t + b) / den;
    const double b1 = -2.0 * (gn - t) / den;
    const double b2 = (gn + t - b) / den;
    const double a1 = -2.0 * (1.0 - t) / den;
    const double a2 = (1.0 + t - a) / den;
    // A boost is stored as designed, with the feedback terms negated as FilterCoefT expects.
    if (gainDb >= 0.0) {
        *coef = {b0, b1, b2, -a1, -a2};
    } else {
        // A cut is the boost's inverse, normalised by b0.
        *coef = {1.0 / b0, a1 / b0, a2 / b0, -b1 / b0, -b2 / b0};
    }
    return MusicalEq::kOk;
}
