// An empty view until its subsystem replaces it.
#pragma once

#include "EditorView.h"

class PatchView : public EditorView
{
    Q_OBJECT

public:
    PatchView(EditorWindow* window, VeskMemAPI* memAPI);
};
