// The fake memory set up as the routing menus see it: every patch, lock, label and format cell they use is
// defined (patch values 0..255), the sample-rate index is a cell that accepts any test value, and value
// reads are logged so a test can tell which cells were consulted.
#pragma once

#include <QStringList>
#include <vector>

#include "FakeMemAPI.h"

class RoutingTestMemory : public FakeMemAPI
{
public:
    struct Read
    {
        int address, x, y;
    };

    RoutingTestMemory();

    void setFs(int fs);
    void set(int address, int x, int y, int value);
    void setLabel(int address, int n, const std::string& text);

    int getValue(int address, int x, int y, bool* ok) const override;
    bool setValue(int address, int x, int y, int value) override;
    // Reads and writes in order: "r address:x:y" and "w address:x:y=value".
    QStringList events() const { return m_events; }
    std::vector<Read> reads() const;
    void clearReads();
    // Writes as "address:x:y=value" in order.
    QStringList writeLog() const;

private:
    mutable std::vector<Read> m_reads;
    mutable QStringList m_events;
};
