// The parameters the demo form binds to, defined in a fake memory with values worth looking at.
#pragma once

class FakeMemAPI;
class QWidget;

namespace ControlsPageData {

void define(FakeMemAPI& mem);
// Hands the memory to every control under root, as the main window does.
int bindAll(QWidget* root, FakeMemAPI* mem);

} // namespace ControlsPageData
