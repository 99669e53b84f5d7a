// Which network interfaces the device dialog offers, decided over plain records so the rule can be tested
// without the machine's real interfaces.
#pragma once

#include <QList>
#include <QString>

class QNetworkInterface;

struct NetworkInterfaceRecord
{
    struct Ipv4Entry
    {
        QString address; // dotted text
        QString netmask; // dotted text
    };
    QString name; // human-readable name
    QString hardwareAddress; // as QNetworkInterface gives it
    bool valid = false;
    bool loopback = false;
    QList<Ipv4Entry> ipv4; // in the interface's order; other families left out

    static NetworkInterfaceRecord from(const QNetworkInterface& networkInterface);
};

class NetworkInterfaceFilter
{
public:
    static constexpr int kMacSize = 6;

    // Six ":"-separated hexadecimal parts into six bytes (an unreadable part gives 0). false, mac untouched,
    // for any other number of parts: tunnels report four bytes and InfiniBand twenty, and neither is an
    // Ethernet interface discovery can run on.
    static bool parseHardwareAddress(const QString& text, unsigned char* mac);
    // Valid, not loopback, a six-byte hardware address other than the null one, and at least one IPv4 entry.
    static bool isUsable(const NetworkInterfaceRecord& record);
    // Indices of the usable records, in order.
    static QList<int> usable(const QList<NetworkInterfaceRecord>& records);
};
