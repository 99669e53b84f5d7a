/*
 * One snapshot row: a number label, an inline name editor and a lock check box side by side in a
 * 321-pixel strip. setSnapInfo and the enable methods only show state; changedSnapName and locked
 * are the two paths that write, and each opens the snapshot library for that one call. m_showing
 * keeps them apart: while the row fills its own name cell, the editor's change signal is ignored.
 * After a lock change the row asks the sub view to re-read the lock and refresh Store and Recall.
 */
#include "SnapShotView.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ColorPushButtonController.h"
#include "SnapshotLibrary.h"
#include "SubView.h"
#include "TextEditController.h"

namespace {

const QColor kNumberText("#eeeeee");
const QColor kNumberBack("#666666");
const QColor kNameText("#434343");
const QColor kNameBack("#cccccc");
// What a name may hold: up to 17 printable ASCII characters or line feeds.
const QRegularExpression kNamePattern(QStringLiteral("^[ !-~\n]{0,17}$"));

// Sets each listed role in every colour group (active, inactive, disabled), so the widget keeps
// its colours whether or not it is enabled or focused.
void paint(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles)
{
    QPalette palette = widget->palette();
    for (const auto& role : roles) {
        palette.setColor(QPalette::All, role.first, role.second);
    }
    widget->setPalette(palette);
}

} // namespace

SnapShotView::SnapShotView(int index, const QRect& rect, QWidget* parent, QWidget* subView,
                           EditorWindow* window, VeskMemAPI* api)
    : QWidget(parent)
    , m_pSubView(subView)
    , m_index(index)
    , m_pWindow(window)
    , m_pMemAPI(api)
    , m_pNumberLabel(new QLabel(this))
    , m_pSnapNameEdit(new TextEditController(this))
    , m_pLockBackground(new QLabel(this))
    , m_pLockBox(new ColorPushButtonController(m_pLockBackground))
{
    // ClickFocus lets a click give the row focus, and the sub view's event filter turns that
    // FocusIn into a selection.
    setGeometry(rect);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);

    m_pNumberLabel->setGeometry(0, 0, 45, 22);
    // Shows the slot 1-based: library index 0 reads "1", index 19 reads "20".
    m_pNumberLabel->setText(QString::number(m_index + 1));
    m_pNumberLabel->setAlignment(Qt::AlignCenter);
    m_pNumberLabel->setAutoFillBackground(true);
    paint(m_pNumberLabel, {{QPalette::WindowText, kNumberText}, {QPalette::Window, kNumberBack}});

    // The three cells tile the row with one-pixel gaps: number 0..44, name 46..265, lock 267..320,
    // filling the 321-pixel width.
    m_pSnapNameEdit->setGeometry(46, 0, 220, 22);
    m_pSnapNameEdit->setAlignment(Qt::AlignCenter);
    m_pSnapNameEdit->setAutoFillBackground(true);
    paint(m_pSnapNameEdit, {{QPalette::WindowText, kNameText}, {QPalette::Window, kNameBack}});
    // The validator is parented to the editor, so the editor deletes it.
    m_pSnapNameEdit->lineEdit()->setValidator(new QRegularExpressionValidator(kNamePattern, m_pSnapNameEdit));

    m_pLockBackground->setGeometry(267, 0, 54, 22);
    m_pLockBackground->setAlignment(Qt::AlignCenter);
    m_pLockBackground->setAutoFillBackground(true);
    paint(m_pLockBackground, {{QPalette::WindowText, kNameText},
                              {QPalette::Window, kNameBack},
                              {QPalette::Button, kNameBack},
                              {QPalette::Highlight, kNameBack}});

    // Roughly centres the 13 by 12 box in the 54 by 22 lock cell: (54-13)/2 is about 20 and
    // (22-12)/2 is 5.
    m_pLockBox->setGeometry(20, 5, 13, 12);
    m_pLockBox->setAutoFillBackground(true);
    m_pLockBox->setPixmaps(QPixmap(QStringLiteral(":/Editor/Images/check_box_s_gray.png")));
    m_pLockBox->setMinimumValue(0);
    m_pLockBox->setMaximumValue(1);
    m_pLockBox->setCheckable(true);

    connect(m_pSnapNameEdit, &TextEditController::valueUpdated, this, &SnapShotView::changedSnapName);
    connect(m_pLockBox, &ColorPushButtonController::clicked, this, &SnapShotView::locked);
}

void SnapShotView::setSnapInfo(bool exists, const std::string& name, bool lock)
{
    // Stored first, because setEnable reads m_locked both to choose between an editable and a
    // locked name cell and to set the box.
    m_locked = lock;
    setEnable(exists);
    m_showing = true;
    // An empty slot shows a blank name even if the library filled in a name.
    m_pSnapNameEdit->setString(exists ? SnapshotLibrary::decodeName(name) : QString());
    m_showing = false;
}

void SnapShotView::setEnable(bool enable)
{
    // Three cases: an absent slot disables the name; an existing locked slot disables it but keeps
    // the normal background; otherwise it is editable. The lock box is shown only for an existing
    // slot.
    if (!enable) {
        m_pSnapNameEdit->setEnabled(false);
    } else if (m_locked) {
        setEditDisable();
    } else {
        m_pSnapNameEdit->setEnabled(true);
    }
    m_pLockBackground->setEnabled(enable);
    m_pLockBox->setVisible(enable);
    m_pLockBox->setValue(m_locked ? 1 : 0);
}

void SnapShotView::setEditDisable()
{
    QPalette palette = m_pSnapNameEdit->palette();
    // Keeps the disabled name cell on the same grey as an enabled one, so a locked name looks
    // unchanged but cannot be edited.
    palette.setColor(QPalette::Disabled, QPalette::Window, kNameBack);
    m_pSnapNameEdit->setPalette(palette);
    m_pSnapNameEdit->setEnabled(false);
}

void SnapShotView::setBlankEnable()
{
    // Unlike setEnable(false), the lock cell stays enabled while its box is hidden, and the lock
    // flag is cleared.
    QPalette palette = m_pSnapNameEdit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Window, kNameBack);
    m_pSnapNameEdit->setPalette(palette);
    m_pSnapNameEdit->setEnabled(false);
    m_showing = true;
    m_pSnapNameEdit->setString(QString());
    m_showing = false;
    m_pLockBackground->setEnabled(true);
    m_pLockBox->setVisible(false);
    m_pLockBox->setValue(0);
    m_locked = false;
}

void SnapShotView::subRename()
{
    m_pSnapNameEdit->editStart();
}

void SnapShotView::changedSnapName()
{
    // A change caused by setSnapInfo or setBlankEnable filling the cell must not be written back
    // as a rename.
    if (m_showing) {
        return;
    }
    const std::unique_ptr<ISnapshotManager> library = SnapshotLibrary::open(m_pMemAPI);
    // Without a library (no current scene), nothing is stored, and the cell keeps showing the
    // typed text.
    if (!library) {
        return;
    }
    library->rename(m_index, SnapshotLibrary::encodeName(m_pSnapNameEdit->string()));
}

void SnapShotView::locked()
{
    // Any non-zero box value counts as locked.
    m_locked = m_pLockBox->value() != 0;
    {
        // The inner scope deletes the library, and with it the memory lock, before the sub view
        // reopens the library in updateLockPart.
        const std::unique_ptr<ISnapshotManager> library = SnapshotLibrary::open(m_pMemAPI);
        if (library) {
            library->lock(m_index, m_locked);
        }
    }
    // m_pSubView is typed only as QWidget; for any other widget the cast gives null and no refresh
    // happens.
    if (auto* view = qobject_cast<SubView*>(m_pSubView)) {
        view->updateLockPart();
    }
}
