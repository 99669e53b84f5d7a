// Applying the setup wizard's answers, seen as the sequence of writes it makes: against a recording memory
// that keeps what was written (reads answer 0 for anything else), and once against the real memory.
#include "WizardSetupWriter.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "IMemAPI.h"
#include "VeskMemAPI.h"

namespace {

// Records every write as "address,x,y=value" (text writes with a leading "S"), optionally passing it on
// to a real memory and recording the writes that memory refused.
class RecordingMemory : public IMemAPI
{
public:
    explicit RecordingMemory(IMemAPI* target = nullptr)
        : m_target(target)
    {
    }

    std::vector<std::string> log;
    std::vector<std::string> refused;

    // The writes of one address, in order.
    std::vector<std::string> of(int address, bool text = false) const
    {
        const std::string prefix = (text ? "S" : "") + std::to_string(address) + ",";
        std::vector<std::string> out;
        for (const std::string& w : log) {
            if (w.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(w);
            }
        }
        return out;
    }

    bool setValue(int address, int x, int y, int value) override
    {
        const std::string w = key(address, x, y) + "=" + std::to_string(value);
        log.push_back(w);
        m_values[{address, x, y}] = value;
        return pass(w, m_target ? m_target->setValue(address, x, y, value) : true);
    }
    bool setString(int address, int x, int y, const std::string& text) override
    {
        const std::string w = "S" + key(address, x, y) + "=" + text;
        log.push_back(w);
        return pass(w, m_target ? m_target->setString(address, x, y, text) : true);
    }
    int getValue(int address, int x, int y, bool* ok) const override
    {
        if (m_target) {
            return m_target->getValue(address, x, y, ok);
        }
        if (ok) {
            *ok = true;
        }
        const auto it = m_values.find({address, x, y});
        return it == m_values.end() ? 0 : it->second;
    }

    std::string getAddressName(int) const override { return {}; }
    int getAddress(const std::string&) const override { return -1; }
    bool isString(int, int, int) const override { return false; }
    bool isReadOnly(int, int, int) const override { return false; }
    bool isDirty() const override { return false; }
    void clearDirty() override { }
    bool init() override { return true; }
    int getMinimumValue(int, int, int, bool*) const override { return 0; }
    int getMaximumValue(int, int, int, bool*) const override { return 0; }
    int getDefaultValue(int, int, int, bool*) const override { return 0; }
    std::string getString(int a, int x, int y, bool* ok) const override
    {
        return m_target ? m_target->getString(a, x, y, ok) : std::string();
    }
    std::string getDefaultString(int, int, int, bool*) const override { return {}; }
    bool registerValueObserver(IMemAPIValueObserver*, int, int, int) override { return false; }
    bool unregisterValueObserver(IMemAPIValueObserver*, int, int, int) override { return false; }

private:
    static std::string key(int a, int x, int y)
    {
        return std::to_string(a) + "," + std::to_string(x) + "," + std::to_string(y);
    }
    bool pass(const std::string& w, bool ok)
    {
        if (!ok) {
            refused.push_back(w);
        }
        return ok;
    }

    IMemAPI* m_target;
    std::map<std::tuple<int, int, int>, int> m_values;
};

// Channel counts as the wizard derives them.
const int kOutputChannels[] = {2, 6, 8, 10, 12, 12};
const int kOrderBase[] = {1, 2, 5, 7, 9, 10};
const int kSourceChannels[] = {0, 1, 2, 6, 8, 10, 12, 12};

WizardAnswers answers(int speakerFormat, int order)
{
    WizardAnswers a;
    a.fsIndex = 1;
    a.speakerFormat = speakerFormat;
    a.channelOrder = order;
    a.outputChannels = kOutputChannels[speakerFormat];
    a.surroundChOrder = kOrderBase[speakerFormat] + (speakerFormat == 0 ? 0 : order);
    return a;
}

void addSource(WizardAnswers& a, int i, int format, int menuId, const char* label)
{
    a.sources[i] = {format, kSourceChannels[format], menuId, QString::fromUtf8(label)};
}

// Menu IDs: analog 1..8, AES/EBU 9..24, Dante 25..88 (inputs and outputs alike).
TEST(WizardSetupWriter, StereoSetupWritesExactlyThisSequence)
{
    WizardAnswers a = answers(WizardAnswers::Stereo, 0);
    a.lfeFilter = true; // no LFE on Stereo
    a.bassManagement = true; // nor bass management
    addSource(a, 0, 2, 1, "DAW");
    addSource(a, 1, 1, 0, "Mic"); // unassigned: no patch, but counts for the cue crosspoints
    a.speakerSets = {9, 0, 3, 0};
    a.cues[0] = {2, 25, 5};
    a.cues[1] = {1, 0, 6}; // no source: left out
    a.talkbackMenuId = 7;

    RecordingMemory memory;
    WizardSetupWriter(&memory).apply(a);
    const std::vector<std::string> expected = {
        "177,0,0=1",
        "5,0,0=2",
        "47,0,0=1",
        "3,0,0=2",
        "123,0,0=2",
        "124,0,0=1",
        "123,2,0=2",
        "124,2,0=0",
        "8,0,0=2",
        "10,0,0=2",
        // speaker output labels
        "S12,0,0=L",
        "S137,0,0=SPK Out A - L",
        "S12,1,0=R",
        "S137,1,0=SPK Out A - R",
        // speaker matrix of set A: one input per channel, no channel type
        "157,0,0=144",
        "136,0,0=1",
        "157,1,0=145",
        "136,1,1=1",
        // sources into the monitor matrix
        "155,0,0=1",
        "155,1,0=2",
        "S2,0,0=DAW",
        // set A on AES/EBU out 1..2, set C on analog out 3..4 fed by monitor outputs 1 and 2
        "165,0,0=181",
        "165,1,0=182",
        "162,2,0=213",
        "150,0,0=144",
        "162,3,0=214",
        "150,1,0=145",
        // cue 1: inputs after the sources, crosspoints after the three source channels, talkback
        "155,2,0=25",
        "155,3,0=26",
        "18,3,2=1",
        "18,4,3=1",
        "69,0,0=0",
        "70,0,0=0",
        "71,0,0=1",
        "72,0,0=1",
        // cue outputs after the main monitor outputs
        "162,4,0=146",
        "162,5,0=147",
        "148,0,0=7",
        // keys: talkback destination 1, speaker sets A and C
        "171,10,0=458752",
        "S172,10,0=Talkback Dest 1",
        "173,10,0=1",
        "173,10,1=255",
        "173,10,2=112",
        "171,20,0=393216",
        "S172,20,0=SPK Set\nA",
        "173,20,0=0",
        "173,20,1=116",
        "173,20,2=217",
        "171,22,0=393218",
        "S172,22,0=SPK Set\nC",
        "173,22,0=0",
        "173,22,1=116",
        "173,22,2=217",
    };
    EXPECT_EQ(memory.log, expected);
}

TEST(WizardSetupWriter, SurroundOrderReachesSourcesLabelsAndCrosspoints)
{
    WizardAnswers a = answers(WizardAnswers::Surround51, 1); // L/C/R/Ls/Rs/LFE
    a.lfeFilter = true;
    a.lfeTrim = true;
    addSource(a, 0, 3, 25, "Mix");
    a.speakerSets = {1, 0, 0, 0};
    RecordingMemory memory;
    WizardSetupWriter(&memory).apply(a);

    const std::vector<std::string>& log = memory.log;
    const std::vector<std::string> head(log.begin(), log.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"177,0,0=1", "5,0,0=6", "47,0,0=3", "120,0,0=1", "121,0,0=1",
                                              "S122,0,0=10.0"}));
    EXPECT_EQ(memory.of(155), (std::vector<std::string>{"155,0,0=25", "155,1,0=27", "155,2,0=26",
                                                        "155,3,0=30", "155,4,0=28", "155,5,0=29"}));
    EXPECT_EQ(memory.of(12, true), (std::vector<std::string>{"S12,0,0=L", "S12,1,0=R", "S12,2,0=C",
                                                             "S12,3,0=LFE", "S12,4,0=Ls", "S12,5,0=Rs"}));
    EXPECT_EQ(memory.of(137, true),
              (std::vector<std::string>{"S137,0,0=SPK Out A - L", "S137,1,0=SPK Out A - C",
                                        "S137,2,0=SPK Out A - R", "S137,3,0=SPK Out A - Ls",
                                        "S137,4,0=SPK Out A - Rs", "S137,5,0=SPK Out A - LFE"}));
    EXPECT_EQ(memory.of(126), (std::vector<std::string>{"126,0,0=1", "126,1,0=1", "126,2,0=1", "126,3,0=2",
                                                        "126,4,0=1", "126,5,0=1"}));
    EXPECT_EQ(memory.of(136), (std::vector<std::string>{"136,0,0=1", "136,1,2=1", "136,2,1=1", "136,3,5=1",
                                                        "136,4,3=1", "136,5,4=1"}));
    // The LFE filter only on the LFE input.
    EXPECT_EQ(memory.of(131), (std::vector<std::string>{"131,3,0=0"}));
    EXPECT_EQ(memory.of(133), (std::vector<std::string>{"133,3,0=1"}));
    // Set A on analog out 1..6.
    EXPECT_EQ(memory.of(162), (std::vector<std::string>{"162,0,0=181", "162,1,0=182", "162,2,0=183",
                                                        "162,3,0=184", "162,4,0=185", "162,5,0=186"}));
    EXPECT_EQ(memory.of(171),
              (std::vector<std::string>{"171,0,0=1114112", "171,1,0=1048576", "171,20,0=393216"}));
    EXPECT_EQ(memory.of(172, true),
              (std::vector<std::string>{"S172,0,0=LFE Trim", "S172,1,0=LFE Filter", "S172,20,0=SPK Set\nA"}));
}

TEST(WizardSetupWriter, BassManagementUsesTwoInputsPerMainChannelOnFiveAndSevenOneOnly)
{
    WizardAnswers a = answers(WizardAnswers::Surround71, 0);
    a.bassManagement = true;
    a.speakerSets = {25, 0, 0, 0};
    RecordingMemory memory;
    WizardSetupWriter(&memory).setBassManagement(a);
    EXPECT_EQ(memory.of(136), (std::vector<std::string>{"136,0,0=1", "136,1,3=1", "136,2,1=1", "136,3,3=1",
                                                        "136,4,2=1", "136,5,3=1", "136,6,3=1", "136,7,4=1",
                                                        "136,8,3=1", "136,9,5=1", "136,10,3=1", "136,11,6=1",
                                                        "136,12,3=1", "136,13,7=1", "136,14,3=1"}));
    EXPECT_EQ(memory.of(157).size(), 15u);
    EXPECT_EQ(memory.of(157).back(), "157,14,0=151");
    EXPECT_EQ(memory.of(126)[6], "126,6,0=2"); // the LFE input
    EXPECT_TRUE(memory.of(131).empty()); // LFE filter off
    // The bass part of the first main channel, in order.
    const std::vector<std::string> first(memory.log.begin(), memory.log.begin() + 14);
    EXPECT_EQ(first,
              (std::vector<std::string>{"126,0,0=1", "157,0,0=144", "129,0,0=0", "130,0,0=0", "134,0,0=0",
                                        "157,1,0=144", "126,1,0=1", "129,1,0=0", "130,1,1=1", "133,1,0=0",
                                        "135,1,0=0", "136,0,0=1", "136,1,3=1", "126,2,0=1"}));

    // 7.1.2 and 9.1.2 ignore the answer: one input per channel.
    for (int format : {WizardAnswers::Surround712, WizardAnswers::Surround912}) {
        WizardAnswers b = answers(format, 0);
        b.bassManagement = true;
        b.speakerSets = {25, 0, 0, 0};
        RecordingMemory m;
        WizardSetupWriter(&m).setBassManagement(b);
        EXPECT_EQ(m.of(157).size(), static_cast<size_t>(b.outputChannels)) << format;
        EXPECT_EQ(m.of(136).size(), static_cast<size_t>(b.outputChannels)) << format;
    }
    // Without speaker set A nothing at all, labels of the monitor matrix still.
    WizardAnswers c = answers(WizardAnswers::Surround712, 1);
    RecordingMemory none;
    WizardSetupWriter(&none).setBassManagement(c);
    WizardSetupWriter(&none).setSpeakerOutputLabel(c);
    EXPECT_EQ(none.log.size(), 10u);
    EXPECT_EQ(none.of(12, true)[4], "S12,4,0=Lrs");
}

TEST(WizardSetupWriter, SevenOneTwoOrderOneLabelsSpeakerOutputsInTheChosenOrder)
{
    WizardAnswers a = answers(WizardAnswers::Surround712, 1);
    a.speakerSets = {25, 0, 0, 0};
    RecordingMemory memory;
    WizardSetupWriter(&memory).setSpeakerOutputLabel(a);
    std::vector<std::string> speaker, monitor;
    for (const std::string& w : memory.of(137, true)) {
        speaker.push_back(w.substr(w.find("- ") + 2));
    }
    for (const std::string& w : memory.of(12, true)) {
        monitor.push_back(w.substr(w.find('=') + 1));
    }
    EXPECT_EQ(speaker,
              (std::vector<std::string>{"L", "R", "C", "LFE", "Lss", "Rss", "Lrs", "Rrs", "Lts", "Rts"}));
    EXPECT_EQ(monitor,
              (std::vector<std::string>{"L", "R", "C", "LFE", "Lrs", "Rrs", "Lss", "Rss", "Lts", "Rts"}));
}

TEST(WizardSetupWriter, RunsStopAtTheEndOfTheirBlock)
{
    WizardAnswers a = answers(WizardAnswers::Stereo, 0);
    addSource(a, 0, 3, 5, "Cut"); // 5.1 from analog in 5: only ports 5..8 exist
    addSource(a, 1, 1, 9, "Next");
    a.speakerSets = {7, 0, 0, 0}; // Stereo on analog out 7..8
    a.cues[0] = {2, 8, 8}; // source and output both at the last analog port
    RecordingMemory memory;
    WizardSetupWriter(&memory).apply(a);
    EXPECT_EQ(memory.of(155), (std::vector<std::string>{"155,0,0=5", "155,1,0=6", "155,2,0=7", "155,3,0=8",
                                                        "155,6,0=9", "155,7,0=8"}));
    EXPECT_EQ(memory.of(162), (std::vector<std::string>{"162,6,0=181", "162,7,0=182", "162,7,0=146"}));
    // The cue still takes two matrix inputs and two crosspoints after all seven source channels.
    EXPECT_EQ(memory.of(18), (std::vector<std::string>{"18,7,2=1", "18,8,3=1"}));
}

TEST(WizardSetupWriter, NoStereoLfeAndNoKeysForIncompleteCues)
{
    WizardAnswers a = answers(WizardAnswers::Stereo, 0);
    a.lfeTrim = true;
    a.lfeFilter = true;
    a.cues[0] = {2, 25, 0}; // no output
    a.cues[1] = {0, 25, 5}; // no format
    RecordingMemory memory;
    WizardSetupWriter(&memory).apply(a);
    for (int address : {120, 121, 8, 10, 18, 69, 71, 72, 171}) {
        EXPECT_TRUE(memory.of(address).empty()) << address;
    }
    EXPECT_TRUE(memory.of(122, true).empty());
}

// Against the real memory every write is accepted and reads back.
TEST(WizardSetupWriter, RealMemoryTakesEveryWrite)
{
    VeskMemAPI api;
    ASSERT_TRUE(api.init());
    WizardAnswers a = answers(WizardAnswers::Surround51, 1);
    a.lfeFilter = true;
    a.lfeTrim = true;
    a.bassManagement = true;
    addSource(a, 0, 3, 25, "Mix");
    addSource(a, 1, 2, 9, "Ref");
    a.speakerSets = {1, 7, 0, 0};
    a.cues[0] = {2, 11, 31};
    a.cues[1] = {1, 13, 33};
    a.talkbackMenuId = 8;
    RecordingMemory memory(&api);
    WizardSetupWriter(&memory).apply(a);
    EXPECT_EQ(memory.refused, std::vector<std::string>());

    EXPECT_EQ(api.getValue(5, 0, 0, nullptr), 6);
    EXPECT_EQ(api.getValue(155, 3, 0, nullptr), 30);
    EXPECT_EQ(api.getValue(155, 6, 0, nullptr), 9);
    EXPECT_EQ(api.getValue(148, 0, 0, nullptr), 8);
    EXPECT_EQ(api.getString(2, 1, 0, nullptr), "Ref");
    EXPECT_EQ(api.getString(137, 5, 0, nullptr), "SPK Out A - LFE");
    EXPECT_EQ(api.getString(172, 11, 0, nullptr), "Talkback Dest 2");
    EXPECT_EQ(api.getValue(136, 1, 5, nullptr), 1); // bass part of L to the LFE, output 5 in this order
    EXPECT_EQ(api.getValue(136, 2, 2, nullptr), 1); // R to its loudspeaker
}

} // namespace
