/*
 * Builds the 20 snapshot rows and a four-bar white selection frame, then runs the snapshot
 * commands on the selected slot. Rows report focus and right-clicks through this view's event
 * filter, which updates m_selectedSnap and then moves the frame, refreshes Store and Recall, or
 * opens the context menu. Each command opens the snapshot library for its own short scope and
 * releases it before any dialog waits for the user. Library change notices and value changes may
 * arrive on another thread and are re-sent as queued signals to the GUI thread.
 */
#include "SubView.h"

#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>

#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "IMemAPI.h"
#include "SnapShotView.h"
#include "SnapshotLibrary.h"
#include "VeskMemAPI.h"
#include "ui_SubView.h"

namespace {

// Row i sits at y = 2 + 23·i with height 22, leaving one free pixel between rows; row 19 starts at
// 439.
constexpr int kRowX = 2;
constexpr int kRowY = 2;
constexpr int kRowPitch = 23;
constexpr int kRowWidth = 321;
constexpr int kRowHeight = 22;
// Number of user assignable keys scanned when a slot is about to be deleted.
constexpr int kUserKeys = 35;
// Function code in the upper 16 bits of a user key's assignment meaning snapshot recall; the lower
// 16 bits hold the library index.
constexpr unsigned kSnapshotRecall = 18;

} // namespace

SubView::SubView(EditorWindow* window, VeskMemAPI* memAPI)
    : EditorView(window, memAPI)
    , m_pUi(new Ui_SubView)
{
    EditorImages::initialize();
    m_pUi->setupUi(this);
    QWidget* list = m_pUi->m_pSnapShotScrollArea;
    for (int i = 0; i < kSnapshots; ++i) {
        // Each row is a child of the scroll area, with this view as its sub view, so a lock change
        // can call back updateLockPart.
        auto* row = new SnapShotView(i, QRect(kRowX, kRowY + kRowPitch * i, kRowWidth, kRowHeight), list,
                                     this, window, memAPI);
        row->installEventFilter(this);
        m_snapShotViews.push_back(row);
    }
    // The frame is sized for row 0: top bar at y 0, bottom at 24, side bars 26 high.
    // moveSelectSnap only shifts these vertically.
    m_pSelectTopBar = createBarWidget(QRect(0, 0, 325, 2));
    m_pSelectBottomBar = createBarWidget(QRect(0, 24, 325, 2));
    m_pSelectLeftBar = createBarWidget(QRect(0, 0, 2, 26));
    m_pSelectRightBar = createBarWidget(QRect(323, 0, 2, 26));

    // Connected before any registration, so that a change reported meanwhile from another thread is kept.
    connect(this, &SubView::_onUpdateList, this, &SubView::onUpdateList, Qt::QueuedConnection);
    connect(this, &SubView::_updateValue, this, &SubView::updateValue, Qt::QueuedConnection);
    // Addresses are resolved inside registerObservers, so it must run before applyAllRules, which
    // reads m_address.
    registerObservers(true);
    applyAllRules();

    // Fills the rows before the library observer is registered.
    setupSnapList();
    connect(m_pUi->m_pStoreButton, &ColorPushButtonController::clicked, this, &SubView::onStore);
    connect(m_pUi->m_pRecallButton, &ColorPushButtonController::clicked, this, &SubView::onRecall);

    // The library copies its observers into every scene it makes, so one registration lasts the whole run.
    if (const auto library = SnapshotLibrary::open(memAPI)) {
        library->registerObserver(this);
    }
}

SubView::~SubView()
{
    // Teardown reverses the constructor: the library observer goes first, then the value
    // observers, and the form is deleted last.
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        library->unregisterObserver(this);
    }
    registerObservers(false);
    delete m_pUi;
}

QWidget* SubView::createBarWidget(const QRect& rect)
{
    auto* bar = new QWidget(m_pUi->m_pSnapShotScrollArea);
    bar->setGeometry(rect);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::white);
    bar->setPalette(palette);
    return bar;
}

SnapShotView* SubView::row(int index) const
{
    // Any index outside 0..19 gives null; callers such as updateLockPart and subRename check for
    // it.
    return index >= 0 && index < kSnapshots ? m_snapShotViews[static_cast<size_t>(index)] : nullptr;
}

QWidget* SubView::selectionBar(int side) const
{
    const QWidget* const bars[] = {m_pSelectTopBar, m_pSelectBottomBar, m_pSelectLeftBar, m_pSelectRightBar};
    // The order matches the header: 0 top, 1 bottom, 2 left, 3 right; other sides give null.
    return side >= 0 && side < 4 ? const_cast<QWidget*>(bars[side]) : nullptr;
}

void SubView::moveSelectSnap()
{
    // An index outside the list hides all four bars. The four are always shown and hidden
    // together, so checking the top bar alone is enough.
    if (m_selectedSnap < 0 || m_selectedSnap >= kSnapshots) {
        m_pSelectTopBar->hide();
        m_pSelectBottomBar->hide();
        m_pSelectLeftBar->hide();
        m_pSelectRightBar->hide();
    } else {
        if (!m_pSelectTopBar->isVisible()) {
            m_pSelectTopBar->show();
            m_pSelectBottomBar->show();
            m_pSelectLeftBar->show();
            m_pSelectRightBar->show();
        }
        // For row 3, top = 2 + 69 = 71 and bottom = 92: the top and side bars move to 69 and the
        // bottom bar to 93, so the frame spans 69..94 around the row.
        const QRect r = row(m_selectedSnap)->geometry();
        m_pSelectTopBar->move(m_pSelectTopBar->x(), r.top() - 2);
        m_pSelectLeftBar->move(m_pSelectLeftBar->x(), r.top() - 2);
        m_pSelectRightBar->move(m_pSelectRightBar->x(), r.top() - 2);
        m_pSelectBottomBar->move(m_pSelectBottomBar->x(), r.bottom() + 1);
    }
    updateStoreRecall();
}

void SubView::setupSnapList()
{
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        for (int i = 0; i < kSnapshots; ++i) {
            std::string name;
            bool lock = false;
            const bool exists = library->getSnapshot(i, name, lock);
            row(i)->setSnapInfo(exists, name, exists && lock);
        }
    }
    updateStoreRecall();
}

void SubView::updateStoreRecall()
{
    const auto library = SnapshotLibrary::open(memAPI());
    if (!library) {
        return;
    }
    std::string name;
    bool lock = false;
    // Store follows the lock flag and Recall follows whether the slot holds a snapshot; without a
    // library both buttons keep their state.
    m_pUi->m_pStoreButton->setEnabled(!library->isLock(m_selectedSnap));
    m_pUi->m_pRecallButton->setEnabled(library->getSnapshot(m_selectedSnap, name, lock));
}

void SubView::updateLockPart()
{
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        if (SnapShotView* selected = row(m_selectedSnap)) {
            // The library's flag wins over the row's cached one; locked rows get the grey-kept
            // disabled name, others the regular enable path.
            const bool locked = library->isLock(m_selectedSnap);
            selected->setLocked(locked);
            if (locked) {
                selected->setEditDisable();
            } else {
                selected->setEnable(true);
            }
        }
    }
    updateStoreRecall();
}

bool SubView::isBusy() const
{
    // Busy means the window is synchronising or its run status is non-zero. Store, Recall, Paste
    // and Delete are then refused with the window's message.
    return window()->isSynchronizing() || window()->runStatus() != 0;
}

bool SubView::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, window()->windowTitle(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // With Cancel as default, pressing Enter declines.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void SubView::onStore()
{
    // The question is asked only when the window's store confirmation is on. Every exit refreshes
    // the buttons.
    if (window()->storeConfirmation() && !confirm(tr("Store to Snapshot %1?").arg(m_selectedSnap + 1))) {
        updateStoreRecall();
        return;
    }
    if (isBusy()) {
        window()->showBusyConfirmMessage();
        updateStoreRecall();
        return;
    }
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        library->store(m_selectedSnap);
    }
    updateStoreRecall();
}

void SubView::onRecall()
{
    if (window()->recallConfirmation()) {
        QString question = tr("Recall Snapshot %1?").arg(m_selectedSnap + 1);
        {
            // Read, then let go of the library (and the memory lock) before the box waits for the user.
            const auto library = SnapshotLibrary::open(memAPI());
            if (!library) {
                return;
            }
            std::string name;
            bool lock = false;
            if (library->getSnapshot(m_selectedSnap, name, lock)) {
                // An existing slot is asked about by its decoded name; an empty one keeps the
                // numbered question.
                question = tr("Recall %1 ?").arg(SnapshotLibrary::decodeName(name));
            }
        }
        if (!confirm(question)) {
            return;
        }
    }
    if (isBusy()) {
        window()->showBusyConfirmMessage();
        return;
    }
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        library->recall(m_selectedSnap);
    }
}

void SubView::showMenu(const QPoint& globalPos)
{
    bool canPaste = false;
    bool locked = false;
    bool empty = true;
    {
        // The flags are read in this scope so the library is released before the menu's event loop
        // runs.
        const auto library = SnapshotLibrary::open(memAPI());
        if (!library) {
            return;
        }
        std::string name;
        bool lock = false;
        canPaste = library->canPaste();
        locked = library->isLock(m_selectedSnap);
        empty = !library->getSnapshot(m_selectedSnap, name, lock);
    }
    // The QPointer becomes null if the menu is deleted while exec runs; deleting its null data()
    // then does nothing.
    QPointer<QMenu> menu = new QMenu(this);
    menu->setFont(window()->menuFont());
    struct Entry
    {
        QString text;
        bool enabled;
        void (SubView::*slot)();
    };
    // Copy needs a stored snapshot; Paste needs clipboard content and an unlocked slot; Delete and
    // Name Edit need both a snapshot and no lock.
    const Entry entries[] = {
        {tr("Copy"), !empty, &SubView::subCopy},
        {tr("Paste"), canPaste && !locked, &SubView::subPaste},
        {tr("Delete"), !empty && !locked, &SubView::subDelete},
        {tr("Name Edit"), !empty && !locked, &SubView::subRename},
    };
    for (const Entry& entry : entries) {
        QAction* action = menu->addAction(entry.text);
        action->setEnabled(entry.enabled);
        connect(action, &QAction::triggered, this, entry.slot);
    }
    menu->exec(globalPos);
    delete menu.data();
}

void SubView::subCopy()
{
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        library->copy(m_selectedSnap);
    }
}

void SubView::subPaste()
{
    // Online a paste goes out as a synchronisation of its record, which cannot start while another runs or
    // the processor is busy: refuse it as Store, Recall and Delete are.
    if (isBusy()) {
        window()->showBusyConfirmMessage();
        return;
    }
    bool pasted = false;
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        pasted = library->paste(m_selectedSnap);
    }
    if (pasted) {
        // The list is refreshed only after a successful paste; the lock flag is read again first,
        // since the pasted record replaces it.
        updateLockPart();
        setupSnapList();
    }
}

void SubView::subDelete()
{
    // The question is asked before the busy check, so a busy device is reported only after the
    // user agrees.
    if (!confirm(getDeleteSnapMessage())) {
        return;
    }
    if (isBusy()) {
        window()->showBusyConfirmMessage();
        return;
    }
    if (const auto library = SnapshotLibrary::open(memAPI())) {
        library->remove(m_selectedSnap);
    }
}

void SubView::subRename()
{
    if (SnapShotView* selected = row(m_selectedSnap)) {
        selected->subRename();
    }
}

QString SubView::getDeleteSnapMessage() const
{
    for (int k = 0; k < kUserKeys; ++k) {
        const unsigned code = static_cast<unsigned>(value(m_address.userAssignFunction, k));
        // For example, code 0x00120003 is function 18 with index 3; with slot 3 selected, the
        // message names that key and Snapshot 4. The first matching key wins.
        if ((code >> 16) == kSnapshotRecall && static_cast<int>(code & 0xFFFFu) == m_selectedSnap) {
            return tr("User Assignable Button %1 uses Snapshot %2.\nDelete it?")
                .arg(k + 1)
                .arg(m_selectedSnap + 1);
        }
    }
    return tr("Delete Snapshot %1?").arg(m_selectedSnap + 1);
}

void SubView::onUpdateList()
{
    if (QThread::currentThread() != thread()) {
        // Off the GUI thread this only queues the signal, whose queued connection calls this slot
        // again on the GUI thread.
        emit _onUpdateList();
        return;
    }
    // Guards against a notice that arrives while setupSnapList is already running on this thread.
    if (m_updatingList) {
        return;
    }
    m_updatingList = 1;
    setupSnapList();
    m_updatingList = 0;
}

bool SubView::eventFilter(QObject* watched, QEvent* event)
{
    // Only rows are watched here; an event for any other object passes straight to the base
    // filter.
    auto* snapshotRow = qobject_cast<SnapShotView*>(watched);
    if (snapshotRow && event->type() == QEvent::FocusIn) {
        m_selectedSnap = snapshotRow->index();
        moveSelectSnap();
    } else if (snapshotRow && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The menu acts on m_selectedSnap, the slot that last took focus.
            showMenu(mouse->screenPos().toPoint());
        }
    }
    // The event is never consumed here, so the rows still get their focus and mouse events.
    return EditorView::eventFilter(watched, event);
}
