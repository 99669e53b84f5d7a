// The item-relation table (trigger item -> rule, rows of one item run in table order) and the
// mask-relation table (relation selectors other than 0xFFFFFF; only its end row in this system).
#pragma once

#include "smd_types.h"

constexpr unsigned SMD_ITEM_RELATION_ROWS = 72;

// SMD_ITEM_RELATION_ROWS rows and the end row (null item).
extern const T_SMD_ITEM_RELATION CsmdRelationTable[SMD_ITEM_RELATION_ROWS + 1];
// The end row (mask 0) only.
extern const T_SMD_MASK_RELATION CsmdMaskRelationTable[1];
