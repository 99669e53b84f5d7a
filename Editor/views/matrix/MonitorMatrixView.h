// An empty view until its subsystem replaces it.
#pragma once

#include "EditorView.h"

class MonitorMatrixView : public EditorView
{
    Q_OBJECT

public:
    MonitorMatrixView(EditorWindow* window, VeskMemAPI* memAPI);
};
