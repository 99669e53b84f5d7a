// The speaker management view as the EQ rows and the pop-up window see it: protected outputs set by the
// test, and a log of the highlight requests.
#pragma once

#include <set>
#include <vector>

#include "ISpeakerManagementView.h"

class FakeSpeakerView : public ISpeakerManagementView
{
public:
    bool isProtect(int output, bool direct) const override;
    void pressedEQType(int output) override;
    void updateHighlight(int output) override;

    std::set<int> protectedOutputs;
    std::vector<int> pressed;
    std::vector<int> highlighted;
};
