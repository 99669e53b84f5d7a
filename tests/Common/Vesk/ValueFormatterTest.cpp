// Formatters: edge cases, and full-range sweeps of display text and parse-back against expected tables
// produced independently (tests/data/Vesk/gen_expected.py, printf-style formatting).
#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "VTSAssignDim.h"
#include "VTSCompKnee.h"
#include "VTSCompRatio.h"
#include "VTSCompThreshold.h"
#include "VTSEQCurveType.h"
#include "VTSEQType.h"
#include "VTSEqQ.h"
#include "VTSFreq.h"
#include "VTSIpSelectMode.h"
#include "VTSLevel.h"
#include "VTSLockStatus.h"
#include "VTSMuteSwMode.h"
#include "VTSOffOn.h"
#include "VTSPan.h"
#include "VTSPart.h"
#include "VTSPhase.h"
#include "VTSPortLabel.h"
#include "VTSSPL.h"
#include "VTSSPMatrixChType.h"
#include "VTSSPMatrixFilterHPFSlope.h"
#include "VTSSPMatrixFilterLPFSlope.h"
#include "VTSSPMatrixFilterLpfFreq.h"
#include "VTSSPMatrixFilterMethod.h"
#include "VTSSPMatrixFilterType.h"
#include "VTSSPMatrixFilterTypeLfe.h"
#include "VTSSPMatrixInTrim.h"
#include "VTSSpeakerSelect.h"
#include "VeskMemAPI.h"

namespace {

struct ParseCase
{
    std::shared_ptr<ValueToString> f;
    std::string text;
    int value;
    bool ok;
};

struct TextCase
{
    std::shared_ptr<ValueToString> f;
    int value;
    const char* text;
};

// Each row pins a boundary of a display rule. VTSFreq switches to a "k" suffix at 10000: 9999
// shows "999.9" and 10000 shows "1.00k". 99950 stays "9.99k", 99951 rounds up to "10.00k", and
// 100000 drops to one decimal, "10.0k". VTSCompRatio shows "oo:1" from 65535 upward, and VTSLevel
// shows "-oo" at -1351 and below. VTSPart(100) gives two decimals and VTSPart(1000) three;
// VTSPart(0) and out-of-range VTSOffOn values give empty text.
TEST(ValueFormatter, DisplayEdgeCases)
{
    auto freq = std::make_shared<VTSFreq>();
    auto ratio = std::make_shared<VTSCompRatio>();
    auto level = std::make_shared<VTSLevel>();
    auto pan = std::make_shared<VTSPan>();
    const TextCase cases[] = {
        {freq, 200, "20.0"},
        {freq, 9999, "999.9"},
        {freq, 10000, "1.00k"},
        {freq, 99951, "10.00k"},
        {freq, 99950, "9.99k"},
        {freq, 100000, "10.0k"},
        {freq, 200000, "20.0k"},
        {ratio, 100, "1.00:1"},
        {ratio, 999, "9.99:1"},
        {ratio, 1000, "10:1"},
        {ratio, 65535, "oo:1"},
        {ratio, 70000, "oo:1"},
        {level, -1351, "-oo"},
        {level, -2000, "-oo"},
        {level, -1350, "-135.0"},
        {level, 0, "0.0"},
        {level, 120, "12.0"},
        {pan, -63, "L63"},
        {pan, 0, "C"},
        {pan, 5, "R5"},
        {std::make_shared<VTSPart>(100), 5000, "50.00"},
        {std::make_shared<VTSPart>(1000), 3148, "3.148"},
        {std::make_shared<VTSPart>(0), 5, ""},
        {std::make_shared<VTSOffOn>(), 2, ""},
        {std::make_shared<VTSOffOn>(), -1, ""},
        {std::make_shared<ValueToString>(), -42, "-42"},
    };
    for (const TextCase& c : cases) {
        // A null memory pointer is passed because none of these formatters is expected to read
        // other parameters. The value is streamed so that a failure names the input that broke.
        EXPECT_EQ(c.f->string(c.value, nullptr), c.text) << c.value;
    }
}

TEST(ValueFormatter, ParseEdgeCases)
{
    auto freq = std::make_shared<VTSFreq>();
    auto ratio = std::make_shared<VTSCompRatio>();
    auto level = std::make_shared<VTSLevel>();
    auto knee = std::make_shared<VTSCompKnee>();
    auto base = std::make_shared<ValueToString>();
    const ParseCase cases[] = {
        {freq, "1.5k", 15000, true},
        {freq, "1.5K", 15, true},
        {freq, "80", 800, true},
        {freq, "abc", 0, false},
        {freq, " 2.5k", 25000, true},
        {freq, "inf", 0, false},
        {freq, "0x10", 0, true},
        {ratio, "4:1", 400, true},
        {ratio, "OO", 65535, true},
        {ratio, "inf:1", 65535, true},
        {ratio, "2.5", 250, true},
        {ratio, ":1", 0, false},
        {level, "-INF", -1351, true},
        {level, "-oo", -1351, true},
        {level, "-6", -60, true},
        {level, "x", 0, false},
        {std::make_shared<VTSPart>(100), "12.5", 1250, true},
        {knee, "soft3", 3, true},
        {knee, "Soft 3", 0, false},
        {knee, "HARD", 0, true},
        {base, "12abc", 12, true},
        {base, "abc", 0, false},
        {base, "2147483648", 0, false},
        {base, "-2147483648", INT_MIN, true},
        {base, "", 0, false},
        {std::make_shared<VTSEqQ>(), "1e400", INT_MAX, true},
        {std::make_shared<VTSEqQ>(), "-1e400", INT_MIN, true},
        {std::make_shared<VTSEqQ>(), "0.0005", 1, true},
        {std::make_shared<VTSEqQ>(), "-0.0005", -1, true},
    };
    for (const ParseCase& c : cases) {
        // The flag starts opposite to the expected result, so the test proves that value() writes
        // it whether parsing succeeds or fails.
        bool ok = !c.ok;
        EXPECT_EQ(c.f->value(c.text, nullptr, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(c.f->value(c.text, nullptr, nullptr), c.value) << c.text; // a null ok is allowed
    }
}

// Halves round away from zero in both signs, values beyond int range clamp to INT_MAX or INT_MIN,
// and NaN maps to INT_MIN.
TEST(ValueFormatter, ChkOverflowRoundsHalfAwayAndSaturates)
{
    ValueToString f;
    EXPECT_EQ(f.chkOverflow(2.5), 3);
    EXPECT_EQ(f.chkOverflow(-2.5), -3);
    EXPECT_EQ(f.chkOverflow(2.4999), 2);
    EXPECT_EQ(f.chkOverflow(3e9), INT_MAX);
    EXPECT_EQ(f.chkOverflow(-3e9), INT_MIN);
    EXPECT_EQ(f.chkOverflow(std::nan("")), INT_MIN);
}

// The text depends on the cell's y. Value 1 reads "Shelf" for y 0 and 3 and "Notch" for y 1 and 2,
// and value 0 reads "Peak". An out-of-range y (4, -1) or value (2) gives empty text.
TEST(ValueFormatter, EqTypeDependsOnBand)
{
    VTSEQType f;
    const struct
    {
        int y, value;
        const char* text;
    } cases[] = {{0, 1, "Shelf"}, {3, 1, "Shelf"}, {1, 1, "Notch"}, {2, 1, "Notch"},
                 {1, 0, "Peak"},  {4, 1, ""},      {-1, 0, ""},     {0, 2, ""}};
    for (const auto& c : cases) {
        // The formatter keeps the cell between calls, so it is set again before each lookup.
        f.setCell(0, c.y);
        EXPECT_EQ(f.string(c.value, nullptr), c.text) << c.y << " " << c.value;
    }
}

// The memory is needed by the formatters that read other parameters.
class FormatterWithMemory : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so every test starts from a fresh memory.
    VeskMemAPI api;
};

// The L and R prefixes are case-insensitive, "C" is 0, and bare numbers keep their sign. Values
// past ±63 are clamped with ok true, e.g. "L70" gives -63 and "99" gives 63. An unknown prefix
// such as "x5" still returns 5 but reports failure, and a negative number after L fails.
TEST_F(FormatterWithMemory, PanParserLimitsToTheItemRange)
{
    VTSPan pan;
    const ParseCase cases[] = {
        {nullptr, "L70", -63, true}, {nullptr, "r10", 10, true},   {nullptr, "C", 0, true},
        {nullptr, "-20", -20, true}, {nullptr, "99", 63, true},    {nullptr, "x5", 5, false},
        {nullptr, "L-3", 0, false},  {nullptr, "", 0, false},      {nullptr, "L", 0, false},
        {nullptr, "R64", 63, true},  {nullptr, "-100", -63, true},
    };
    for (const ParseCase& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(pan.value(c.text, &api, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// Item 29 holds an offset in tenths. With 120 there, value 300 shows "42.0", which is (300 + 120)
// / 10. Parsing "95" gives 950 - 120 = 830. Values 0 and 1081 show the "--.-" placeholder, and "0"
// and "" both parse to 0.
TEST_F(FormatterWithMemory, SplShowsOffsetPlusLevel)
{
    VTSSPL spl;
    ASSERT_TRUE(api.setValue(29, 0, 0, 120));
    EXPECT_EQ(spl.string(300, &api), "42.0");
    EXPECT_EQ(spl.string(1081, &api), "--.-"); // one step above the bound
    EXPECT_EQ(spl.string(0, &api), "--.-");
    bool ok = false;
    EXPECT_EQ(spl.value("95", &api, &ok), 830);
    EXPECT_TRUE(ok);
    EXPECT_EQ(spl.value("0", &api, &ok), 0);
    EXPECT_EQ(spl.value("", &api, &ok), 0);
    EXPECT_TRUE(ok);
    // With an offset of -1351, value 1500 still shows the placeholder.
    ASSERT_TRUE(api.setValue(29, 0, 0, -1351));
    EXPECT_EQ(spl.string(1500, &api), "--.-");
}

// Values 3 and 144 read user labels stored in memory: item 159 element 2 and item 12 element 0.
// Other values map to fixed names, 0 shows "---", and 1, -5 and 220 give empty text.
TEST_F(FormatterWithMemory, PortLabels)
{
    VTSPortLabel f;
    ASSERT_TRUE(api.setString(159, 2, 0, "Mic 3"));
    ASSERT_TRUE(api.setString(12, 0, 0, "Main L"));
    const TextCase cases[] = {
        {nullptr, 3, "Mic 3"},
        {nullptr, 100, "CH Strip4 Ins Send"},
        {nullptr, 107, "RTB Bus Out"},
        {nullptr, 105, "PFL Bus Out"},
        {nullptr, 106, "AFL Bus Out"},
        {nullptr, 110, "Meter Out3"},
        {nullptr, 215, "Alt Sp Out3"},
        {nullptr, 176, "Downmix Out L"},
        {nullptr, 180, "OSC"},
        {nullptr, 0, "---"},
        {nullptr, 220, ""},
        {nullptr, 144, "Main L"},
        {nullptr, 1, ""},
        {nullptr, -5, ""},
        {nullptr, 143, "Headphone Meter R"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(f.string(c.value, &api), c.text) << c.value;
    }
}

// ---- sweeps ----

using Factory = std::function<std::shared_ptr<ValueToString>(VeskMemAPI&)>;

// Each key must equal a name column in the expected-results file. A factory may write memory
// before building its formatter, so the formatter sees that state during the sweep.
std::map<std::string, Factory> sweepFormatters()
{
    // Adapts a plain maker into a Factory that ignores the memory argument.
    auto plain = [](auto make) { return Factory([make](VeskMemAPI&) { return make(); }); };
    auto spl = [](int level) {
        return Factory([level](VeskMemAPI& api) {
            // The SPL offset is written before construction, so each "VTSSPL@n" table is swept
            // with offset n.
            api.setValue(29, 0, 0, level);
            return std::make_shared<VTSSPL>();
        });
    };
    return {
        {"VTSFreq", plain([] { return std::make_shared<VTSFreq>(); })},
        {"VTSEqQ", plain([] { return std::make_shared<VTSEqQ>(); })},
        {"VTSCompThreshold", plain([] { return std::make_shared<VTSCompThreshold>(); })},
        {"VTSCompRatio", plain([] { return std::make_shared<VTSCompRatio>(); })},
        {"VTSLevel", plain([] { return std::make_shared<VTSLevel>(); })},
        {"VTSAssignDim", plain([] { return std::make_shared<VTSAssignDim>(); })},
        {"VTSPart10", plain([] { return std::make_shared<VTSPart>(10); })},
        {"VTSPart100", plain([] { return std::make_shared<VTSPart>(100); })},
        {"VTSPart1000", plain([] { return std::make_shared<VTSPart>(1000); })},
        {"VTSPan", plain([] { return std::make_shared<VTSPan>(); })},
        {"VTSSPL@120", spl(120)},
        {"VTSSPL@-300", spl(-300)},
        {"VTSSPL@0", spl(0)},
        {"VTSSPL@-1351", spl(-1351)},
        {"VTSSPMatrixInTrim", plain([] { return std::make_shared<VTSSPMatrixInTrim>(); })},
        {"VTSSPMatrixInTrim@lfe-35",
         [](VeskMemAPI& api) {
             // This variant writes channel 0's items 121, 122 and 126 (the last set to TYPE_LFE)
             // before building the trim formatter.
             api.setValue(121, 0, 0, 1);
             api.setValue(122, 0, 0, -35);
             api.setValue(126, 0, 0, VTSSPMatrixInTrim::TYPE_LFE);
             return std::make_shared<VTSSPMatrixInTrim>();
         }},
        {"VTSOffOn", plain([] { return std::make_shared<VTSOffOn>(); })},
        {"VTSPhase", plain([] { return std::make_shared<VTSPhase>(); })},
        {"VTSEQCurveType", plain([] { return std::make_shared<VTSEQCurveType>(); })},
        {"VTSMuteSwMode", plain([] { return std::make_shared<VTSMuteSwMode>(); })},
        {"VTSSpeakerSelect", plain([] { return std::make_shared<VTSSpeakerSelect>(); })},
        {"VTSSPMatrixChType", plain([] { return std::make_shared<VTSSPMatrixChType>(); })},
        {"VTSSPMatrixFilterMethod", plain([] { return std::make_shared<VTSSPMatrixFilterMethod>(); })},
        {"VTSSPMatrixFilterType", plain([] { return std::make_shared<VTSSPMatrixFilterType>(); })},
        {"VTSSPMatrixFilterTypeLfe", plain([] { return std::make_shared<VTSSPMatrixFilterTypeLfe>(); })},
        {"VTSSPMatrixFilterLpfFreq", plain([] { return std::make_shared<VTSSPMatrixFilterLpfFreq>(); })},
        {"VTSSPMatrixFilterHPFSlope", plain([] { return std::make_shared<VTSSPMatrixFilterHPFSlope>(); })},
        {"VTSSPMatrixFilterLPFSlope", plain([] { return std::make_shared<VTSSPMatrixFilterLPFSlope>(); })},
        {"VTSLockStatus", plain([] { return std::make_shared<VTSLockStatus>(); })},
        {"VTSIpSelectMode", plain([] { return std::make_shared<VTSIpSelectMode>(); })},
        {"VTSCompKnee", plain([] { return std::make_shared<VTSCompKnee>(); })},
    };
}

// Each line of the expected file is a name, a tab, a first value, a count and a hex CRC32. For
// every value in [first, first+count) the test records the display text, the value parsed back
// from it and the ok flag as one tab-separated line. It then compares the CRC32 of the whole block
// with the expected one.
TEST_F(FormatterWithMemory, SweepsMatchIndependentTables)
{
    std::ifstream in(std::string(VESK_TEST_DATA_DIR) + "/Vesk/formatters_expected.txt");
    ASSERT_TRUE(in.good());
    const auto formatters = sweepFormatters();
    std::map<std::string, int> seen;
    std::string line;
    std::string current;
    std::shared_ptr<ValueToString> f;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, crcText;
        int first = 0, count = 0;
        std::getline(fields, name, '\t');
        fields >> first >> count >> crcText;
        auto it = formatters.find(name);
        // ASSERT returns from the test, so an unknown name stops the run instead of dereferencing
        // end().
        ASSERT_NE(it, formatters.end()) << name;
        // The factory runs only when the name changes, so consecutive lines with the same name
        // share one formatter and the memory it set up.
        if (name != current) {
            current = name;
            f = it->second(api);
        }
        std::string block;
        for (int v = first; v < first + count; ++v) {
            const std::string text = f->string(v, &api);
            bool ok = false;
            const int parsed = f->value(text, &api, &ok);
            block += name + "\t" + std::to_string(v) + "\t" + text + "\t" + std::to_string(parsed) + "\t" +
                     (ok ? "1" : "0") + "\n";
        }
        // crc32 starts from 0 over the raw bytes, the same seed the expected file must use. On a
        // mismatch, the first 400 characters of the block are printed to show where it differs.
        const unsigned long crc =
            crc32(0, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(block.size()));
        EXPECT_EQ(crc, std::stoul(crcText, nullptr, 16))
            << name << " values " << first << ".." << first + count - 1 << "\n"
            << block.substr(0, 400);
        seen[name] += count;
    }
    // Every factory must be exercised by at least one line. VTSFreq's line counts must add up to
    // exactly 200001 values.
    EXPECT_EQ(seen.size(), formatters.size());
    EXPECT_EQ(seen["VTSFreq"], 200001);
}

} // namespace
