// Invariants of the section designs over a sweep of every curve type, 20 Hz..20 kHz, +-18 dB and Q 0.1..16.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "MusicalEq.h"
#include "PropQBell.h"
#include "SectionCoef.h"
#include "VariQShelf.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFs = 48000;

// |H| in dB of a double-precision section, evaluated directly on the unit circle.
double magnitudeDb(const MusicalEq::FilterCoefT<double>& c, double freq, double fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * freq / fs);
    const std::complex<double> num = c.b0 + c.b1 * z1 + c.b2 * z1 * z1;
    const std::complex<double> den = 1.0 - c.minusA1 * z1 - c.minusA2 * z1 * z1;
    return 20.0 * std::log10(std::abs(num) / std::abs(den));
}

std::vector<double> sweepFrequencies()
{
    std::vector<double> f;
    for (int i = 0; i <= 30; ++i) {
        f.push_back(20.0 * std::pow(1000.0, i / 30.0));
    }
    return f;
}

const std::vector<double> kGains = {-18, -12, -6, -0.5, 0.5, 6, 12, 18};
const std::vector<double> kQs = {0.1, 0.3, 1, 3, 10, 16};

// The proportional Q of the musical bell by curve type, written out per curve type.
double proportionalQ(int curve, double q, double gainDb)
{
    const double g = std::fabs(gainDb);
    switch (curve) {
    case EqAggressive:
        return q * std::pow(10.0, (g - 18.0) * (gainDb >= 0 ? 0.7 : 0.5) / 20.0);
    case EqSmooth:
        return q * std::pow(10.0, (g - 9.0) * 0.8 / 20.0);
    default:
        return q;
    }
}

TEST(EqMathInvariants, MusicalBellDcCentreAndNyquist)
{
    for (int curve : {EqPrecise, EqAggressive, EqSmooth}) {
        for (double f0 : sweepFrequencies()) {
            for (double g : kGains) {
                for (double q : kQs) {
                    MusicalEq::FilterCoefT<double> c{};
                    ASSERT_EQ(PropQBell::setCoef(curve, f0, g, q, kFs, &c), MusicalEq::kOk)
                        << curve << " " << f0 << " " << g << " " << q;
                    const double nyquist = bellGainAtNyquist(f0, g, proportionalQ(curve, q, g), kFs);
                    EXPECT_NEAR(magnitudeDb(c, 0.0, kFs), 0.0, 1e-6)
                        << curve << " " << f0 << " " << g << " " << q;
                    EXPECT_NEAR(magnitudeDb(c, f0, kFs), g, 1e-6)
                        << curve << " " << f0 << " " << g << " " << q;
                    EXPECT_NEAR(magnitudeDb(c, kFs / 2.0, kFs), nyquist, 1e-6)
                        << curve << " " << f0 << " " << g << " " << q;
                }
            }
        }
    }
}

TEST(EqMathInvariants, ShelvesReachTheirLimits)
{
    // Musical shelves over every shape; classic second- and first-order shelves by their own formulas.
    for (int curve : {EqPrecise, EqAggressive, EqSmooth}) {
        for (unsigned char shelf : {VariQShelf::LowShelf, VariQShelf::HighShelf}) {
            for (double f : sweepFrequencies()) {
                for (double g : kGains) {
                    for (double shape : {-0.3, -0.1, 0.0, 0.2, 0.6, 1.0}) {
                        MusicalEq::FilterCoefT<double> c{};
                        ASSERT_EQ(VariQShelf::setCoef(curve, shelf, f, g, shape, kFs, &c), MusicalEq::kOk);
                        const double dc = magnitudeDb(c, 0.0, kFs);
                        const double nyq = magnitudeDb(c, kFs / 2.0, kFs);
                        EXPECT_NEAR(shelf == VariQShelf::LowShelf ? dc : nyq, g, 1e-6)
                            << curve << " " << int(shelf) << " " << f << " " << g << " " << shape;
                        EXPECT_NEAR(shelf == VariQShelf::LowShelf ? nyq : dc, 0.0, 1e-6)
                            << curve << " " << int(shelf) << " " << f << " " << g << " " << shape;
                    }
                }
            }
        }
    }
    const struct
    {
        int type;
        bool low;
    } classic[] = {{EqLowShelf, true},        {EqHighShelf, false},    {EqLowShelf1Pole, true},
                   {EqHighShelf1Pole, false}, {EqLowShelf1Zero, true}, {EqHighShelf1Zero, false}};
    // Single-precision sections: at low corners the sum of their coefficients at 0 Hz cancels away most
    // digits, so the limits are checked from 1 kHz up (the reference table covers the low corners).
    for (const auto& s : classic) {
        for (double f : {1000.0, 5000.0, 10000.0}) {
            for (double g : kGains) {
                SectionCoef c{};
                calcSectionCoef(&c, kFs, s.type, EqLegacy, 1.0f, float(g), float(f));
                const double dc = sectionMagnitudeDb(c, 0.0, kFs);
                const double nyq = sectionMagnitudeDb(c, kFs / 2.0, kFs);
                EXPECT_NEAR(s.low ? dc : nyq, g, 0.01) << s.type << " " << f << " " << g;
                EXPECT_NEAR(s.low ? nyq : dc, 0.0, 0.01) << s.type << " " << f << " " << g;
            }
        }
    }
}

TEST(EqMathInvariants, NoNaNAnywhere)
{
    std::vector<double> evalFreqs = sweepFrequencies();
    evalFreqs.push_back(0.0);
    evalFreqs.push_back(kFs / 2.0);
    int sections = 0;
    for (int curve = EqPrecise; curve <= EqLegacy; ++curve) {
        for (int type = 0; type < EqFilterTypeCount; ++type) {
            for (double f : sweepFrequencies()) {
                for (double g : kGains) {
                    for (double q : kQs) {
                        // Notch bands are drawn with -90 dB; include it and its exact centre.
                        for (double gain : {g, type == EqNotchBandPass ? -90.0 : g}) {
                            SectionCoef c{};
                            calcSectionCoef(&c, kFs, type, curve, float(q), float(gain), float(f));
                            ++sections;
                            for (double fe : evalFreqs) {
                                const double m = sectionMagnitudeDb(c, fe, kFs);
                                ASSERT_TRUE(std::isfinite(m)) << curve << " " << type << " " << f << " "
                                                              << gain << " " << q << " at " << fe;
                                ASSERT_GE(m, kSectionMagnitudeFloorDb);
                                ASSERT_LE(m, kSectionMagnitudeCeilingDb);
                            }
                            ASSERT_TRUE(std::isfinite(sectionMagnitudeDb(c, float(f), kFs)));
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(sections, 10000);
}

// Mirror: the cut's response is the negative of the boost's of the same magnitude.
double mirrorError(int type, int curve, double f, double g, double q)
{
    SectionCoef boost{};
    SectionCoef cut{};
    calcSectionCoef(&boost, kFs, type, curve, float(q), float(g), float(f));
    calcSectionCoef(&cut, kFs, type, curve, float(q), float(-g), float(f));
    double worst = 0.0;
    for (double fe : sweepFrequencies()) {
        worst =
            std::max(worst, std::fabs(sectionMagnitudeDb(boost, fe, kFs) + sectionMagnitudeDb(cut, fe, kFs)));
    }
    return worst;
}

TEST(EqMathInvariants, CutMirrorsBoostWhereTheParametersAreSymmetric)
{
    // Symmetric: every classic section; the musical bell of "PRECISE" and "SMOOTH" (one Q exponent for boost
    // and cut); the "SMOOTH" shelves (identical boost and cut rows).
    const struct
    {
        int type;
        int curve;
    } mirrored[] = {{EqBell, EqLegacy},           {EqLowShelf, EqLegacy},       {EqHighShelf, EqLegacy},
                    {EqLowShelf1Pole, EqLegacy},  {EqHighShelf1Pole, EqLegacy}, {EqLowShelf1Zero, EqLegacy},
                    {EqHighShelf1Zero, EqLegacy}, {EqBell, EqPrecise},          {EqBell, EqSmooth},
                    {EqLowShelf, EqSmooth},       {EqHighShelf, EqSmooth}};
    for (const auto& m : mirrored) {
        for (double f : {200.0, 1000.0, 10000.0}) {
            for (double g : {0.5, 6.0, 18.0}) {
                for (double q : {0.3, 1.0, 8.0}) {
                    EXPECT_LT(mirrorError(m.type, m.curve, f, g, q), 0.01)
                        << m.type << " " << m.curve << " " << f << " " << g << " " << q;
                }
            }
        }
    }
    // Asymmetric: the "AGGRESSIVE" bell (Q exponents 0.7 and 0.5) and the shelves of "PRECISE" and
    // "AGGRESSIVE" (boost and cut rows differ).
    const struct
    {
        int type;
        int curve;
    } asymmetric[] = {{EqBell, EqAggressive},
                      {EqLowShelf, EqPrecise},
                      {EqHighShelf, EqPrecise},
                      {EqLowShelf, EqAggressive},
                      {EqHighShelf, EqAggressive}};
    for (const auto& m : asymmetric) {
        EXPECT_GT(mirrorError(m.type, m.curve, 1000.0, 6.0, 1.0), 0.05) << m.type << " " << m.curve;
    }
}

} // namespace
