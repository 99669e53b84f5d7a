/*
 * Logs EQ-type presses and highlight requests in call order; an output is protected only when
 * listed and the query is not direct.
 */
#include "FakeSpeakerView.h"

bool FakeSpeakerView::isProtect(int output, bool direct) const
{
    return !direct && protectedOutputs.count(output) != 0;
}

void FakeSpeakerView::pressedEQType(int output)
{
    pressed.push_back(output);
}

void FakeSpeakerView::updateHighlight(int output)
{
    highlighted.push_back(output);
}
