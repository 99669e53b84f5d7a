// Moving per-position settings (matrix inputs, matrix outputs, speaker outputs) when the allocation of
// positions to their owners changes.
#pragma once

#include "CsmdRelContext.h"

// Copies every setting of one position to another, or resets a position to defaults.
typedef int (*T_SMD_REL_COPY)(CsmdRelContext& ctx, unsigned from, unsigned to, bool reset);

// Inserts (newCount > oldCount) or removes (newCount < oldCount) positions at a inside positions 0..b.
void RelShiftBlocks(CsmdRelContext& ctx, int a, int b, int oldCount, int newCount, T_SMD_REL_COPY copy);

// Owner i holds the positions whose code (codeItem) is i + 1. For every owner, lowest code first, whose
// number of held positions changes to newHeld[i], shifts the positions behind it so that every owner's
// settings stay with it: a grown owner gets default positions after its last one (or after the last one of
// the nearest owner before it), a shrunk owner loses its last ones. Owners holding nothing lose nothing.
int RelShiftOwners(CsmdRelContext& ctx, const T_SMD_ITEM& codeItem, unsigned positions,
                   const unsigned* newHeld, unsigned owners, int limit, T_SMD_REL_COPY copy);
