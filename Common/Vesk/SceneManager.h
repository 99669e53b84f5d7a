// The scene library: the current scene and up to 20 stored scenes keyed by memory index 0..19; library
// index i maps to the memory index held by parameter 195 (DevScene) at x = i. Every operation holds the
// memory lock for its library and memory work; observers are told after it is released.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ISceneManager.h"

class Scene;
class VeskMemAPI;
class VeskStream;

class SceneManager final : public ISceneManager
{
public:
    // What a setup file holds for the library, read but not yet applied.
    struct Staged
    {
        std::unique_ptr<Scene> current;
        std::map<int, std::unique_ptr<Scene>> scenes;
        Staged();
        ~Staged();
        Staged(Staged&&) noexcept;
    };

    explicit SceneManager(VeskMemAPI* api);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    bool store(int n) override;
    bool recall(int n) override;
    bool copy(int n) override;
    bool paste(int n) override;
    bool remove(int n) override;
    bool clear() override;
    bool rename(int n, const std::string& name) override;
    bool canPaste() override;
    bool lock(int n, bool flag) override;
    bool isLock(int n) override;
    bool empty(int n, int fs) override;
    bool getScene(int n, std::string& name, int& fs, bool& lock) const override;
    ISnapshotManager* getSnapshotIF() const override;
    void setCurrentSceneNumber(int n) override;
    void setCurrentSnapshotNumber(int n) override;
    bool registerObserver(ISceneListObserver* observer) override;
    bool unregisterObserver(ISceneListObserver* observer) override;

    // useDevice false acts offline even while online.
    bool recall(int n, bool useDevice);
    void notify();
    // 195 tells the scene-list observers, 194 the current scene's snapshot-list observers.
    void notifyPrm(int address);
    void clearCopiedScene();
    // Recalls the start-up state of the transient items (talkback, oscillator, cough, PFL, AFL, downmix).
    void clearStatus();
    int convToMemIndex(int n) const;
    // A new document: a current scene without name, lock or snapshots (list observers kept); the copied
    // scene is dropped.
    void resetCurrent();

    // Setup file part: the current scene (index 0) and every library scene.
    bool save(VeskStream& stream);
    // Reads the file's current scene and library; applies them only when the current scene reads and
    // recalls, otherwise leaves the memory and the library as they were.
    bool load(VeskStream& stream);
    // Synchronisation records: n = 0 current scene / current snapshot, 1..20 library entry n-1.
    bool getSceneData(int n, VeskStream& stream);
    bool setSceneData(int n, VeskStream& stream);
    bool getSnapshotData(int n, VeskStream& stream);
    bool setSnapshotData(int n, VeskStream& stream);

    // Two-phase load used by the setup file: read everything, then apply under the caller's lock.
    bool readLibrary(VeskStream& stream, Staged& staged) const;
    bool applyLibrary(Staged& staged);
    void notifyLoaded();

    Scene* getCurrentScene() const { return m_current.get(); }
    const std::map<int, std::unique_ptr<Scene>>& scenes() const { return m_scenes; }

private:
    Scene* getScene(int n) const;
    std::unique_ptr<Scene> newSharingScene() const;
    void notifyCurrentSnapshotObservers();
    void afterChange(int n, bool removed);
    void afterRecall(int n);
    bool writeEmptySceneRecord(VeskStream& stream);

    VeskMemAPI* m_api;
    std::unique_ptr<Scene> m_current;
    std::unique_ptr<Scene> m_copied;
    std::map<int, std::unique_ptr<Scene>> m_scenes;
    std::vector<ISceneListObserver*> m_observers;
    std::vector<unsigned char> m_defaultData;
};
