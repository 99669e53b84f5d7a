// The scene list of the MISC tab: the rows, the selection, the row menu and the library operations.
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include "EditorWindow.h"
#include "ISceneManager.h"
#include "MISCSettingsTab.h"
#include "TextEditController.h"
#include "ui_MISCSettingsTab.h"

namespace {

// Background colour for the name of the most recent scene, used only when that slot holds a scene.
// Every other row gets kSceneColour.
const char* const kRecentSceneColour = "#019875";
const char* const kSceneColour = "#666666";
// Display texts indexed by the sample-rate index that getScene reports. An index outside 0 to 5
// shows a blank label.
const char* const kFsTexts[] = {"44.1", "48", "88.2", "96", "176.4", "192"};

} // namespace

// For rows 1 to kSceneCount, this collects the row widget, its name editor and its rate label, so
// list index i stands for scene i. Every named row must exist, since its children are looked up on
// it. The event filter routes focus and mouse presses on each row into eventFilter.
void MISCSettingsTab::settingSceneManegement()
{
    for (int n = 1; n <= kSceneCount; ++n) {
        QWidget* row = findChild<QWidget*>(QStringLiteral("m_pSceneWidget_%1").arg(n));
        m_sceneWidgets.append(row);
        m_sceneNameEdits.append(
            row->findChild<TextEditController*>(QStringLiteral("m_pSceneNameEdit_%1").arg(n)));
        m_fsLabels.append(row->findChild<QLabel*>(QStringLiteral("m_pFsLabel_%1").arg(n)));
        row->installEventFilter(this);
    }
}

void MISCSettingsTab::setupSceneList()
{
    // Guards against re-entry: a rebuild that triggers another rebuild returns here. Both flags
    // are restored when the inner block ends, before sceneListRebuilt is emitted, so a handler of
    // that signal can rebuild again.
    if (m_rebuilding) {
        return;
    }
    {
        QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        // Showing a name never renames: only a name the user commits reaches the library.
        QScopedValueRollback<bool> namesHeld(m_listUpdating, true);
        const ISceneManager* library = scenes();
        // -1 when there is no window, so no row is treated as recent.
        const int recent = m_pWindow ? m_pWindow->recentSceneNumber() : -1;
        for (int i = 0; i < kSceneCount; ++i) {
            std::string name;
            int fs = -1;
            bool lock = false;
            // A slot with no scene, or no library at all, counts as empty. An empty row gets a
            // blank, disabled name field and a blank rate label.
            const bool exists = library && library->getScene(i, name, fs, lock);
            TextEditController* edit = m_sceneNameEdits.at(i);
            edit->setString(exists ? decodeSceneName(name) : QString());
            edit->setEnabled(exists);
            // For example, fs 3 shows "96", while fs 6 or -1 shows nothing.
            const bool knownFs = exists && fs >= 0 && fs < int(sizeof kFsTexts / sizeof *kFsTexts);
            m_fsLabels.at(i)->setText(knownFs ? QString::fromLatin1(kFsTexts[fs]) : QString());
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Window, QColor(QLatin1String(exists && i == recent ? kRecentSceneColour
                                                                                          : kSceneColour)));
            edit->setPalette(palette);
        }
    }
    emit sceneListRebuilt();
}

// Maps a watched object to its scene index by pointer identity, giving -1 for anything that is not
// a scene row. Both focus and mouse handling use it.
int MISCSettingsTab::focusInSceneManegement(QObject* watched) const
{
    for (int i = 0; i < m_sceneWidgets.size(); ++i) {
        if (m_sceneWidgets.at(i) == watched) {
            return i;
        }
    }
    return -1;
}

void MISCSettingsTab::moveSelectScene()
{
    // The four selection bars follow the selected row's y while keeping their own x: a row at y
    // 100 puts the top, left and right bars at 98 and the bottom bar at 122. m_selectedScene must
    // be a valid row index.
    const int y = m_sceneWidgets.at(m_selectedScene)->y();
    auto place = [](QWidget* bar, int top) { bar->move(bar->x(), top); };
    place(m_pUi->m_pWhiteTopBar, y - 2);
    place(m_pUi->m_pWhiteBottomBar, y + 22);
    place(m_pUi->m_pWhiteLeftBar, y - 2);
    place(m_pUi->m_pWhiteRightBar, y - 2);
    emit selectionPlaced();
}

bool MISCSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const int index = focusInSceneManegement(watched);
        if (index >= 0) {
            // m_selectedScene changes only here, on focus-in. The right-click menu below acts on
            // this last focused scene, not on the row under the mouse.
            m_selectedScene = index;
            moveSelectScene();
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && focusInSceneManegement(watched) >= 0) {
            showSceneMenu(mouse);
        }
    }
    // The filter never consumes an event; every event continues to the watched row.
    return QWidget::eventFilter(watched, event);
}

void MISCSettingsTab::showSceneMenu(QMouseEvent* event)
{
    ISceneManager* library = scenes();
    if (!library) {
        return;
    }
    std::string name;
    int fs = 0;
    bool lock = false;
    const bool canPaste = library->canPaste();
    const bool exists = library->getScene(m_selectedScene, name, fs, lock);
    // Lock is queried only for an existing scene; an empty slot counts as unlocked.
    const bool locked = exists && library->isLock(m_selectedScene);

    QMenu* menu = new QMenu(this);
    if (m_pWindow) {
        menu->setFont(m_pWindow->menuFont());
    }
    struct Entry
    {
        const char* text;
        bool enabled;
        void (MISCSettingsTab::*slot)();
    };
    // Each entry pairs its text with its enable rule and slot. Name Edit also needs an unlocked
    // scene, and Paste depends only on the library's clipboard.
    const Entry entries[] = {{"Copy", exists, &MISCSettingsTab::scnCopy},
                             {"Paste", canPaste, &MISCSettingsTab::scnPaste},
                             {"Delete", exists, &MISCSettingsTab::scnDelete},
                             {"Name Edit", exists && !locked, &MISCSettingsTab::scnRename}};
    for (const Entry& entry : entries) {
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setEnabled(entry.enabled);
        connect(action, &QAction::triggered, this, entry.slot);
    }
    // exec blocks until the menu closes, so a triggered slot has already run before the menu is
    // deleted on the next line.
    menu->exec(event->screenPos().toPoint());
    delete menu;
}

bool MISCSettingsTab::confirmSceneAction(const char* action)
{
    // The question is the action text, the 1-based scene number and "?": selected index 4 with
    // "Delete Scene " reads "Delete Scene 5?". Cancel is the default button, so Enter declines.
    QMessageBox box(QMessageBox::Question, QString(),
                    QString::fromLatin1(action) + QString::number(m_selectedScene + 1) + QLatin1Char('?'),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void MISCSettingsTab::onStore()
{
    // The question is skipped only when a window exists and its store confirmation is off.
    // Otherwise a declined question stops the store.
    if ((!m_pWindow || m_pWindow->storeConfirmation()) && !confirmSceneAction("Store to Scene ")) {
        return;
    }
    if (isBusy()) {
        m_pWindow->showBusyConfirmMessage();
        return;
    }
    if (ISceneManager* library = scenes()) {
        library->store(m_selectedScene);
    }
}

void MISCSettingsTab::scnCopy()
{
    if (ISceneManager* library = scenes()) {
        // Copy changes no rows, so the list is not rebuilt. Whether Paste is enabled later comes
        // from the library's canPaste.
        library->copy(m_selectedScene);
    }
}

void MISCSettingsTab::scnPaste()
{
    ISceneManager* library = scenes();
    // The list and the window's scene menu are refreshed only when the paste reports success.
    if (library && library->paste(m_selectedScene)) {
        setupSceneList();
        if (m_pWindow) {
            m_pWindow->updateSelectedSceneMenu(-1);
        }
    }
}

void MISCSettingsTab::scnDelete()
{
    // As with Store, the user is asked before the busy check. A busy editor only shows its
    // message.
    if (!confirmSceneAction("Delete Scene ")) {
        return;
    }
    if (isBusy()) {
        m_pWindow->showBusyConfirmMessage();
        return;
    }
    ISceneManager* library = scenes();
    if (library && library->remove(m_selectedScene)) {
        setupSceneList();
        if (m_pWindow) {
            m_pWindow->updateSelectedSceneMenu(-1);
        }
    }
}

void MISCSettingsTab::scnRename()
{
    // Starts editing the selected row's name field. The menu offers this only for an existing,
    // unlocked scene.
    m_sceneNameEdits.at(m_selectedScene)->editStart();
}

void MISCSettingsTab::changedSceneName(int index)
{
    // m_listUpdating is set while setupSceneList fills the names, so those programmatic changes
    // never reach rename. An index outside the scene rows is ignored.
    if (m_listUpdating || index < 0 || index >= kSceneCount) {
        return;
    }
    if (ISceneManager* library = scenes()) {
        // The edited text is passed through encodeSceneName before the library gets it, just as
        // setupSceneList passes stored names through decodeSceneName for display.
        library->rename(index, encodeSceneName(m_sceneNameEdits.at(index)->string()));
    }
    if (m_pWindow) {
        m_pWindow->updateSelectedSceneMenu(-1);
    }
}
