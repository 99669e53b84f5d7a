/*
 * Returns each argument unchanged, one function per value kind, so a wrapped constant reaches the
 * caller through a call.
 */
#include "klib_constant.h"

unsigned int K_CONSTANT_UINT(unsigned int value)
{
    return value;
}

int K_CONSTANT_SINT(int value)
{
    return value;
}

float K_CONSTANT_FLOAT(float value)
{
    return value;
}

double K_CONSTANT_DOUBLE(double value)
{
    return value;
}

const void* K_CONSTANT_STRING(const void* value)
{
    return value;
}
