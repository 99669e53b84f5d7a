// Section magnitudes against the scipy reference table (tools/eq_reference.py): classic sections against
// Butterworth and bilinear designs of their analog prototypes, every section type against freqz of its
// single-precision coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "SectionCoef.h"

namespace {

struct Row
{
    std::string source;
    int fs;
    int type;
    int curve;
    float q;
    float gain;
    float freq;
    double evalFreq;
    double expected;
};

std::vector<Row> readTable()
{
    std::ifstream in(VESK_TEST_DATA_DIR "/eqmath/eq_reference.txt");
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Row r;
        fields >> r.source >> r.fs >> r.type >> r.curve >> r.q >> r.gain >> r.freq >> r.evalFreq >>
            r.expected;
        if (fields.fail()) {
            ADD_FAILURE() << "bad row: " << line;
            continue;
        }
        rows.push_back(r);
    }
    return rows;
}

TEST(SectionCoefReference, MatchesScipy)
{
    const std::vector<Row> rows = readTable();
    ASSERT_GT(rows.size(), 1000u);

    std::set<std::string> sources;
    std::set<int> types;
    std::set<int> musicalCurves;
    double worst = 0.0;
    for (const Row& r : rows) {
        SectionCoef c{0, 0, 0, 0, 0};
        calcSectionCoef(&c, r.fs, r.type, r.curve, r.q, r.gain, r.freq);
        const double got = sectionMagnitudeDb(c, r.evalFreq, r.fs);
        // Single-precision coefficients move responses with corners or evaluation points at low frequencies.
        const double tolerance = r.evalFreq < 30.0 || r.freq < 30.0 ? 0.5 : 0.01;
        EXPECT_NEAR(got, r.expected, tolerance)
            << r.source << " type " << r.type << " curve " << r.curve << " q " << r.q << " gain " << r.gain
            << " freq " << r.freq << " at " << r.evalFreq;
        worst = std::max(worst, std::fabs(got - r.expected));
        sources.insert(r.source);
        types.insert(r.type);
        if (r.curve < EqLegacy && (r.type == EqBell || r.type == EqLowShelf || r.type == EqHighShelf)) {
            musicalCurves.insert(r.curve);
        }
    }
    // The table covers every source, every filter type and every musical curve type.
    EXPECT_EQ(sources, (std::set<std::string>{"bilinear", "butter", "freqz"}));
    EXPECT_EQ(types.size(), static_cast<size_t>(EqFilterTypeCount));
    EXPECT_EQ(musicalCurves, (std::set<int>{EqPrecise, EqAggressive, EqSmooth}));
    RecordProperty("worstDeviationDb", std::to_string(worst));
}

} // namespace
