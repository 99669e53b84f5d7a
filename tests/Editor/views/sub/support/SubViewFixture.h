// The sub view as the main window builds it, over the real memory API: the window (for its confirmation
// flags, busy state and messages), a modal responder, and the steps a user takes on the snapshot list.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "ISnapshotManager.h"
#include "ModalResponder.h"
#include "VeskMemAPI.h"

class SnapShotView;
class SubView;
class Ui_SubView;

class SubViewFixture : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Public: the scenario tables drive the fixture from free functions.
    SubView* view() const;
    Ui_SubView* ui() const;
    SnapShotView* row(int index) const;
    // A library object for one step of the test; delete it before the view acts again.
    std::unique_ptr<ISnapshotManager> library() const;
    int address(const char* name) const;
    // Writes a cell as the processor or another page would (read-only cells too), telling observers.
    void write(const char* name, int x, int value);
    int read(const char* name, int x) const;

    // The library as it stands: exists, name and lock of slot n.
    bool stored(int n, std::string* name = nullptr, bool* lock = nullptr) const;
    // Offline: stores the current memory into slot n and names it.
    void storeSnapshot(int n, const std::string& name, bool lock = false);

    // What the user does: a left click on a row (focus), a right click (focus and menu).
    void clickRow(int index);
    void rightClickRow(int index);
    // The y of the selection frame's top bar.
    int frameTop() const;
    // The texts of the message boxes seen so far.
    QStringList boxTexts() const;

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<ModalResponder> m_responder;
};
