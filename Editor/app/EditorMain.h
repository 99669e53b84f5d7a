// The body of main: creates the long-lived objects in their order, runs the event loop and takes them down in
// the reverse order, the task layer last but before the application object.
#pragma once

#include <functional>

struct EditorMainHooks
{
    // Called with the name of each step as it is done ("PreventAppNap", "~EditorWindow", "oswrap_exit", ...).
    std::function<void(const char* step)> trace;
    // Called just before the event loop runs (tests end it from here).
    std::function<void()> beforeExec;
};

int editorMain(int argc, char** argv, const EditorMainHooks* hooks = nullptr);
