/*
 * Registers the packed image resources exactly once per process, however often initialize runs.
 */
#include "EditorImages.h"

#include <QtCore/QDir>

static void initializeResources()
{
    Q_INIT_RESOURCE(EditorImages);
}

namespace EditorImages {

void initialize()
{
    static const bool done = (initializeResources(), true);
    (void)done;
}

} // namespace EditorImages
