// Copy, paste and initialise of a channel's compressor settings.
#pragma once

#include "ParamEdit.h"

class CompEdit : public ParamEdit
{
public:
    explicit CompEdit(VeskMemAPI* api);
};
