#include "PreventAppNap.h"

// No process-activity interface outside macOS: the token stays null.
PreventAppNap::PreventAppNap() = default;

PreventAppNap::~PreventAppNap() = default;
