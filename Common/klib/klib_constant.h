// Wrappers that return their argument unchanged. Wrapping a compile-time
// constant keeps a condition that would otherwise compare two constants free
// of "condition is always true" diagnostics.
#pragma once

unsigned int K_CONSTANT_UINT(unsigned int value);
int K_CONSTANT_SINT(int value);
float K_CONSTANT_FLOAT(float value);
double K_CONSTANT_DOUBLE(double value);
const void* K_CONSTANT_STRING(const void* value);
