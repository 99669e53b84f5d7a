// The synchronisation's control lines without a connection: the authorisation line for every passcode form,
// and a start that cannot open a server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineCaptureDeviceModel.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"
#include "oswrap.h"

namespace {

struct PasscodeCase
{
    std::string passcode;
    std::string line;
};

TEST(VeskSCPDeviceModelSync, AuthorisationLineCarriesFourCharactersOrFourSpaces)
{
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    VeskMemAPI api;
    VeskSerialize serialize(&api);
    const std::vector<PasscodeCase> cases = {
        {"1234", "event Vesk:Authorize 1 \"1234\""},
        {"123", "event Vesk:Authorize 1 \"    \""},
        {"12345", "event Vesk:Authorize 1 \"    \""},
        {"", "event Vesk:Authorize 1 \"    \""},
        // Four characters that would otherwise close the quote and end the line.
        {"a\"\nb", "event Vesk:Authorize 1 \"a\\\"\\nb\""},
    };
    for (const PasscodeCase& c : cases) {
        LineCaptureDeviceModel model;
        model.runSynchronize = true;
        model.setSerialize(&serialize);
        model.synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, c.passcode);
        EXPECT_TRUE(model.isSynchronizing());
        EXPECT_EQ(std::vector<std::string>{c.line}, model.takeLines()) << c.passcode;
        // A second start while this one runs sends nothing.
        model.synchronizeDeviceToEditor(VeskSCPDeviceModel::NodeEditor, c.passcode, true);
        EXPECT_TRUE(model.takeLines().empty());
    }
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

TEST(VeskSCPDeviceModelSync, WithoutASerializerNothingStarts)
{
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    {
        LineCaptureDeviceModel model;
        model.runSynchronize = true;
        model.synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, "1234");
        EXPECT_FALSE(model.isSynchronizing());
        EXPECT_TRUE(model.takeLines().empty());
    }
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

TEST(VeskSCPDeviceModelSync, AStartWithoutAServerEndsWithTheTransferError)
{
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    {
        VeskMemAPI api;
        VeskSerialize serialize(&api);
        LineCaptureDeviceModel model; // no connection: no address to serve on
        model.runSynchronize = true;
        model.setSerialize(&serialize);
        model.synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, "");
        model.receive("OK event Vesk:Authorize Success");
        EXPECT_EQ((std::vector<std::string>{
                      "event Vesk:Authorize 1 \"    \"", "get Vesk:Current/Dev/CompatibleCode 0 0",
                      "get Vesk:Current/Dev/Dante/DevLockSts 0 0", "event Vesk:StartToSync"}),
                  model.takeLines());
        model.receive("OK event Vesk:StartToSync");
        EXPECT_FALSE(model.isSynchronizing());
        EXPECT_EQ(1, model.getSynchronizeError());
        EXPECT_TRUE(model.takeLines().empty());
    }
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

} // namespace
