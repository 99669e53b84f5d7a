// Compressor attack in thousandths of the displayed unit.
#pragma once

#include "ParameterTable.h"
#include "ValueTableData.h"

class PTCompAttack : public ParameterTable
{
public:
    PTCompAttack()
        : ParameterTable(kPTCompAttackEntries, kPTCompAttackCount, 175)
    {
    }
};
