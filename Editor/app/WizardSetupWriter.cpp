/*
 * Writes the wizard's answers into parameter memory through IMemAPI: apply() sets the global
 * formats, then calls the helpers in a fixed order. routeSources and routeCues share a running
 * matrix-input count, so cue inputs follow source inputs. routeCueOutputs and initUserAssignable
 * read back values apply() has just written, so they must run after those writes. Channel
 * positions come from per-format, per-order tables, and walkRun bounds every run of consecutive
 * ports by the end of its block.
 */
#include "WizardSetupWriter.h"

#include <string>
#include <vector>

#include "AbstractMenuModule.h"
#include "IMemAPI.h"

namespace {

enum Address {
    MonMtrxMainMonSourceSourceLabel = 2,
    MonMtrxMainMonSourceFormat = 3,
    MonMtrxMainMonOutFormat = 5,
    MonMtrxCueSourceFormat = 8,
    MonMtrxCueOutFormat = 10,
    MonMtrxOutLabel = 12,
    MonMtrxMatrxinOn = 18,
    MonProcMainMonOutChOrder = 47,
    ComProcTbDestOnForGui = 69,
    ComProcTbDestBus = 70,
    ComProcTbDestMic = 71,
    ComProcTbDestSend = 72,
    SpProcLfeFilter = 120,
    SpProcLfeTrimOn = 121,
    SpProcLfeTrim = 122,
    SpProcFormat = 123,
    SpProcProcess = 124,
    SpProcMtrxInType = 126,
    SpProcMtrxInFilterMethod = 129,
    SpProcMtrxInFilterType = 130,
    SpProcMtrxInFilterTypeLfe = 131,
    SpProcMtrxInFilterLpfFreq = 133,
    SpProcMtrxInFilterHpfSlope = 134,
    SpProcMtrxInFilterLpfSlope = 135,
    SpProcMtrxInPatch = 136,
    SpProcMtrxOutLabel = 137,
    ComProcTbMicInPatch = 148,
    SpProcSubInInPatch = 150,
    MonMtrxMtrxInInPatch = 155,
    SpProcMtrxInInPatch = 157,
    UserAssignFunction = 171,
    UserAssignLabel = 172,
    UserAssignColor = 173,
    DevFsInfo = 177,
};

// Menu IDs: the first main monitor output of the monitor matrix, the first speaker matrix output and the
// first direct speaker output.
constexpr int kMonitorOut1 = 144;
constexpr int kSpeakerMatrixOut1 = 181;
constexpr int kDirectSpeakerOut1 = 213;

// Base channel 3 is the LFE of every format but Stereo.
constexpr int kLfeChannel = 3;
constexpr int kTypeLfe = 2;
constexpr int kTypeMain = 1;

// Port position of base channel k, by channel order.
const std::vector<std::vector<int>> kPositions51 = {
    {0, 1, 2, 3, 4, 5}, {0, 2, 1, 5, 3, 4}, {0, 1, 4, 5, 2, 3}};
// Rows are channel orders: 5.1 has three, 7.1 and 7.1.2 two; formats without a table here keep
// ports in base order.
const std::vector<std::vector<int>> kPositions71 = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 1, 7, 5, 6, 3, 4}};
const std::vector<std::vector<int>> kPositions712 = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                     {0, 1, 2, 3, 6, 7, 4, 5, 8, 9}};

// Channel labels by speaker format and channel order; the first list of a format is its base order.
const std::vector<std::vector<std::vector<const char*>>> kLabels = {
    {{"L", "R"}},
    {{"L", "R", "C", "LFE", "Ls", "Rs"},
     {"L", "C", "R", "Ls", "Rs", "LFE"},
     {"L", "R", "Ls", "Rs", "C", "LFE"}},
    {{"L", "R", "C", "LFE", "Lrs", "Rrs", "Lss", "Rss"}, {"L", "C", "R", "Lss", "Rss", "Lrs", "Rrs", "LFE"}},
    {{"L", "R", "C", "LFE", "Lrs", "Rrs", "Lss", "Rss", "Lts", "Rts"},
     {"L", "R", "C", "LFE", "Lss", "Rss", "Lrs", "Rrs", "Lts", "Rts"}},
    {{"L", "R", "C", "LFE", "Lss", "Rss", "Lrs", "Rrs", "Lts1", "Lts2", "Rts1", "Rts2"}},
    {{"L", "R", "C", "LFE", "Lss1", "Lss2", "Rss1", "Rss2", "Lrs", "Rrs", "Lts", "Rts"}},
};

// Source formats as the wizard numbers them.
constexpr int kSource51 = 3;
constexpr int kSource71 = 4;

// An out-of-range order or k gives k itself, so an unknown order means identity. Example:
// kPositions51, order 1, k 1 gives 2, so base channel R lands on the third port.
int tablePosition(const std::vector<std::vector<int>>& table, int order, int k)
{
    if (order < 0 || order >= static_cast<int>(table.size()) || k < 0 ||
        k >= static_cast<int>(table[order].size())) {
        return k;
    }
    return table[order][k];
}

// A run of consecutive ports from s: channel 0 whenever s is in its block, then on while channels remain
// and the previous port was not the block's last. A run that reaches the end of its block leaves its last
// channels unrouted.
template <typename F> void walkRun(int s, int count, int end, F channel)
{
    // A count below one, or a start past its block, routes nothing.
    if (count < 1 || s > end) {
        return;
    }
    for (int k = 0;; ++k) {
        channel(k);
        // Example: s 10, count 4, end 11 calls channel(0) and channel(1), then stops at port 11;
        // channels 2 and 3 are not routed.
        if (k + 1 >= count || s + k >= end) {
            return;
        }
    }
}

// True for every in-range format except Stereo; out-of-range values count as no LFE.
bool hasLfe(const WizardAnswers& a)
{
    return a.speakerFormat > WizardAnswers::Stereo && a.speakerFormat < WizardAnswers::SpeakerFormatCount;
}

} // namespace

WizardSetupWriter::WizardSetupWriter(IMemAPI* memAPI)
    : m_pMemAPI(memAPI)
{
}

int WizardSetupWriter::value(int address, int x) const
{
    bool ok = false;
    // A failed read yields 0, which the callers take as not set.
    const int v = m_pMemAPI->getValue(address, x, 0, &ok);
    return ok ? v : 0;
}

int WizardSetupWriter::sourcePosition(const WizardAnswers& a, int sourceFormat, int k)
{
    switch (a.speakerFormat) {
    case WizardAnswers::Surround51:
        // Only sources of 5.1 or larger are remapped, and only their first six channels; a stereo
        // source keeps its ports in order.
        return sourceFormat >= kSource51 && k < 6 ? tablePosition(kPositions51, a.channelOrder, k) : k;
    case WizardAnswers::Surround71:
        // In a 7.1 layout a 5.1 source uses the 5.1 table with the same channel order.
        if (sourceFormat == kSource51) {
            return tablePosition(kPositions51, a.channelOrder, k);
        }
        return sourceFormat >= kSource71 && k < 8 ? tablePosition(kPositions71, a.channelOrder, k) : k;
    case WizardAnswers::Surround712:
        // Every source is remapped here, whatever its format.
        return k < 10 ? tablePosition(kPositions712, a.channelOrder, k) : k;
    default:
        return k;
    }
}

int WizardSetupWriter::speakerPosition(const WizardAnswers& a, int k)
{
    // Unlike sourcePosition, the main monitor always uses its format's table; Stereo, 7.1.4 and
    // 9.1.2 map one to one.
    switch (a.speakerFormat) {
    case WizardAnswers::Surround51:
        return tablePosition(kPositions51, a.channelOrder, k);
    case WizardAnswers::Surround71:
        return tablePosition(kPositions71, a.channelOrder, k);
    case WizardAnswers::Surround712:
        return tablePosition(kPositions712, a.channelOrder, k);
    default:
        return k;
    }
}

void WizardSetupWriter::apply(const WizardAnswers& a)
{
    const int outCh = a.outputChannels;
    m_pMemAPI->setValue(DevFsInfo, 0, 0, a.fsIndex);
    // The main monitor format takes the channel count; routeCueOutputs reads it back to place the
    // first cue output.
    m_pMemAPI->setValue(MonMtrxMainMonOutFormat, 0, 0, outCh);
    m_pMemAPI->setValue(MonProcMainMonOutChOrder, 0, 0, a.surroundChOrder);
    // Stereo has no LFE, so its LFE parameters keep their initialised values.
    if (a.speakerFormat != WizardAnswers::Stereo) {
        m_pMemAPI->setValue(SpProcLfeFilter, 0, 0, a.lfeFilter ? 1 : 0);
        m_pMemAPI->setValue(SpProcLfeTrimOn, 0, 0, a.lfeTrim ? 1 : 0);
        m_pMemAPI->setString(SpProcLfeTrim, 0, 0, a.lfeTrim ? "10.0" : "0.0");
    }
    for (int i = 0; i < static_cast<int>(a.sources.size()); ++i) {
        const WizardAnswers::MonitorSource& s = a.sources[i];
        // A source with channels but no first port gets no format here, though routeSources still
        // counts its channels.
        if (s.channels > 0 && s.firstMenuId != 0) {
            m_pMemAPI->setValue(MonMtrxMainMonSourceFormat, i, 0, s.channels);
        }
    }
    // Set A's speaker processor follows the main monitor format with processing on; sets B to D
    // get 2 with processing off.
    if (a.speakerSets[0] != 0) {
        m_pMemAPI->setValue(SpProcFormat, 0, 0, outCh);
        m_pMemAPI->setValue(SpProcProcess, 0, 0, 1);
    }
    for (int i = 1; i < static_cast<int>(a.speakerSets.size()); ++i) {
        if (a.speakerSets[i] != 0) {
            m_pMemAPI->setValue(SpProcFormat, i, 0, 2);
            m_pMemAPI->setValue(SpProcProcess, i, 0, 0);
        }
    }
    for (int i = 0; i < static_cast<int>(a.cues.size()); ++i) {
        // Only complete cues get formats; routeCueOutputs and initUserAssignable find cues by
        // reading these values back.
        if (a.cues[i].complete()) {
            m_pMemAPI->setValue(MonMtrxCueSourceFormat, i, 0, a.cues[i].format);
            m_pMemAPI->setValue(MonMtrxCueOutFormat, i, 0, a.cues[i].format);
        }
    }
    setSpeakerOutputLabel(a);
    setBassManagement(a);
    // routeSources advances both; routeCues receives their final values by copy.
    int input = 0;
    int sourceChannels = 0;
    routeSources(a, input, sourceChannels);
    routeSpeakerSets(a);
    routeCues(a, input, sourceChannels);
    routeCueOutputs(a);
    m_pMemAPI->setValue(ComProcTbMicInPatch, 0, 0, a.talkbackMenuId);
    initUserAssignable(a);
}

// Sources into the monitor matrix. A source without a first port still takes its inputs in the count of
// source channels, which places the cue mixes' crosspoints.
void WizardSetupWriter::routeSources(const WizardAnswers& a, int& input, int& sourceChannels)
{
    for (int i = 0; i < static_cast<int>(a.sources.size()); ++i) {
        const WizardAnswers::MonitorSource& source = a.sources[i];
        const int c = source.channels;
        if (c <= 0) {
            continue;
        }
        // Counted before the port test, so unassigned sources still reserve crosspoint rows.
        sourceChannels += c;
        const int s = source.firstMenuId;
        if (s == 0) {
            continue;
        }
        const int end = AbstractMenuModule::getEndMenuID(s, a.fsIndex);
        walkRun(s, c, end, [&](int k) {
            // The matrix input follows base order (input + k) while the port is remapped; a
            // remapped port past the block end is skipped.
            const int port = s + sourcePosition(a, source.format, k);
            if (port <= end) {
                m_pMemAPI->setValue(MonMtrxMtrxInInPatch, input + k, 0, port);
            }
        });
        m_pMemAPI->setString(MonMtrxMainMonSourceSourceLabel, i, 0, source.label.toUtf8().toStdString());
        // Advanced only for assigned sources. Example: an unassigned 2-channel source, then an
        // assigned 5.1, leave input 6 and sourceChannels 8.
        input += c;
    }
}

// Set A takes the speaker matrix outputs in order; sets B to D take the direct speaker outputs, each fed
// by main monitor outputs 1 and 2.
void WizardSetupWriter::routeSpeakerSets(const WizardAnswers& a)
{
    int sub = 0;
    for (int i = 0; i < static_cast<int>(a.speakerSets.size()); ++i) {
        const int s = a.speakerSets[i];
        if (s == 0) {
            continue;
        }
        int port = 0;
        // Gives the patch parameter for s and sets port to its index; 0 means s has no output
        // patch, and the set is skipped.
        const int patch = AbstractMenuModule::getOutPatchMessageID(s, port);
        if (patch == 0) {
            continue;
        }
        // Set A carries every main monitor channel, the other sets two each.
        const int count = i == 0 ? a.outputChannels : 2;
        walkRun(s, count, AbstractMenuModule::getEndMenuID(s, a.fsIndex), [&](int k) {
            if (i == 0) {
                m_pMemAPI->setValue(patch, port + k, 0, kSpeakerMatrixOut1 + k);
            } else {
                // sub runs across sets, so direct outputs are handed out in turn: set B takes 213
                // and 214, set C 215 and 216, each pair fed from main monitor outputs 144 and 145.
                m_pMemAPI->setValue(patch, port + k, 0, kDirectSpeakerOut1 + sub);
                m_pMemAPI->setValue(SpProcSubInInPatch, sub, 0, kMonitorOut1 + k);
                ++sub;
            }
        });
    }
}

void WizardSetupWriter::routeCues(const WizardAnswers& a, int input, int sourceChannels)
{
    // Cue crosspoints start past every source channel and past the main monitor outputs. Example:
    // 8 source channels and 6 outputs put a stereo first cue at (8, 6) and (9, 7), the next cue at
    // (10, 8).
    int crossIn = sourceChannels;
    int crossOut = a.outputChannels;
    for (int i = 0; i < static_cast<int>(a.cues.size()); ++i) {
        const WizardAnswers::CueMix& cue = a.cues[i];
        if (!cue.complete()) {
            continue;
        }
        const int f = cue.format;
        const int s = cue.sourceMenuId;
        walkRun(s, f, AbstractMenuModule::getEndMenuID(s, a.fsIndex),
                [&](int k) { m_pMemAPI->setValue(MonMtrxMtrxInInPatch, input + k, 0, s + k); });
        input += f;
        for (int j = 0; j < f; ++j) {
            m_pMemAPI->setValue(MonMtrxMatrxinOn, crossIn + j, crossOut + j, 1);
        }
        // Talkback destination i is set up for cue i, with its send at x and y both i.
        m_pMemAPI->setValue(ComProcTbDestOnForGui, i, 0, 0);
        m_pMemAPI->setValue(ComProcTbDestBus, i, 0, 0);
        m_pMemAPI->setValue(ComProcTbDestMic, i, 0, 1);
        m_pMemAPI->setValue(ComProcTbDestSend, i, i, 1);
        crossIn += f;
        crossOut += f;
    }
}

// Cue outputs take the monitor matrix outputs after the main monitor's, as the memory now holds them.
void WizardSetupWriter::routeCueOutputs(const WizardAnswers& a)
{
    // Read back from memory, so this is kMonitorOut1 plus the channel count apply wrote, e.g. 144
    // + 6 = 150 for 5.1.
    int next = kMonitorOut1 + value(MonMtrxMainMonOutFormat, 0);
    for (int i = 0; i < static_cast<int>(a.cues.size()); ++i) {
        const int f = value(MonMtrxCueOutFormat, i);
        const int o = a.cues[i].outputMenuId;
        // A cue without a format in memory or without an output port uses no monitor outputs.
        if (f == 0 || o == 0) {
            continue;
        }
        int port = 0;
        const int patch = AbstractMenuModule::getOutPatchMessageID(o, port);
        if (patch != 0) {
            walkRun(o, f, AbstractMenuModule::getEndMenuID(o, a.fsIndex),
                    [&](int k) { m_pMemAPI->setValue(patch, port + k, 0, next + k); });
        }
        // Advanced even when the output has no patch, so later cues keep their positions.
        next += f;
    }
}

void WizardSetupWriter::setSpeakerOutputLabel(const WizardAnswers& a)
{
    // An out-of-range format writes no labels.
    if (a.speakerFormat < 0 || a.speakerFormat >= static_cast<int>(kLabels.size())) {
        return;
    }
    const auto& lists = kLabels[a.speakerFormat];
    const auto& base = lists[0];
    // An order beyond a format's lists falls back to base; 7.1.4 and 9.1.2 have only the base
    // list.
    const auto& ordered =
        a.channelOrder >= 0 && a.channelOrder < static_cast<int>(lists.size()) ? lists[a.channelOrder] : base;
    const int n = a.outputChannels;
    // Capped by the list length, so channels past it stay unlabelled. Monitor matrix labels are in
    // base order, set A's in the chosen order.
    for (int k = 0; k < n && k < static_cast<int>(base.size()); ++k) {
        m_pMemAPI->setString(MonMtrxOutLabel, k, 0, base[k]);
        if (a.speakerSets[0] != 0) {
            m_pMemAPI->setString(SpProcMtrxOutLabel, k, 0, std::string("SPK Out A - ") + ordered[k]);
        }
    }
}

void WizardSetupWriter::setLFEProcessSetting(const WizardAnswers& a, int input)
{
    if (!a.lfeFilter) {
        return;
    }
    m_pMemAPI->setValue(SpProcMtrxInFilterMethod, input, 0, 0);
    m_pMemAPI->setValue(SpProcMtrxInFilterTypeLfe, input, 0, 0);
    m_pMemAPI->setValue(SpProcMtrxInFilterLpfFreq, input, 0, 1);
}

void WizardSetupWriter::setBassManagement(const WizardAnswers& a)
{
    if (a.speakerSets[0] == 0) {
        return;
    }
    const int n = a.outputChannels;
    const bool lfe = hasLfe(a);
    // Base channel 3 gets the LFE type in formats that have one; every other channel is main.
    const auto type = [lfe](int k) { return lfe && k == kLfeChannel ? kTypeLfe : kTypeMain; };
    // Bass management applies only to 5.1 and 7.1; other formats, or the option off, get one input
    // per channel.
    const bool bass = a.bassManagement && (a.speakerFormat == WizardAnswers::Surround51 ||
                                           a.speakerFormat == WizardAnswers::Surround71);
    if (!bass) {
        for (int k = 0; k < n; ++k) {
            m_pMemAPI->setValue(SpProcMtrxInInPatch, k, 0, kMonitorOut1 + k);
            if (a.speakerFormat != WizardAnswers::Stereo) {
                m_pMemAPI->setValue(SpProcMtrxInType, k, 0, type(k));
            }
            if (lfe && k == kLfeChannel) {
                setLFEProcessSetting(a, k);
            }
            // Crosspoint from input k to the speaker output of base channel k; Stereo gets no
            // channel types.
            m_pMemAPI->setValue(SpProcMtrxInPatch, k, speakerPosition(a, k), 1);
        }
        return;
    }
    // Every main channel takes two inputs: its own loudspeaker, and a low-passed copy to the LFE.
    const int lfePos = speakerPosition(a, kLfeChannel);
    // x is the next free speaker matrix input. Example for 5.1: channels 0, 1, 2 take inputs 0-1,
    // 2-3, 4-5, the LFE takes 6 alone, and channels 4 and 5 take 7-8 and 9-10, eleven in all.
    int x = 0;
    for (int k = 0; k < n; ++k) {
        m_pMemAPI->setValue(SpProcMtrxInType, x, 0, type(k));
        m_pMemAPI->setValue(SpProcMtrxInInPatch, x, 0, kMonitorOut1 + k);
        // Both formats here have an LFE at base channel 3; it takes one input straight to the LFE
        // output.
        if (k == kLfeChannel) {
            setLFEProcessSetting(a, x);
            m_pMemAPI->setValue(SpProcMtrxInPatch, x, lfePos, 1);
            x += 1;
            continue;
        }
        m_pMemAPI->setValue(SpProcMtrxInFilterMethod, x, 0, 0);
        m_pMemAPI->setValue(SpProcMtrxInFilterType, x, 0, 0);
        m_pMemAPI->setValue(SpProcMtrxInFilterHpfSlope, x, 0, 0);
        // Input x + 1 carries the same monitor output as a main-type copy whose crosspoint goes to
        // the LFE output.
        m_pMemAPI->setValue(SpProcMtrxInInPatch, x + 1, 0, kMonitorOut1 + k);
        m_pMemAPI->setValue(SpProcMtrxInType, x + 1, 0, kTypeMain);
        m_pMemAPI->setValue(SpProcMtrxInFilterMethod, x + 1, 0, 0);
        m_pMemAPI->setValue(SpProcMtrxInFilterType, x + 1, 1, 1);
        m_pMemAPI->setValue(SpProcMtrxInFilterLpfFreq, x + 1, 0, 0);
        m_pMemAPI->setValue(SpProcMtrxInFilterLpfSlope, x + 1, 0, 0);
        m_pMemAPI->setValue(SpProcMtrxInPatch, x, speakerPosition(a, k), 1);
        m_pMemAPI->setValue(SpProcMtrxInPatch, x + 1, lfePos, 1);
        x += 2;
    }
}

void WizardSetupWriter::setKey(int key, int function, const std::string& label, unsigned rgb)
{
    m_pMemAPI->setValue(UserAssignFunction, key, 0, function);
    m_pMemAPI->setString(UserAssignLabel, key, 0, label);
    // The colour is split into bytes at y 0, 1 and 2: 0xFF851B gives 255, 133 and 27.
    m_pMemAPI->setValue(UserAssignColor, key, 0, static_cast<int>((rgb >> 16) & 0xFF));
    m_pMemAPI->setValue(UserAssignColor, key, 1, static_cast<int>((rgb >> 8) & 0xFF));
    m_pMemAPI->setValue(UserAssignColor, key, 2, static_cast<int>(rgb & 0xFF));
}

void WizardSetupWriter::setKey(int key, int function, const char* label, unsigned rgb)
{
    setKey(key, function, std::string(label), rgb);
}

void WizardSetupWriter::initUserAssignable(const WizardAnswers& a)
{
    // Keys 0 and 1 hold the LFE controls, 10 onward the talkback destinations, 20 onward the
    // speaker sets.
    const bool surround = a.speakerFormat != WizardAnswers::Stereo;
    if (surround && a.lfeTrim) {
        setKey(0, 0x110000, "LFE Trim", 0xFF851B);
    }
    if (surround && a.lfeFilter) {
        setKey(1, 0x100000, "LFE Filter", 0xFF851B);
    }
    for (int i = 0; i < static_cast<int>(a.cues.size()); ++i) {
        // Read back from memory, so only cues that apply gave formats get a key.
        if (value(MonMtrxCueSourceFormat, i) != 0 && value(MonMtrxCueOutFormat, i) != 0) {
            setKey(10 + i, 0x70000 + i, "Talkback Dest " + std::to_string(i + 1), 0x01FF70);
        }
    }
    for (int i = 0; i < static_cast<int>(a.speakerSets.size()); ++i) {
        if (a.speakerSets[i] != 0) {
            // 'A' + i names the sets A to D; the label breaks the line before the letter.
            setKey(20 + i, 0x60000 + i, std::string("SPK Set\n") + static_cast<char>('A' + i), 0x0074D9);
        }
    }
}
