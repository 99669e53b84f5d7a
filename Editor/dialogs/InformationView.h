// The eighth view; empty until the device information view replaces it.
#pragma once

#include "EditorView.h"

class InformationView : public EditorView
{
    Q_OBJECT

public:
    InformationView(EditorWindow* window, VeskMemAPI* memAPI);
};
