/*
 * Copies what the device dialog needs from a QNetworkInterface into a record, keeping only IPv4
 * address entries, and then decides from the record alone whether the interface may be offered.
 */
#include "NetworkInterfaceFilter.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QStringList>

NetworkInterfaceRecord NetworkInterfaceRecord::from(const QNetworkInterface& networkInterface)
{
    NetworkInterfaceRecord record;
    record.name = networkInterface.humanReadableName();
    record.hardwareAddress = networkInterface.hardwareAddress();
    record.valid = networkInterface.isValid();
    record.loopback = (networkInterface.flags() & QNetworkInterface::IsLoopBack) != 0;
    for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
            record.ipv4.append({entry.ip().toString(), entry.netmask().toString()});
        }
    }
    return record;
}

bool NetworkInterfaceFilter::parseHardwareAddress(const QString& text, unsigned char* mac)
{
    // Empty parts are kept, so "00::11:22:33:44" still counts six parts, and its empty part gives
    // 0.
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != kMacSize) {
        return false;
    }
    for (int i = 0; i < kMacSize; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok, 16);
        // Only the low byte of each value is kept; for example, "1FF" gives 0xFF.
        mac[i] = ok ? static_cast<unsigned char>(value & 0xFFu) : 0;
    }
    return true;
}

bool NetworkInterfaceFilter::isUsable(const NetworkInterfaceRecord& record)
{
    unsigned char mac[kMacSize];
    // The null address is compared as text first, and any other address must still parse into six
    // parts. An interface without an IPv4 entry is refused.
    return record.valid && !record.loopback && !record.hardwareAddress.isEmpty() &&
           record.hardwareAddress != QLatin1String("00:00:00:00:00:00") &&
           parseHardwareAddress(record.hardwareAddress, mac) && !record.ipv4.isEmpty();
}

QList<int> NetworkInterfaceFilter::usable(const QList<NetworkInterfaceRecord>& records)
{
    QList<int> indices;
    for (int i = 0; i < records.size(); ++i) {
        if (isUsable(records[i])) {
            indices.append(i);
        }
    }
    return indices;
}
