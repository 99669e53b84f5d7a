// Copy, paste and initialise of a channel's filter and EQ settings.
#pragma once

#include "ParamEdit.h"

class EqEdit : public ParamEdit
{
public:
    explicit EqEdit(VeskMemAPI* api);
};
