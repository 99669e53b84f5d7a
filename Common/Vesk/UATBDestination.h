// Key switching one talkback destination (ComProcTbDestOnForGui).
#pragma once

#include "UAFunction.h"
#include "smd_item_uid.h"

class UATBDestination : public UAFunction
{
public:
    UATBDestination(VeskMemAPI* api, int index)
        : UAFunction(api, index, SMD_ITEM_UID_ComProcTbDestOnForGui)
    {
    }
};
