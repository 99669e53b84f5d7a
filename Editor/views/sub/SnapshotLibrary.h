// Short-lived access to the current scene's snapshot library and the one codec of snapshot names.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "ISnapshotManager.h"

class VeskMemAPI;

namespace SnapshotLibrary {

// A new library object for one operation, or null without a scene library or current scene. It holds the
// memory's recursive lock until it is deleted, so callers keep it for the length of one operation only.
std::unique_ptr<ISnapshotManager> open(const VeskMemAPI* api);

// Names are stored as bytes; these two are the only conversions, so stored bytes come back unchanged
// as long as nobody edits them.
QString decodeName(const std::string& bytes);
std::string encodeName(const QString& name);

} // namespace SnapshotLibrary
