/*
 * Plain accessors returning the static memory image, its size as int, and the two static item
 * lists.
 */
#include "smd_mixer.h"

unsigned char* smd_GetMixerAdr()
{
    return smd_mixerImage;
}

int smd_GetMixerSize()
{
    return static_cast<int>(SMD_MIXER_SIZE);
}

const T_FILE_ITEM* smd_model_GetAllData()
{
    return smd_FileItemAll;
}

const T_FILE_ITEM* smd_model_GetCurrentScene()
{
    return smd_FileItemCurrentScene;
}
