// Settings that no longer exist at a higher sampling rate, reset to their defaults when it is chosen.
#pragma once

#include "smd_types.h"

// Every element of channels [firstChannel, endChannel) and elements [firstElement, endElement) is reset;
// endElement 0 stands for all the item's elements.
struct T_SMD_FS_RESET_ROW
{
    const T_SMD_ITEM* item;
    unsigned short firstChannel;
    unsigned short endChannel;
    unsigned short firstElement;
    unsigned short endElement;
};

// Half the Dante ports (sampling-rate index 2 and 3).
extern const T_SMD_FS_RESET_ROW smd_FsResetDouble[];
extern const unsigned smd_FsResetDoubleRows;
// Half the matrix, strip, speaker matrix and Dante channels again (index 4 and 5).
extern const T_SMD_FS_RESET_ROW smd_FsResetQuad[];
extern const unsigned smd_FsResetQuadRows;

// Routing-ID ranges [first, end) that name ports or buses gone at a sampling-rate index.
struct T_SMD_FS_PATCH_RANGE
{
    unsigned first;
    unsigned end;
};
extern const T_SMD_FS_PATCH_RANGE smd_FsPatchDouble[];
extern const unsigned smd_FsPatchDoubleRows;
extern const T_SMD_FS_PATCH_RANGE smd_FsPatchQuad[];
extern const unsigned smd_FsPatchQuadRows;
