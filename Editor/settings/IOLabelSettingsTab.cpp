#include "IOLabelSettingsTab.h"

#include <QLineEdit>
#include <QRegExpValidator>

#include "SettingsTabToolkit.h"
#include "TextEditController.h"
#include "ui_IOLabelSettingsTab.h"

namespace {

// The editors draw their text 4 px in from the left and right edges. The -1 at top and bottom takes nothing
// beyond the edges: a widget that respects the safe area (Qt's default) gets no margin below its safe-area
// margin, 0 here, so top and bottom act as 0 and the text fills the editor's height. Designer forms cannot
// carry contents margins, so the tab sets them right after the form is built.
const QMargins kEditorMargins(4, -1, 4, -1);

} // namespace

IOLabelSettingsTab::IOLabelSettingsTab(QWidget* parent, EditorWindow* window, VeskMemAPI* memAPI)
    : QWidget(parent)
    , m_pUi(new Ui_IOLabelSettingsTab)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
{
    Q_UNUSED(m_pWindow);
    Q_UNUSED(m_pMemAPI);
    m_pUi->setupUi(this);
    const QList<TextEditController*> editors = labelEditors();
    for (TextEditController* editor : editors) {
        editor->setContentsMargins(kEditorMargins);
    }
    // One validator shared by every editor, in place before the main window binds them.
    m_pValidator = new QRegExpValidator(SettingsTabToolkit::labelRegExp(), this);
    for (TextEditController* editor : editors) {
        editor->lineEdit()->setValidator(m_pValidator);
    }
}

IOLabelSettingsTab::~IOLabelSettingsTab()
{
    delete m_pUi;
}

QList<TextEditController*> IOLabelSettingsTab::labelEditors() const
{
    // Member order is creation order, so a walk of the children finds them in it.
    QList<TextEditController*> editors;
    for (QObject* child : children()) {
        if (auto* editor = qobject_cast<TextEditController*>(child)) {
            editors.append(editor);
        }
    }
    return editors;
}
