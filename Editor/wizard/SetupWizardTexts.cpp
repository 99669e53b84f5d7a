// The summary texts: every answer as the last page shows it. Ports carry their default names; the direct
// speaker outputs are named from the memory here, since no wizard is handed to the naming.
#include <algorithm>
#include <iterator>

#include "SetupWizard.h"
#include "VeskMemAPI.h"
#include "WizardFormats.h"

namespace {

const char* const kSetLetters = "ABCD";

// Spans whose first ID lies in 97..104 keep the full name of their last port in joinSpan.
bool isInsSend(int id)
{
    return id >= 97 && id <= 104;
}

// Returns the text after the last space. A name without a space comes back whole, because
// lastIndexOf gives -1 and mid(0) keeps everything.
QString tail(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1);
}

QString onOff(int value)
{
    return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
}

} // namespace

QString SetupWizard::portName(int id, bool output) const
{
    return getChannelName(m_fs, id, m_pMemAPI, output, true, nullptr);
}

// Names a span by its first and last ports. It shows a single name for one channel or when first
// ends its block, "A/B" for a pair, and "A - tail" for more. For longer spans the last port is
// capped at the block end, so ports named "X 1" and "X 6" read "X 1 - 6".
QString SetupWizard::joinSpan(int first, int channels, bool output) const
{
    const int end = getEndMenuID(first, m_fs);
    const QString name = portName(first, output);
    if (channels <= 1 || first == end) {
        return name;
    }
    const int last = channels == 2 ? first + 1 : std::min(first + channels - 1, end);
    const QString lastName = portName(last, output);
    return name + (channels == 2 ? QStringLiteral("/") : QStringLiteral(" - ")) +
           (isInsSend(first) ? lastName : tail(lastName));
}

// m_fs indexes the six rate names, and any other value reads as empty.
QString SetupWizard::getFsString() const
{
    static const char* const kRates[] = {"44.1kHz", "48kHz", "88.2kHz", "96kHz", "176.4kHz", "192kHz"};
    return m_fs >= 0 && m_fs < int(std::size(kRates)) ? QString::fromLatin1(kRates[m_fs]) : QString();
}

QString SetupWizard::getFormatString() const
{
    return WizardFormats::speakerName(m_format);
}

// Only speaker formats 1..5 get an order text. Stereo and unknown formats read as empty.
QString SetupWizard::getOrderString() const
{
    if (m_format < 1 || m_format >= WizardFormats::kSpeakerFormats) {
        return QString();
    }
    // An order choice the format does not offer reads as its first order.
    const int order = m_order >= 0 && m_order < WizardFormats::orderCount(m_format) ? m_order : 0;
    return QLatin1Char('(') +
           WizardFormats::channelOrderText(WizardFormats::channelOrderIndex(m_format, order)) +
           QLatin1Char(')');
}

QString SetupWizard::getFilterString() const
{
    return onOff(m_filter);
}

QString SetupWizard::getTrimString() const
{
    return m_trim != 0 ? QStringLiteral("+10dB") : QStringLiteral("0dB");
}

QString SetupWizard::getBassManageString() const
{
    return onOff(m_bassManage);
}

QString SetupWizard::getMonitorSourceString(int row) const
{
    const WizardMonitorSource& s = m_monitorSource[row];
    if (s.id == 0 || s.format == 0) {
        return QStringLiteral("-");
    }
    return joinSpan(s.id, getFormatChNum(s.format), false);
}

QString SetupWizard::getSpeakerSetString(int set) const
{
    if (m_speakerSet[set] == 0) {
        return QStringLiteral("-");
    }
    return joinSpan(m_speakerSet[set], speakerSetWidth(set), true);
}

// A destination is shown even when the row has no format. The span is one port for format 1 and
// two for any other format.
QString SetupWizard::getCueChString(int row, bool dest) const
{
    const int format = m_cueMix[row].format;
    const int id = dest ? m_cueDest[row] : m_cueMix[row].id;
    if (id == 0 || (!dest && format == 0)) {
        return QStringLiteral("-");
    }
    return joinSpan(id, format == 1 ? 1 : 2, dest);
}

QString SetupWizard::getTbChString() const
{
    return m_tbMic == 0 ? QStringLiteral("-") : portName(m_tbMic, false);
}

// Labels direct outputs n = 0, 1, ... Each assigned set from B to D takes the next two labels, and
// the remaining outputs count from 1. For example, with only C assigned, n 0 and 1 read "Speaker
// Set C 1" and "Speaker Set C 2", and n 2 reads "Direct SPK Out 1".
QString SetupWizard::getAltSpkOutLabel(int n)
{
    int taken = 0;
    for (int s = 1; s < kSpeakerSets; ++s) {
        if (m_speakerSet[s] == 0) {
            continue;
        }
        if (n == taken || n == taken + 1) {
            return QStringLiteral("Speaker Set %1 %2").arg(QLatin1Char(kSetLetters[s])).arg(n - taken + 1);
        }
        taken += 2;
    }
    return QStringLiteral("Direct SPK Out ") + QString::number(n - taken + 1);
}
