// The editor's image resources (":/Editor/Images/..."), packed into this static library.
#pragma once

namespace EditorImages {

// Registers the resources; a static library's own registration would be dropped by the linker. Safe to
// call more than once.
void initialize();

} // namespace EditorImages
