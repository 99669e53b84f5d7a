#include "DSMonitorMatrixOutLabel.h"

#include "VeskMemAPI.h"
#include "smd_item_uid.h"

namespace {
constexpr int kOutChInfo = SMD_ITEM_UID_MonMtrxOutChInfo; // owner code of each matrix output
constexpr int kOutputs = 32;
constexpr int kCodeMain = 1;
constexpr int kCodeCue = 2; // cue k: 2 + k
constexpr int kCodeSls = 10; // studio speaker k: 10 + k
constexpr int kBlocks = 8;

std::string sided(const char* block, int number, int first, int count, int x)
{
    std::string text = std::string(block) + " " + std::to_string(number);
    if (count == 1) {
        return text + " (Mono)";
    }
    return text + (x == first ? " L" : " R");
}
} // namespace

// The owner codes are what the engine's allocation wrote for each output, so the label always names the bus
// the output really carries, whichever earlier blocks are empty.
std::string DSMonitorMatrixOutLabel::label(const VeskMemAPI* api, int x, int) const
{
    const std::string fallback = "Matrix Out " + std::to_string(x + 1);
    if (api == nullptr || x < 0 || x >= kOutputs) {
        return fallback;
    }
    bool ok = false;
    const int code = api->getValue(kOutChInfo, x, 0, &ok);
    if (!ok || code <= 0) {
        return fallback;
    }
    if (code == kCodeMain) {
        return "MainMonitorOut " + std::to_string(x + 1);
    }
    int first = x;
    while (first > 0 && api->getValue(kOutChInfo, first - 1, 0, nullptr) == code) {
        --first;
    }
    int count = x - first + 1;
    while (first + count < kOutputs && api->getValue(kOutChInfo, first + count, 0, nullptr) == code) {
        ++count;
    }
    if (code >= kCodeCue && code < kCodeCue + kBlocks) {
        return sided("Cue", code - kCodeCue + 1, first, count, x);
    }
    if (code >= kCodeSls && code < kCodeSls + kBlocks) {
        return sided("SLS", code - kCodeSls + 1, first, count, x);
    }
    return fallback;
}
