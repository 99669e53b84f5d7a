// An empty view until its subsystem replaces it.
#pragma once

#include "EditorView.h"

class SpeakerMatrixView : public EditorView
{
    Q_OBJECT

public:
    SpeakerMatrixView(EditorWindow* window, VeskMemAPI* memAPI);

    // Repaints the crosspoint grid, after a row's input type changed its locks.
    void updateMatrixController();
};
