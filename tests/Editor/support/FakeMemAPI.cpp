/*
 * Stands in for the memory as cells keyed by (address, x, y), each with a value, text, range and
 * defaults, which tests create through cell() and name through defineAddress(). Writes through the
 * memory interface are clamped and logged, and when they change something they mark the memory
 * dirty and tell the observers registered for that address and x. changeValue, changeString and
 * notify let a test play the processor's side without touching the log or the dirty flag. Apart
 * from find and tellLocked, which expect it to be held, the methods lock one recursive mutex, so
 * an observer told under it may call back in on the same thread.
 */
#include "FakeMemAPI.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

void FakeMemAPI::defineAddress(int address, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_names[address] = name;
}

// Creates a default cell when none exists yet, so a test sets its range, defaults and kind through
// the returned reference.
FakeMemAPI::Cell& FakeMemAPI::cell(int address, int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_cells[Key(address, x, y)];
}

void FakeMemAPI::setRefuseWrites(bool refuse)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_refuse = refuse;
}

void FakeMemAPI::setFormatter(std::function<std::string(int)> format)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_format = std::move(format);
}

void FakeMemAPI::setParser(std::function<bool(const std::string&, int&)> parse)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_parse = std::move(parse);
}

// Takes no lock of its own; every caller here already holds m_lock.
const FakeMemAPI::Cell* FakeMemAPI::find(int address, int x, int y) const
{
    auto it = m_cells.find(Key(address, x, y));
    return it == m_cells.end() ? nullptr : &it->second;
}

void FakeMemAPI::tellLocked(int address, int x, int y)
{
    // A copy: an observer may unregister while being told.
    const std::vector<Registration> observers = m_observers;
    for (const Registration& r : observers) {
        // Matches on address and x only, so a registration for any y hears a change at every y and
        // is passed the y that changed; an observer registered twice for the pair is told twice.
        if (r.address == address && r.x == x) {
            r.observer->updateValue(address, x, y);
        }
    }
}

// Writes straight into the cell, creating it if needed, with no clamp, no log entry and no dirty
// flag, and tells observers even when the value is unchanged.
void FakeMemAPI::changeValue(int address, int x, int y, int value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_cells[Key(address, x, y)].value = value;
    tellLocked(address, x, y);
}

void FakeMemAPI::changeString(int address, int x, int y, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_cells[Key(address, x, y)].text = text;
    tellLocked(address, x, y);
}

// Tells the observers of (address, x) without changing any cell.
void FakeMemAPI::notify(int address, int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    tellLocked(address, x, y);
}

// Arms a one-shot write for the next getValue of exactly this cell; a second call replaces one
// that is already armed.
void FakeMemAPI::changeAfterNextRead(int address, int x, int y, int value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_changeAfterRead = Write{address, x, y, value};
}

std::vector<FakeMemAPI::Write> FakeMemAPI::writes() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_writes;
}

std::vector<FakeMemAPI::StringWrite> FakeMemAPI::stringWrites() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_stringWrites;
}

std::vector<FakeMemAPI::Registration> FakeMemAPI::registrations() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_observers;
}

int FakeMemAPI::registrationCount(const IMemAPIValueObserver* observer) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Counts entries over all addresses, so one observer registered for three pairs gives 3.
    return int(std::count_if(m_observers.begin(), m_observers.end(),
                             [observer](const Registration& r) { return r.observer == observer; }));
}

// Leaves the cells and the dirty flag as they are.
void FakeMemAPI::clearLog()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_writes.clear();
    m_stringWrites.clear();
}

std::string FakeMemAPI::getAddressName(int address) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_names.find(address);
    return it == m_names.end() ? std::string() : it->second;
}

int FakeMemAPI::getAddress(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // An empty name is refused up front; otherwise a linear search returns the first matching
    // address it meets, or -1.
    if (name.empty()) {
        return -1;
    }
    for (const auto& [address, n] : m_names) {
        if (n == name) {
            return address;
        }
    }
    return -1;
}

bool FakeMemAPI::isString(int address, int x, int y) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const Cell* c = find(address, x, y);
    // An unknown cell counts as neither a string nor read-only; the same holds in isReadOnly.
    return c && c->isString;
}

bool FakeMemAPI::isReadOnly(int address, int x, int y) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const Cell* c = find(address, x, y);
    return c && c->readOnly;
}

bool FakeMemAPI::isDirty() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_dirty;
}

void FakeMemAPI::clearDirty()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_dirty = false;
}

bool FakeMemAPI::init()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Restores every known cell to its defaults without telling observers or clearing the logs.
    for (auto& [key, c] : m_cells) {
        c.value = c.defaultValue;
        c.text = c.defaultText;
    }
    m_dirty = false;
    return true;
}

bool FakeMemAPI::setValue(int address, int x, int y, int value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_cells.find(Key(address, x, y));
    // Refused writes, unknown cells and string cells return false and leave no log entry.
    if (m_refuse || it == m_cells.end() || it->second.isString) {
        return false;
    }
    Cell& c = it->second;
    // With a range of 0 to 10, setValue(15) logs 15, stores 10 and notifies; a second setValue(15)
    // logs 15 again but, with 10 already stored, tells no one.
    const int stored = std::clamp(value, c.minimum, c.maximum);
    m_writes.push_back({address, x, y, value});
    if (stored != c.value) {
        c.value = stored;
        m_dirty = true;
        tellLocked(address, x, y);
    }
    return true;
}

template <typename F> int FakeMemAPI::readInt(int address, int x, int y, bool* ok, F field) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const Cell* c = find(address, x, y);
    // ok reports whether the cell exists, and a missing cell reads as 0.
    if (ok) {
        *ok = c != nullptr;
    }
    return c ? field(*c) : 0;
}

int FakeMemAPI::getValue(int address, int x, int y, bool* ok) const
{
    std::optional<Write> change;
    const int read = readInt(address, x, y, ok, [&](const Cell& c) {
        const Write& w = m_changeAfterRead.value_or(Write{-1, 0, 0, 0});
        // Only a read of the armed cell takes the pending write out, so reads of other cells leave
        // it armed.
        if (w.address == address && w.x == x && w.y == y) {
            change.swap(m_changeAfterRead);
        }
        return c.value;
    });
    // The write runs after readInt has released the lock, on a separate thread that is joined, so
    // the caller gets the old value and observers are told before getValue returns.
    if (change) {
        auto* self = const_cast<FakeMemAPI*>(this);
        std::thread([&] { self->changeValue(change->address, change->x, change->y, change->value); }).join();
    }
    return read;
}

int FakeMemAPI::getMinimumValue(int address, int x, int y, bool* ok) const
{
    return readInt(address, x, y, ok, [](const Cell& c) { return c.minimum; });
}

int FakeMemAPI::getMaximumValue(int address, int x, int y, bool* ok) const
{
    return readInt(address, x, y, ok, [](const Cell& c) { return c.maximum; });
}

int FakeMemAPI::getDefaultValue(int address, int x, int y, bool* ok) const
{
    return readInt(address, x, y, ok, [](const Cell& c) { return c.defaultValue; });
}

bool FakeMemAPI::setString(int address, int x, int y, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_cells.find(Key(address, x, y));
    if (m_refuse || it == m_cells.end()) {
        return false;
    }
    Cell& c = it->second;
    if (c.isString) {
        // Text longer than maxLength is refused before anything is logged.
        if (text.size() > c.maxLength) {
            return false;
        }
        // The write is logged before the comparison, so repeating the same text is still recorded.
        m_stringWrites.push_back({address, x, y, text});
        if (text != c.text) {
            c.text = text;
            m_dirty = true;
            tellLocked(address, x, y);
        }
        return true;
    }
    int value = 0;
    bool parsed = false;
    // A numeric cell takes text through m_parse when one is set, else as a whole base-10 integer:
    // "42" gives 42, while "" and "42x" are refused; the result is then clamped as in setValue.
    if (m_parse) {
        parsed = m_parse(text, value);
    } else {
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        parsed = !text.empty() && end && *end == '\0';
        value = int(v);
    }
    if (!parsed) {
        return false;
    }
    m_stringWrites.push_back({address, x, y, text});
    const int stored = std::clamp(value, c.minimum, c.maximum);
    if (stored != c.value) {
        c.value = stored;
        m_dirty = true;
        tellLocked(address, x, y);
    }
    return true;
}

std::string FakeMemAPI::getString(int address, int x, int y, bool* ok) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const Cell* c = find(address, x, y);
    if (ok) {
        *ok = c != nullptr;
    }
    if (!c) {
        return std::string();
    }
    if (c->isString) {
        return c->text;
    }
    // A numeric cell reads back through m_format when one is set, else as plain digits, so 7 reads
    // as "7".
    return m_format ? m_format(c->value) : std::to_string(c->value);
}

std::string FakeMemAPI::getDefaultString(int address, int x, int y, bool* ok) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const Cell* c = find(address, x, y);
    if (ok) {
        *ok = c != nullptr;
    }
    // Returns defaultText for numeric cells too.
    return c ? c->defaultText : std::string();
}

bool FakeMemAPI::registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Entries are not deduplicated: the same observer and pair registered twice gives two entries
    // and two notifications per change.
    m_observers.push_back({observer, address, x, y});
    return true;
}

bool FakeMemAPI::unregisterValueObserver(IMemAPIValueObserver* observer, int address, int x, int)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The list is keyed by (address, x): the first entry of this observer for the pair goes.
    auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const Registration& r) {
        return r.observer == observer && r.address == address && r.x == x;
    });
    // Only one entry is removed, so an observer registered twice for the pair still hears it after
    // a single unregister.
    if (it == m_observers.end()) {
        return false;
    }
    m_observers.erase(it);
    return true;
}
