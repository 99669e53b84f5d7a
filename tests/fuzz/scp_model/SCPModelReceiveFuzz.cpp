// Feeds arbitrary bytes to a device model connected to the memory API, one line per line feed, with an idle
// pass after each line, as the device's idle task would. Every line a processor could send must leave the
// model and the memory consistent: meters never hold more values than a line had tokens, every value the
// model reports for a cell reads back, and the memory keeps its size.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ISCPDeviceModelObserver.h"
#include "SCPLineSyntax.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "VeskSerialize.h"
#include "smd_mixer.h"

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Lines go nowhere; the synchronisation requests that notices make are only counted.
class SilentModel : public VeskSCPDeviceModel
{
public:
    std::size_t sent = 0;
    std::size_t requests = 0;

protected:
    void sendLine(const std::string&) override { ++sent; }
    void startSynchronize(SynchronizeDirection, SynchronizeType, int) override { ++requests; }
};

// Reads every reported cell back from the model, as the memory API does, and passes it on.
class ReadBack : public ISCPDeviceModelObserver
{
public:
    explicit ReadBack(VeskMemAPI& api)
        : m_api(api)
    {
    }
    void updateValue(SCPDeviceModel* model, int address, int x, int y) override
    {
        bool okValue = false;
        bool okText = false;
        model->getValue(address, x, y, &okValue);
        model->getString(address, x, y, &okText);
        check(okValue || okText);
        check(x >= 0 && y >= 0);
        m_api.updateValue(model, address, x, y);
    }

private:
    VeskMemAPI& m_api;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static VeskMemAPI api;
    static VeskSerialize serialize(&api);
    static ReadBack readBack(api);
    SilentModel model;
    api.connectDeviceModel(&model);
    model.setObserver(&readBack);
    model.setSerialize(&serialize);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    std::size_t longest = 0; // tokens of the longest line so far
    while (pos <= input.size()) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string::npos) {
            end = input.size();
        }
        const std::string line = input.substr(pos, end - pos);
        model.receive(line);
        longest = std::max(longest, splitSCPLine(line).size());
        check(model.getChannelMeter().size() <= longest);
        check(model.getGainReductionMeter().size() <= longest);
        model.idle();
        pos = end + 1;
    }
    // Edits made after the input still go out one line per cell.
    model.setValue(113, 0, 0, 0);
    const std::size_t before = model.sent;
    model.idle();
    check(model.sent <= before + 1);
    api.disconnectDeviceModel();
    check(smd_GetMixerSize() == 18484);
    return 0;
}
