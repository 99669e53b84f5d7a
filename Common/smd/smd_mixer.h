// The memory image and the item lists that the engine's users build records from.
#pragma once

#include "smd_item_table.h"

// First byte of the 18,484-byte memory image.
unsigned char* smd_GetMixerAdr();
// Bytes of the memory image.
int smd_GetMixerSize();

// Every item but 1 (held by its recall target 198) and 189.
const T_FILE_ITEM* smd_model_GetAllData();
// Same rows as smd_model_GetAllData().
const T_FILE_ITEM* smd_model_GetCurrentScene();
