// Prints the single-precision section of each case read from stdin, for the scipy reference script.
// Input lines: fs filterType curveType q gainDb freq. Output lines: result b0 b1 b2 a1 a2 (a0 = 1).
#include <cstdio>

#include "SectionCoef.h"

int main()
{
    int fs = 0;
    int type = 0;
    int curve = 0;
    float q = 0.0f;
    float gain = 0.0f;
    float freq = 0.0f;
    while (std::scanf("%d %d %d %f %f %f", &fs, &type, &curve, &q, &gain, &freq) == 6) {
        SectionCoef c{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        const int result = calcSectionCoef(&c, fs, type, curve, q, gain, freq);
        std::printf("%d %.9g %.9g %.9g %.9g %.9g\n", result, c.b0, c.b1, c.b2, -c.minusA1, -c.minusA2);
    }
    return 0;
}
