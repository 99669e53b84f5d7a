// A parameter memory for GUI tests: cells are defined by the test, writes are recorded, and changes are
// reported to the registered observers on the calling thread with the memory lock held, as the real
// memory does. Thread-safe; the lock is recursive so an observer may read back while being told.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "IMemAPI.h"
#include "IMemAPIValueObserver.h"

class FakeMemAPI : public IMemAPI
{
public:
    struct Cell
    {
        int value = 0;
        int minimum = 0;
        int maximum = 100;
        int defaultValue = 0;
        bool isString = false;
        bool readOnly = false;
        std::string text; // text cells
        std::string defaultText; // getDefaultString of any cell
        size_t maxLength = 16; // text cells: longer writes are refused
    };
    struct Write
    {
        int address, x, y, value;
    };
    struct StringWrite
    {
        int address, x, y;
        std::string text;
    };
    struct Registration
    {
        IMemAPIValueObserver* observer;
        int address, x, y;
    };

    // Names address with name ("SMD_ITEM_UID_Foo"); getAddress/getAddressName answer from these.
    void defineAddress(int address, const std::string& name);
    // Defines (or returns) the cell; a cell that was never defined reads as "no value". For the thread that
    // drives the GUI only: the reference is used without the lock.
    Cell& cell(int address, int x = 0, int y = 0);
    // Every write fails (returns false) while set.
    void setRefuseWrites(bool refuse);
    // Formats non-text values for getString (default: decimal) and parses setString texts (default:
    // a whole decimal number; false when the text does not convert).
    void setFormatter(std::function<std::string(int)> format);
    void setParser(std::function<bool(const std::string&, int&)> parse);

    // Changes a value as a processor notification would: stored and reported on the calling thread.
    void changeValue(int address, int x, int y, int value);
    // The same for the text of a text cell. From another thread use these, never cell(): its reference
    // outlives the lock.
    void changeString(int address, int x, int y, const std::string& text);
    // Reports a change of (address, x, y) without changing anything.
    void notify(int address, int x, int y);
    // A processor change that races a reader: the next getValue of (address, x, y) is followed at once by
    // changeValue(address, x, y, value) on another thread, and still answers what it read before. The
    // reader must not hold the memory's lock (not inside a notification on its own thread).
    void changeAfterNextRead(int address, int x, int y, int value);

    std::vector<Write> writes() const;
    std::vector<StringWrite> stringWrites() const;
    std::vector<Registration> registrations() const;
    int registrationCount(const IMemAPIValueObserver* observer) const;
    void clearLog();

    std::string getAddressName(int address) const override;
    int getAddress(const std::string& name) const override;
    bool isString(int address, int x, int y) const override;
    bool isReadOnly(int address, int x, int y) const override;
    bool isDirty() const override;
    void clearDirty() override;
    bool init() override;
    bool setValue(int address, int x, int y, int value) override;
    int getValue(int address, int x, int y, bool* ok) const override;
    int getMinimumValue(int address, int x, int y, bool* ok) const override;
    int getMaximumValue(int address, int x, int y, bool* ok) const override;
    int getDefaultValue(int address, int x, int y, bool* ok) const override;
    bool setString(int address, int x, int y, const std::string& text) override;
    std::string getString(int address, int x, int y, bool* ok) const override;
    std::string getDefaultString(int address, int x, int y, bool* ok) const override;
    bool registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override;
    bool unregisterValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) override;

private:
    using Key = std::tuple<int, int, int>;
    const Cell* find(int address, int x, int y) const;
    void tellLocked(int address, int x, int y);
    template <typename F> int readInt(int address, int x, int y, bool* ok, F field) const;

    mutable std::recursive_mutex m_lock;
    std::map<int, std::string> m_names;
    std::map<Key, Cell> m_cells;
    std::vector<Registration> m_observers;
    std::vector<Write> m_writes;
    std::vector<StringWrite> m_stringWrites;
    bool m_refuse = false;
    bool m_dirty = false;
    mutable std::optional<Write> m_changeAfterRead;
    std::function<std::string(int)> m_format;
    std::function<bool(const std::string&, int&)> m_parse;
};
