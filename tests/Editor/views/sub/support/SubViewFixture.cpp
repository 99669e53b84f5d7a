/*
 * Builds a real editor window over a fresh memory API for each test, switches it to the sub view
 * and tears everything down in reverse order. The accessors reach the view, its generated UI and
 * its rows through the window. Memory cells are addressed by item names with a fixed prefix, and
 * the snapshot library is reached through a newly wrapped interface on each call. The click
 * helpers drive rows through the window system and then flush pending events.
 */
#include "SubViewFixture.h"

#include <QApplication>
#include <QTest>

#include "ISceneManager.h"
#include "SnapShotView.h"
#include "SubView.h"
#include "ui_SubView.h"

void SubViewFixture::SetUp()
{
    GuiTest::SetUp();
    m_memory = std::make_unique<VeskMemAPI>();
    m_window = std::make_unique<EditorWindow>(m_memory.get(), nullptr);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    m_window->selectSubView();
    processEvents();
    m_responder = std::make_unique<ModalResponder>();
}

void SubViewFixture::TearDown()
{
    // Released in reverse order of creation: the window was given a raw pointer to the memory, so
    // the memory must outlive it.
    m_responder.reset();
    m_window.reset();
    m_memory.reset();
    GuiTest::TearDown();
}

SubView* SubViewFixture::view() const
{
    return m_window->subView();
}

Ui_SubView* SubViewFixture::ui() const
{
    return view()->ui();
}

SnapShotView* SubViewFixture::row(int index) const
{
    return view()->row(index);
}

std::unique_ptr<ISnapshotManager> SubViewFixture::library() const
{
    // The returned pointer is owned by the caller's unique_ptr, so the interface is deleted when
    // that pointer goes out of scope; stored and storeSnapshot keep it for one step only.
    return std::unique_ptr<ISnapshotManager>(m_memory->getSceneIF()->getSnapshotIF());
}

int SubViewFixture::address(const char* name) const
{
    // Example: address("MonMtrxCueOutFormat") looks up "SMD_ITEM_UID_MonMtrxCueOutFormat".
    return m_memory->getAddress(std::string("SMD_ITEM_UID_") + name);
}

void SubViewFixture::write(const char* name, int x, int value)
{
    const int a = address(name);
    if (m_memory->isReadOnly(a, x, 0)) {
        m_memory->setValueCore(a, x, 0, value);
    } else {
        m_memory->setValue(a, x, 0, value);
    }
}

int SubViewFixture::read(const char* name, int x) const
{
    return m_memory->getValue(address(name), x, 0, nullptr);
}

bool SubViewFixture::stored(int n, std::string* name, bool* lock) const
{
    std::string text;
    bool locked = false;
    const bool exists = library()->getSnapshot(n, text, locked);
    // The outputs are filled even when the slot does not exist, with whatever getSnapshot left in
    // text and locked.
    if (name) {
        *name = text;
    }
    if (lock) {
        *lock = locked;
    }
    return exists;
}

void SubViewFixture::storeSnapshot(int n, const std::string& name, bool lock)
{
    auto snapshots = library();
    snapshots->store(n);
    snapshots->rename(n, name);
    if (lock) {
        snapshots->lock(n, true);
    }
}

void SubViewFixture::clickRow(int index)
{
    // Through the window system, as a real click: only such a press moves the keyboard focus, and only in
    // the active window (a closed pop-up may have taken the activation).
    QApplication::setActiveWindow(m_window.get());
    QTest::mouseClick(row(index), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    processEvents();
}

void SubViewFixture::rightClickRow(int index)
{
    QApplication::setActiveWindow(m_window.get());
    QTest::mouseClick(row(index), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    processEvents();
}

int SubViewFixture::frameTop() const
{
    return view()->selectionBar(0)->y();
}

QStringList SubViewFixture::boxTexts() const
{
    QStringList texts;
    for (const ModalResponder::Seen& seen : m_responder->seen()) {
        if (seen.className == QLatin1String("QMessageBox")) {
            texts << seen.text;
        }
    }
    return texts;
}
