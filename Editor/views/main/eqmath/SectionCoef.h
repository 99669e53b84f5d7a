// The single-precision section record the EQ graphs draw from, the section dispatcher over the musical and
// classic designs, and the magnitude of a section.
#pragma once

// Feedback coefficients stored negated, as the musical record holds them, in reverse order.
struct SectionCoef
{
    float minusA2;
    float minusA1;
    float b2;
    float b1;
    float b0;
};

// Filter types of a section.
enum EqFilterType {
    EqBell = 0,
    EqNotchBandPass = 1, // notch for a negative gain, band-pass of 0 dB at the centre otherwise
    EqLowShelf = 2,
    EqHighShelf = 3,
    EqLowPass = 4,
    EqHighPass = 5,
    EqLowPass1 = 6,
    EqHighPass1 = 7,
    EqLowShelf1Pole = 8,
    EqHighShelf1Pole = 9,
    EqLowShelf1Zero = 10,
    EqHighShelf1Zero = 11,
    EqFilterTypeCount
};

// Curve types 0..2 are musical ("PRECISE", "AGGRESSIVE", "SMOOTH"); 3 ("LEGACY") is the classic formulas.
enum EqCurveType { EqPrecise = 0, EqAggressive = 1, EqSmooth = 2, EqLegacy = 3, EqCurveTypeCount };

// 0 when coefficients were computed, 1 when the flat section was written, -1 when nothing was written.
int calcSectionCoef(SectionCoef* out, int fs, int filterType, int curveType, float q, float gainDb,
                    float freq);
int calcMusicalCoef(SectionCoef* out, int fs, int filterType, int curveType, double q, double gainDb,
                    double freq);
int calcClassicCoef(SectionCoef* out, int fs, int filterType, double q, double gainDb, double freq);

// Magnitude in dB of a section at freq for the sample rate fs. Never NaN or infinite: values are held
// within -200..+200 dB, a vanishing numerator (a notch at its centre) giving -200.
double sectionMagnitudeDb(const SectionCoef& coef, double freq, int fs);

constexpr double kSectionMagnitudeFloorDb = -200.0;
constexpr double kSectionMagnitudeCeilingDb = 200.0;
