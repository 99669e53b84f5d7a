#include "SetupWizard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Indexed by SpeakerFormat: output channels and the first channel-order value of the format.
constexpr int kOutputChannels[] = {2, 6, 8, 10, 12, 12};
constexpr int kOrderBase[] = {1, 2, 5, 7, 9, 10};
static_assert(sizeof(kOutputChannels) / sizeof(kOutputChannels[0]) == SetupWizard::SpeakerFormatCount, "");
static_assert(sizeof(kOrderBase) / sizeof(kOrderBase[0]) == SetupWizard::SpeakerFormatCount, "");

// Source formats 1..7.
constexpr int kSourceChannels[] = {1, 2, 6, 8, 10, 12, 12};

} // namespace

SetupWizard::SetupWizard(QWidget* parent, VeskMemAPI* memAPI)
    : QDialog(parent)
    , m_pMemAPI(memAPI)
{
    setObjectName(QStringLiteral("SetupWizard"));
    setWindowTitle(tr("Setup Wizard"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The setup wizard is not available in this version."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int SetupWizard::getFormatChNum(int format)
{
    if (format < 1 || format > 7) {
        return 0;
    }
    return kSourceChannels[format - 1];
}

int SetupWizard::getOutputChNum() const
{
    if (m_speakerFormat < 0 || m_speakerFormat >= SpeakerFormatCount) {
        return 0;
    }
    return kOutputChannels[m_speakerFormat];
}

int SetupWizard::getSurroundChOrder() const
{
    if (m_speakerFormat < 0 || m_speakerFormat >= SpeakerFormatCount) {
        return 0;
    }
    // Stereo has one order only.
    return m_speakerFormat == Stereo ? kOrderBase[Stereo] : kOrderBase[m_speakerFormat] + m_channelOrder;
}
