// Turns a stored value into its display text and a text back into a stored value. One instance is shared by
// all its addresses and carries the cell (x, y) of the call in progress: callers set the cell right before
// calling string or value and serialise their calls (VeskMemAPI does so under the memory lock).
#pragma once

#include <cstddef>
#include <string>

class VeskMemAPI;

class ValueToString
{
public:
    ValueToString() = default;
    virtual ~ValueToString();

    void setCell(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    int x() const { return m_x; }
    int y() const { return m_y; }

    // Base: the decimal digits of the value.
    virtual std::string string(int value, const VeskMemAPI* api) const;
    // Base: the text read as a base-10 integer; 0 with *ok false when none can be read or it overflows.
    virtual int value(const std::string& text, const VeskMemAPI* api, bool* ok) const;

    // v rounded to the nearest integer, halves away from zero, limited to the int range; NaN gives INT_MIN.
    int chkOverflow(double v) const;

protected:
    // Entry v of a name list, the empty text for a v outside it.
    static std::string nameAt(const char* const* names, std::size_t count, int v);
    // "%.<decimals>f" of v / divisor.
    static std::string scaled(double v, double divisor, int decimals);
    // chkOverflow(number * factor) of the number the text starts with; 0 and *ok false without a number.
    int parseScaled(const std::string& text, double factor, bool* ok) const;
    static void setOk(bool* ok, bool value)
    {
        if (ok != nullptr) {
            *ok = value;
        }
    }

private:
    int m_x = 0;
    int m_y = 0;
};
