#include "SelectDeviceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "EditorWindow.h"

SelectDeviceDialog::SelectDeviceDialog(EditorWindow* window, VeskMemAPI* memAPI,
                                       SCPDeviceManager* deviceManager)
    : QDialog(window)
    , m_pWindow(window)
    , m_pMemAPI(memAPI)
    , m_pDeviceManager(deviceManager)
{
    setObjectName(QStringLiteral("SelectDeviceDialog"));
    setWindowTitle(tr("Select Device"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Connecting to a processor is not available in this version."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool SelectDeviceDialog::setDeviceAddress(const QString&)
{
    return false; // no processor is listed
}

bool SelectDeviceDialog::retryPasscode(const QString&)
{
    return false; // no processor is chosen
}

bool SelectDeviceDialog::setInterfaceAddress(const QString&)
{
    return false; // no interface is listed
}
