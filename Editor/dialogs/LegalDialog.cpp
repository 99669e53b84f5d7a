/*
 * Shows the licence text from a compiled-in resource in an application-modal dialog without the
 * help button. Its button box accepts or rejects the dialog.
 */
#include "LegalDialog.h"

#include <QCoreApplication>
#include <QFile>

#include "ui_LegalDialog.h"

// The resource lives in a static library: its initialiser must be referenced to be linked.
static void initLegalDialogResource()
{
    Q_INIT_RESOURCE(LegalDialog);
}

LegalDialog::LegalDialog(QWidget* parent)
    : QDialog(parent)
    , m_pUi(new Ui_LegalDialog)
{
    m_pUi->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    connect(m_pUi->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pUi->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const QByteArray text = licenseText().toUtf8();
    // The whole text is passed as the translation source under the context "LegalDialog"; without
    // a translation it is shown unchanged.
    m_pUi->m_pLicense->setPlainText(QCoreApplication::translate("LegalDialog", text.constData()));
}

LegalDialog::~LegalDialog()
{
    delete m_pUi;
}

QString LegalDialog::licenseText()
{
    initLegalDialogResource();
    QFile file(QStringLiteral(":/Editor/dialogs/License.txt"));
    // A resource that cannot be opened gives an empty text.
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}
