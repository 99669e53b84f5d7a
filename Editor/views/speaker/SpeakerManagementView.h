// An empty view until its subsystem replaces it.
#pragma once

#include "EditorView.h"

class SpeakerManagementView : public EditorView
{
    Q_OBJECT

public:
    SpeakerManagementView(EditorWindow* window, VeskMemAPI* memAPI);
};
