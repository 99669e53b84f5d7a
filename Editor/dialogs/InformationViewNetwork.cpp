// The static IP fields and the nickname of the device information view: filled from the parameters, checked
// and written when the user commits an edit; a refused text is replaced by the stored value without a
// message.
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

#include "InformationView.h"
#include "InformationViewHost.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_InformationView.h"

namespace {

const char* const kIPv4Pattern =
    "^(([1-9]?[0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}([1-9]?[0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])$";
// On commit the nickname must be 1 to 26 letters, digits or hyphens, and it must not end with a
// hyphen.
const char* const kNicknameCommitPattern = "^[-A-Za-z0-9]{0,25}[A-Za-z0-9]$";
// What an emptied field writes: all four bytes 255, "not set".
const char* const kNotSet = "255.255.255.255";

bool isIPv4Address(const QString& text)
{
    // Built once; validate() takes its arguments by non-const reference, hence the copy and the
    // position.
    static const QRegularExpressionValidator validator(QRegularExpression(QString::fromLatin1(kIPv4Pattern)));
    QString copy = text;
    int pos = 0;
    return validator.validate(copy, pos) == QValidator::Acceptable;
}

// The 31 contiguous masks from 255.255.255.254 down to 128.0.0.0.
const QStringList& subnetMasks()
{
    static const QStringList masks = [] {
        QStringList list;
        for (int ones = 31; ones >= 1; --ones) {
            const quint32 mask = ~quint32(0) << (32 - ones);
            list.append(QStringLiteral("%1.%2.%3.%4")
                            .arg(mask >> 24)
                            .arg((mask >> 16) & 0xFF)
                            .arg((mask >> 8) & 0xFF)
                            .arg(mask & 0xFF));
        }
        return list;
    }();
    return masks;
}

} // namespace

void InformationView::fillAddress(TextEditController* field, int address)
{
    // Skipped while the view itself fills or writes a field.
    if (m_updating) {
        return;
    }
    int bytes[4];
    bool notSet = true;
    for (int x = 0; x < 4; ++x) {
        bytes[x] = m_pMemAPI->getValue(address, x, 0, nullptr);
        // All four bytes at 255 show as an empty field, the reverse of what an emptied field
        // writes.
        notSet = notSet && bytes[x] == 255;
    }
    // Held while the text is set, so a valueUpdated raised by setString makes changeAddress return
    // at once.
    m_updating = true;
    field->setString(notSet ? QString()
                            : QString::asprintf("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]));
    m_updating = false;
}

void InformationView::updateStaticIPAddress()
{
    fillAddress(m_pUi->m_pStaticIPAddress, kDevIpAddressNextBoot);
}

void InformationView::updateStaticIPSubnetMask()
{
    fillAddress(m_pUi->m_pStaticIPSubnetMask, kDevSubnetMaskNextBoot);
}

void InformationView::updateStaticIPGateway()
{
    fillAddress(m_pUi->m_pStaticIPGateway, kDevDefaultGatewayNextBoot);
}

void InformationView::writeAddress(TextEditController* field, int address, const QString& text)
{
    // The text must have four dot-separated parts; callers pass only accepted text or kNotSet.
    const QStringList numbers = text.split(QLatin1Char('.'));
    // Held during the writes, so reports on this thread skip fillAddress until all four bytes are
    // set.
    m_updating = true;
    for (int x = 0; x < 4; ++x) {
        m_pMemAPI->setValue(address, x, 0, numbers.at(x).toInt());
    }
    m_updating = false;
    // Re-reads the stored bytes, so the field shows what the parameter actually holds.
    fillAddress(field, address);
}

void InformationView::changeAddress(TextEditController* field, int address, bool mask)
{
    if (m_updating) {
        return;
    }
    const QString text = field->string();
    // An emptied field stores all four bytes as 255.
    if (text.isEmpty()) {
        writeAddress(field, address, QString::fromLatin1(kNotSet));
        return;
    }
    const bool accepted = mask ? subnetMasks().contains(text)
                               : isIPv4Address(text) && text != QLatin1String("255.255.255.255") &&
                                     text != QLatin1String("0.0.0.0");
    if (!accepted) {
        // Refused text is replaced by the stored value, with no message.
        fillAddress(field, address);
        return;
    }
    writeAddress(field, address, text);
}

void InformationView::changeStaticIPAddress()
{
    changeAddress(m_pUi->m_pStaticIPAddress, kDevIpAddressNextBoot, false);
}

void InformationView::changeStaticIPSubnetMask()
{
    changeAddress(m_pUi->m_pStaticIPSubnetMask, kDevSubnetMaskNextBoot, true);
}

void InformationView::changeStaticIPGateway()
{
    changeAddress(m_pUi->m_pStaticIPGateway, kDevDefaultGatewayNextBoot, false);
}

void InformationView::updateNickname()
{
    // Offline the field keeps its last text.
    if (!m_pHost->isOnline()) {
        return;
    }
    m_pUi->m_pInformationNickname->setString(
        QString::fromLocal8Bit(m_pMemAPI->getString(kDevNickName, 0, 0, nullptr).c_str()));
}

void InformationView::changeNickname()
{
    static const QRegularExpression commit(
        QRegularExpression::anchoredPattern(QString::fromLatin1(kNicknameCommitPattern)));
    const QString text = m_pUi->m_pInformationNickname->string();
    const std::string stored = m_pMemAPI->getString(kDevNickName, 0, 0, nullptr);
    // Text that fails the commit rule, such as "stage-" or an empty field, is replaced by the
    // stored nickname.
    if (!commit.match(text).hasMatch()) {
        m_pUi->m_pInformationNickname->setString(QString::fromLocal8Bit(stored.c_str()));
        return;
    }
    const std::string wanted = text.toLocal8Bit().toStdString();
    // An unchanged nickname is not written again.
    if (wanted != stored) {
        m_pMemAPI->setString(kDevNickName, 0, 0, wanted);
    }
}
