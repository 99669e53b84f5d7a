/*
 * Opens the current scene's snapshot interface and converts snapshot names between stored UTF-8
 * bytes and QString.
 */
#include "SnapshotLibrary.h"

#include "ISceneManager.h"
#include "VeskMemAPI.h"

namespace SnapshotLibrary {

std::unique_ptr<ISnapshotManager> open(const VeskMemAPI* api)
{
    ISceneManager* scenes = api ? api->getSceneIF() : nullptr;
    // The caller's unique_ptr becomes the owner and deletes the interface; a null api or scene
    // manager gives null.
    return std::unique_ptr<ISnapshotManager>(scenes ? scenes->getSnapshotIF() : nullptr);
}

QString decodeName(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

std::string encodeName(const QString& name)
{
    return name.toUtf8().toStdString();
}

} // namespace SnapshotLibrary
