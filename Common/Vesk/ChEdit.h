// Copy, paste and initialise of a whole channel strip. Initialise also resets the source selection, fader,
// insert return patch and name, and releases output patches that take the channel's insert send.
// Made while the memory still holds its start-up values: those are what init restores.
#pragma once

#include <string>
#include <vector>

#include "ParamEdit.h"

class ChEdit : public ParamEdit
{
public:
    explicit ChEdit(VeskMemAPI* api);

    // For a channel outside 0..7: false, nothing changed (the paste bracket is still issued).
    bool init(int ch) override;

private:
    void releaseInsertSend(int ch);

    std::vector<std::string> m_names;
};
