// Argument checks, failures that leave the record alone, path selection and the clamps of the graph side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "MusicalEq.h"
#include "PropQBell.h"
#include "SectionCoef.h"
#include "VariQShelf.h"

namespace {

using Coef = MusicalEq::FilterCoefT<double>;

// Compares the raw bytes instead of using float ==, so two results count as equal only if they
// match bit for bit. A last-bit difference or a -0.0 against a 0.0 counts as a mismatch.
bool sameBits(const SectionCoef& a, const SectionCoef& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A pass-through section has b0 equal to one and every other coefficient zero, so its output
// equals its input.
bool isFlat(const SectionCoef& c)
{
    return c.b0 == 1.0f && c.b1 == 0.0f && c.b2 == 0.0f && c.minusA1 == 0.0f && c.minusA2 == 0.0f;
}

// Each check is probed just inside and just outside its limit. checkZeroDiv accepts 1e-15 but
// refuses -0.9e-15, and check0dB treats 0.0009 dB as 0 dB but not -0.001 dB.
TEST(MusicalEqChecks, Boundaries)
{
    const std::uint32_t ok = MusicalEq::kOk;
    const std::uint32_t err = MusicalEq::kError;
    EXPECT_EQ(MusicalEq::checkZeroDiv(1e-15), ok);
    EXPECT_EQ(MusicalEq::checkZeroDiv(-0.9e-15), err);
    EXPECT_TRUE(MusicalEq::check0dB(0.0009));
    EXPECT_FALSE(MusicalEq::check0dB(-0.001));
    EXPECT_EQ(MusicalEq::checkShelfShape(1), ok);
    EXPECT_EQ(MusicalEq::checkShelfShape(2), ok);
    EXPECT_EQ(MusicalEq::checkShelfShape(0), err);
    EXPECT_EQ(MusicalEq::checkShelfShape(3), err);
    EXPECT_EQ(MusicalEq::checkFa(0.0), err);
    EXPECT_EQ(MusicalEq::checkFs(-1.0), err);
    // The Orfanidis rate limit includes 44100 itself; 44099.9 is already refused.
    EXPECT_EQ(MusicalEq::checkFsOrfanidis(44100.0), ok);
    EXPECT_EQ(MusicalEq::checkFsOrfanidis(44099.9), err);
    // f0 must lie strictly below fs/2: at 48000, 23999.9 passes and 24000 fails.
    EXPECT_EQ(MusicalEq::checkF0(23999.9, 48000.0), ok);
    EXPECT_EQ(MusicalEq::checkF0(24000.0, 48000.0), err);
    EXPECT_EQ(MusicalEq::checkFc(0.0, 48000.0), err);
    EXPECT_EQ(MusicalEq::checkQf(0.0), err);
    EXPECT_EQ(MusicalEq::checkQfOrfanidis(0.01), ok);
    EXPECT_EQ(MusicalEq::checkQfOrfanidis(0.0099), err);
    // checkQp accepts the closed range -0.3 to 1.0; -0.31 and 1.01 are the nearest refused values.
    EXPECT_EQ(MusicalEq::checkQp(-0.3), ok);
    EXPECT_EQ(MusicalEq::checkQp(1.0), ok);
    EXPECT_EQ(MusicalEq::checkQp(-0.31), err);
    EXPECT_EQ(MusicalEq::checkQp(1.01), err);
    // A null record pointer is refused with kError rather than written through.
    EXPECT_EQ(MusicalEq::setCoefThru<float>(nullptr), err);
    EXPECT_EQ(MusicalEq::checkCoefBuf<double>(nullptr), err);
}

// Every refused design must return kError and leave the record byte-for-byte as the marker set it,
// so a caller keeps its previous section when a design fails.
TEST(MusicalDesigns, FailuresLeaveTheRecordAlone)
{
    // Sevens differ from any flat section, so a record that was partly written shows up in the
    // memcmp below.
    const Coef marker{7, 7, 7, 7, 7};
    const struct
    {
        const char* what;
        // Captureless lambdas convert to plain function pointers, so the case table can hold them
        // without std::function.
        std::uint32_t (*design)(Coef*);
    } cases[] = {
        {"bell curve type 3", [](Coef* c) { return PropQBell::setCoef(3, 1000, 6, 1, 48000, c); }},
        {"bell fs below 44100", [](Coef* c) { return PropQBell::setCoef(0, 1000, 6, 1, 32000, c); }},
        {"bell f0 at fs/2", [](Coef* c) { return PropQBell::setCoef(0, 24000, 6, 1, 48000, c); }},
        {"bell q below 0.01", [](Coef* c) { return PropQBell::setCoef(0, 1000, 6, 0.005, 48000, c); }},
        {"shelf curve type 3", [](Coef* c) { return VariQShelf::setCoef(3, 1, 1000, 6, 0, 48000, c); }},
        {"shelf type 0", [](Coef* c) { return VariQShelf::setCoef(0, 0, 1000, 6, 0, 48000, c); }},
        {"shelf shape 1.5", [](Coef* c) { return VariQShelf::setCoef(0, 1, 1000, 6, 1.5, 48000, c); }},
        {"shelf frequency 0", [](Coef* c) { return VariQShelf::setCoef(0, 2, 0, 6, 0, 48000, c); }},
        {"shelf fs 0", [](Coef* c) { return VariQShelf::setCoef(0, 2, 1000, 6, 0, 0, c); }},
    };
    for (const auto& c : cases) {
        Coef rec = marker;
        EXPECT_EQ(c.design(&rec), MusicalEq::kError) << c.what;
        EXPECT_EQ(std::memcmp(&rec, &marker, sizeof rec), 0) << c.what;
    }
    // Besides a null record, out-of-range curve types give no parameter rows: 3 for the bell and
    // low shelf, 255 for the high shelf.
    EXPECT_EQ(PropQBell::setCoef(0, 1000, 6, 1, 48000, nullptr), MusicalEq::kError);
    EXPECT_EQ(PropQBell::getInternalParams(3), nullptr);
    EXPECT_EQ(VariQShelf::getLoShelfInternalParams(3), nullptr);
    EXPECT_EQ(VariQShelf::getHiShelfInternalParams(255), nullptr);
    // Below 0.001 dB the musical designs are flat, also with arguments they would otherwise refuse.
    Coef rec = marker;
    // f0 30000 lies above fs/2 of 4000 and fs 8000 lies below 44100, yet the result is kOk and
    // flat. This shows the 0 dB test decides before those argument checks run.
    EXPECT_EQ(PropQBell::setCoef(0, 30000, 0.0009, 1, 8000, &rec), MusicalEq::kOk);
    EXPECT_EQ(rec.b0, 1.0);
    EXPECT_EQ(rec.minusA2, 0.0);
}

// EXPECT_EQ on doubles: the tables must hold exactly these literals, not values computed to near
// them.
TEST(MusicalDesigns, ParameterRows)
{
    // Spot checks that catch a swapped row, side or column.
    const double* bell = PropQBell::getInternalParams(1);
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell[0], 0.7);
    EXPECT_EQ(bell[1], 0.5);
    EXPECT_EQ(bell[2], 18.0);
    EXPECT_EQ(PropQBell::getInternalParams(2)[2], 9.0);
    // Rows are indexed by row first, then by a named column constant; getLoShelfInternalParams(1)
    // gives the table for curve type 1.
    const VariQShelf::Rows& lo1 = *VariQShelf::getLoShelfInternalParams(1);
    EXPECT_EQ(lo1[0][VariQShelf::Q1Scale], 1.68);
    EXPECT_EQ(lo1[1][VariQShelf::ShiftExponent], -0.39);
    EXPECT_EQ(lo1[1][VariQShelf::FrequencyFactor], 1.35);
    const VariQShelf::Rows& hi0 = *VariQShelf::getHiShelfInternalParams(0);
    EXPECT_EQ(hi0[0][VariQShelf::Q1To], 1.77);
    EXPECT_EQ(hi0[1][VariQShelf::ShiftExponent], 0.09);
    EXPECT_EQ(hi0[0][VariQShelf::Blend], 0.62);
    const VariQShelf::Rows& hi1 = *VariQShelf::getHiShelfInternalParams(1);
    EXPECT_EQ(hi1[0][VariQShelf::FrequencyFactor], 1.62);
    EXPECT_EQ(hi1[1][VariQShelf::Q2From], 1.07);
    EXPECT_EQ(hi1[1][VariQShelf::UpperFrequency], 20000.0);
}

TEST(MusicalDesigns, BellGainAtNyquist)
{
    // A zero fs, f0 or Q makes the function return 0.0 instead of dividing by zero.
    EXPECT_EQ(bellGainAtNyquist(1000, 12, 1, 0), 0.0);
    EXPECT_EQ(bellGainAtNyquist(0, 12, 1, 48000), 0.0);
    EXPECT_EQ(bellGainAtNyquist(1000, 12, 0, 48000), 0.0);
    const double boost = bellGainAtNyquist(1000, 12, 2, 48000);
    EXPECT_GT(boost, 0.0);
    EXPECT_LT(boost, 0.1); // far above the centre the prototype is nearly flat
    // A cut mirrors the boost: -12 dB gives the negative of the +12 dB result to within 1e-12.
    EXPECT_NEAR(bellGainAtNyquist(1000, -12, 2, 48000), -boost, 1e-12);
    // A centre near fs/2 keeps most of the gain there.
    EXPECT_GT(bellGainAtNyquist(20000, 12, 0.5, 48000), 9.0);
}

TEST(MusicalDesigns, LogFrequencyInterpolation)
{
    // The result is clamped to the low-end value 3 at or below 20 Hz and to 1 at or above 20000
    // Hz. A degenerate range with both ends at 20 returns the low-end value.
    EXPECT_EQ(interpolateLogFreq(0, 20, 20000, 3, 1), 3.0);
    EXPECT_EQ(interpolateLogFreq(10, 20, 20000, 3, 1), 3.0);
    EXPECT_EQ(interpolateLogFreq(20000, 20, 20000, 3, 1), 1.0);
    EXPECT_EQ(interpolateLogFreq(500, 20, 20, 3, 1), 3.0);
    // At the geometric mean, sqrt(20 × 20000) ≈ 632.5 Hz, the result sits exactly halfway, at 2.0.
    EXPECT_NEAR(interpolateLogFreq(std::sqrt(20.0 * 20000.0), 20, 20000, 3, 1), 2.0, 1e-12);
    // Flat at the ends, steepest in the middle, monotone throughout.
    double previous = 3.0;
    // 59 points spaced evenly in log frequency, from 20 × 1000^(1/60) up to 20 × 1000^(59/60) Hz;
    // each must be no greater than the one before.
    for (int i = 1; i < 60; ++i) {
        const double y = interpolateLogFreq(20.0 * std::pow(1000.0, i / 60.0), 20, 20000, 3, 1);
        EXPECT_LE(y, previous);
        previous = y;
    }
    // Near 25 Hz the value moves less than 0.01 from 3, but between 600 and 650 Hz it drops by
    // more than 0.02. That is an S-curve in log frequency, not a straight line.
    EXPECT_LT(3.0 - interpolateLogFreq(25, 20, 20000, 3, 1), 0.01);
    EXPECT_GT(interpolateLogFreq(600, 20, 20000, 3, 1) - interpolateLogFreq(650, 20, 20000, 3, 1), 0.02);
}

TEST(SectionDispatch, PathsAndResults)
{
    SectionCoef c{};
    SectionCoef expected{};
    // Musical curve types send notch, band-pass, pass and first-order sections to the classic formulas.
    for (int type : {1, 4, 5, 6, 7, 8, 9, 10, 11}) {
        // With a musical curve type, these filter types must come out bit-identical to
        // calcClassicCoef for the same arguments.
        calcSectionCoef(&c, 48000, type, EqSmooth, 1.4f, -6.0f, 500.0f);
        calcClassicCoef(&expected, 48000, type, 1.4f, -6.0f, 500.0f);
        EXPECT_TRUE(sameBits(c, expected)) << type;
    }
    // The aggressive bell returns 0 and matches calcMusicalCoef exactly. The legacy bell also
    // returns 0, while the legacy high-pass and the unknown type 12 return 1; type 12 leaves a
    // flat section.
    EXPECT_EQ(calcSectionCoef(&c, 48000, EqBell, EqAggressive, 2.0f, 6.0f, 1000.0f), 0);
    calcMusicalCoef(&expected, 48000, EqBell, EqAggressive, 2.0f, 6.0f, 1000.0f);
    EXPECT_TRUE(sameBits(c, expected));
    EXPECT_EQ(calcSectionCoef(&c, 48000, EqBell, EqLegacy, 2.0f, 6.0f, 1000.0f), 0);
    EXPECT_EQ(calcSectionCoef(&c, 48000, EqHighPass, EqLegacy, 0.707106f, 1.0f, 80.0f), 1);
    EXPECT_EQ(calcSectionCoef(&c, 48000, 12, EqLegacy, 1.0f, 6.0f, 1000.0f), 1);
    EXPECT_TRUE(isFlat(c));

    // A curve type above 3 writes nothing.
    const SectionCoef marker{9, 9, 9, 9, 9};
    c = marker;
    // Curve type 4 returns -1 and must leave every byte of the marker in place.
    EXPECT_EQ(calcSectionCoef(&c, 48000, EqBell, 4, 1.0f, 6.0f, 1000.0f), -1);
    EXPECT_TRUE(sameBits(c, marker));
}

TEST(SectionDispatch, FlatSections)
{
    SectionCoef c{};
    // With 0 dB gain, each listed filter type under both curves returns 1 and writes a flat
    // section over the nines.
    for (int curve : {EqPrecise, EqLegacy}) {
        for (int type : {0, 2, 3, 8, 9, 10, 11}) {
            c = SectionCoef{9, 9, 9, 9, 9};
            EXPECT_EQ(calcSectionCoef(&c, 48000, type, curve, 1.0f, 0.0f, 1000.0f), 1)
                << curve << " " << type;
            EXPECT_TRUE(isFlat(c)) << curve << " " << type;
        }
    }
    // Below 0.001 dB the musical designs are flat too, through their own check.
    EXPECT_EQ(calcSectionCoef(&c, 48000, EqBell, EqPrecise, 1.0f, 0.0005f, 1000.0f), 0);
    EXPECT_TRUE(isFlat(c));
    // Pass filters with a negative gain are flat.
    for (int type : {4, 5, 6, 7}) {
        // Pass types 4 to 7 with a negative gain also return 1 and come out flat.
        EXPECT_EQ(calcSectionCoef(&c, 48000, type, EqLegacy, 0.707106f, -1.0f, 1000.0f), 1);
        EXPECT_TRUE(isFlat(c)) << type;
    }
}

TEST(SectionDispatch, GraphSideClamps)
{
    SectionCoef a{};
    SectionCoef b{};
    for (int curve : {EqPrecise, EqLegacy}) {
        // A 32 kHz design must equal the 44.1 kHz one bit for bit, under both curves.
        calcSectionCoef(&a, 32000, EqBell, curve, 2.0f, 6.0f, 1000.0f);
        calcSectionCoef(&b, 44100, EqBell, curve, 2.0f, 6.0f, 1000.0f);
        EXPECT_TRUE(sameBits(a, b)) << "32 kHz is designed as 44.1 kHz, curve " << curve;
        // A 10 Hz low shelf must equal the 15 Hz one, so the lower bound is 15 Hz.
        calcSectionCoef(&a, 48000, EqLowShelf, curve, 2.0f, 6.0f, 10.0f);
        calcSectionCoef(&b, 48000, EqLowShelf, curve, 2.0f, 6.0f, 15.0f);
        EXPECT_TRUE(sameBits(a, b)) << "10 Hz is designed as 15 Hz, curve " << curve;
        // Q 0.01 is raised to 0.1. The reference is built with Q 0.1 through the path each curve
        // takes: classic for EqLegacy, musical otherwise.
        calcSectionCoef(&a, 48000, EqBell, curve, 0.01f, 6.0f, 1000.0f);
        if (curve == EqLegacy) {
            calcClassicCoef(&b, 48000, EqBell, 0.1, 6.0, 1000.0);
        } else {
            calcMusicalCoef(&b, 48000, EqBell, curve, 0.1, 6.0, 1000.0);
        }
        EXPECT_TRUE(sameBits(a, b)) << "Q below 0.1 is 0.1, curve " << curve;
    }
    // Shelf Q to shape: 0.1 -> -0.3, 0.5 -> -0.1, 2 -> 0.2, 10 -> 1, and beyond 10 as 10.
    const struct
    {
        float q;
        double shape;
    } shapes[] = {{0.1f, -0.3}, {0.5f, -0.1}, {2.0f, 0.2}, {10.0f, 1.0}, {16.0f, 1.0}, {0.05f, -0.3}};
    // Each shelf Q must give the same section as a direct VariQShelf design with the listed shape.
    // The table covers both clamped ends, 16 to 1.0 and 0.05 to -0.3.
    for (const auto& s : shapes) {
        calcSectionCoef(&a, 48000, EqHighShelf, EqAggressive, s.q, 9.0f, 3000.0f);
        Coef rec{};
        ASSERT_EQ(
            VariQShelf::setCoef(EqAggressive, VariQShelf::HighShelf, 3000.0, 9.0, s.shape, 48000.0, &rec),
            MusicalEq::kOk);
        // A tolerance is used because the section holds floats while the reference record holds
        // doubles.
        EXPECT_NEAR(a.b0, rec.b0, 1e-6) << s.q;
        EXPECT_NEAR(a.minusA1, rec.minusA1, 1e-6) << s.q;
        EXPECT_NEAR(a.b2, rec.b2, 1e-6) << s.q;
    }
}

TEST(SectionMagnitude, KnownPointsAndFloor)
{
    SectionCoef c{};
    // A low shelf passes its full gain at DC, so 3.5 dB comes back at 0 Hz.
    calcSectionCoef(&c, 48000, EqLowShelf, EqLegacy, 1.0f, 3.5f, 1000.0f);
    EXPECT_NEAR(sectionMagnitudeDb(c, 0.0, 48000), 3.5, 1e-4);
    for (int type : {EqLowPass, EqHighPass}) {
        calcSectionCoef(&c, 48000, type, EqPrecise, 0.707106f, 1.0f, 1000.0f);
        // At its corner a Butterworth pair with Q 0.7071 is down 20·log10(1/√2) ≈ -3.0103 dB, for
        // both the low-pass and the high-pass.
        EXPECT_NEAR(sectionMagnitudeDb(c, 1000.0, 48000), -3.0103, 1e-3) << type;
    }
    // Band-pass: 0 dB at its centre.
    calcSectionCoef(&c, 48000, EqNotchBandPass, EqLegacy, 2.0f, 0.0f, 2000.0f);
    EXPECT_NEAR(sectionMagnitudeDb(c, 2000.0, 48000), 0.0, 1e-3);
    // A notch's numerator vanishes at the centre: the floor, never -inf or NaN.
    const SectionCoef zeroAtDc{0.0f, 0.0f, 1.0f, -2.0f, 1.0f}; // (1 - z^-1)^2
    // A numerator that is zero at the probed frequency returns kSectionMagnitudeFloorDb exactly,
    // not -inf or NaN.
    EXPECT_EQ(sectionMagnitudeDb(zeroAtDc, 0.0, 48000), kSectionMagnitudeFloorDb);
    const SectionCoef zero{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // An all-zero section also returns the floor.
    EXPECT_EQ(sectionMagnitudeDb(zero, 1000.0, 48000), kSectionMagnitudeFloorDb);
    calcSectionCoef(&c, 48000, EqNotchBandPass, EqPrecise, 1.0f, -90.0f, 1000.0f);
    const double centre = sectionMagnitudeDb(c, 1000.0, 48000);
    // A -90 dB notch at its centre must stay finite and deeper than -40 dB.
    EXPECT_TRUE(std::isfinite(centre));
    EXPECT_LT(centre, -40.0);
    // A sample rate of 0 yields 0.0 dB rather than a division by zero.
    EXPECT_EQ(sectionMagnitudeDb(c, 1000.0, 0), 0.0);
}

} // namespace
