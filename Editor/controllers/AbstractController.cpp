/*
 * Keeps a control either bound to one memory cell, given by address, x and y, or running on its
 * local value, range, default and string fields. A control is bound when it has a memory and a
 * non-negative address; reads then ask IMemAPI first and use the local field when the memory
 * reports no value. Setters that move the binding unregister the observer under the old triple
 * before changing it and register under the new one, because the registration is keyed by that
 * triple. Most changes end in the derived control's updateValue().
 */
#include "AbstractController.h"

#include <QtGlobal>
#include <algorithm>

#include "IMemAPI.h"

AbstractController::AbstractController() = default;

AbstractController::~AbstractController()
{
    // Derived destructors call detachFromMemory() first, so by now m_memAPI is null and this call
    // only clears the pointer again.
    detachFromMemory();
}

void AbstractController::detachFromMemory()
{
    // Only a bound controller was ever registered, so only then is there an observer to remove.
    if (isBound()) {
        unregisterObserver();
    }
    m_memAPI = nullptr;
}

void AbstractController::registerObserver()
{
    // The observer is keyed by this pointer together with address, x and y; unregisterObserver()
    // must pass the same triple, which is why setters unregister before changing any of them.
    m_memAPI->registerValueObserver(this, m_address, m_x, m_y);
}

void AbstractController::unregisterObserver()
{
    m_memAPI->unregisterValueObserver(this, m_address, m_x, m_y);
}

int AbstractController::resolve(const QString& name) const
{
    int address = m_memAPI->getAddress(name.toLocal8Bit().toStdString());
    // A negative answer means the name is unknown; -1 keeps the controller unbound rather than
    // registering under that key.
    if (address < 0) {
        qDebug("AbstractController unknown address name '%s'", name.toLocal8Bit().constData());
        return -1;
    }
    return address;
}

void AbstractController::setMemAPI(IMemAPI* api)
{
    // The same memory again would only unregister, re-register and refresh for no change.
    if (api == m_memAPI) {
        return;
    }
    if (isBound()) {
        unregisterObserver();
    }
    m_memAPI = api;
    if (api) {
        // A name set while no memory was present is resolved now; an address that is already
        // non-negative is kept as it is.
        if (m_address < 0 && !m_addressName.isEmpty()) {
            m_address = resolve(m_addressName);
        }
        if (m_address >= 0) {
            registerObserver();
        }
    }
    // A control with neither a name nor an address has nothing new to show, so it is not
    // refreshed.
    if (!m_addressName.isEmpty() || m_address >= 0) {
        updateValue();
    }
}

void AbstractController::setAddressName(const QString& name)
{
    if (name == m_addressName) {
        return;
    }
    if (isBound()) {
        unregisterObserver();
    }
    m_addressName = name;
    if (m_memAPI) {
        // An empty name unbinds. Without a memory only the name is stored, and setMemAPI()
        // resolves it later.
        m_address = name.isEmpty() ? -1 : resolve(name);
        if (m_address >= 0) {
            registerObserver();
        }
    }
    updateValue();
}

void AbstractController::setAddress(int address)
{
    if (address == m_address) {
        return;
    }
    if (isBound()) {
        unregisterObserver();
    }
    m_address = address;
    if (address >= 0 && m_memAPI) {
        // The name is read back from the memory so that addressName() and address() describe the
        // same cell; a negative address or a missing memory clears it.
        m_addressName = QString::fromLatin1(m_memAPI->getAddressName(address).c_str());
        registerObserver();
    } else {
        m_addressName.clear();
    }
    updateValue();
}

void AbstractController::setAddressX(int x)
{
    if (x == m_x) {
        return;
    }
    if (isBound()) {
        unregisterObserver();
        m_x = x;
        registerObserver();
    } else {
        m_x = x;
    }
    updateValue();
}

void AbstractController::setAddressY(int y)
{
    if (y == m_y) {
        return;
    }
    if (isBound()) {
        unregisterObserver();
        m_y = y;
        registerObserver();
    } else {
        m_y = y;
    }
    updateValue();
}

void AbstractController::resetAddress()
{
    if (m_address < 0) {
        return;
    }
    if (m_memAPI) {
        // m_address is non-negative here, so having a memory means the control is bound and
        // registered.
        unregisterObserver();
    }
    m_addressName.clear();
    m_address = -1;
    m_x = 0;
    m_y = 0;
}

bool AbstractController::setValue(int v)
{
    if (isBound()) {
        // Read-only and string cells refuse integers, and the local value stays as it was.
        if (m_memAPI->isReadOnly(m_address, m_x, m_y) || m_memAPI->isString(m_address, m_x, m_y)) {
            return false;
        }
        bool ok = false;
        int current = m_memAPI->getValue(m_address, m_x, m_y, &ok);
        // An unchanged value counts as success without a write or a refresh.
        if (ok && current == v) {
            return true;
        }
        // When the read or the write fails, the value falls through to the local fields below.
        if (ok && m_memAPI->setValue(m_address, m_x, m_y, v)) {
            updateValue();
            return true;
        }
    }
    // Local values are clamped to the local range: with the default 0..100, setValue(150) stores
    // 100 and returns true.
    int clipped = std::clamp(v, m_localMinimum, m_localMaximum);
    if (clipped != m_localValue) {
        m_localValue = clipped;
        updateValue();
    }
    return true;
}

int AbstractController::value(bool* ok) const
{
    bool got = true;
    int result = m_localValue;
    if (isBound()) {
        // A string cell has no integer value: it reads as 0 with ok false, not as the local value.
        if (m_memAPI->isString(m_address, m_x, m_y)) {
            result = 0;
            got = false;
        } else {
            int v = m_memAPI->getValue(m_address, m_x, m_y, &got);
            result = got ? v : m_localValue;
        }
    }
    if (ok) {
        *ok = got;
    }
    return result;
}

int AbstractController::minimumValue(bool* ok) const
{
    bool got = true;
    int result = m_localMinimum;
    if (isBound()) {
        int v = m_memAPI->getMinimumValue(m_address, m_x, m_y, &got);
        result = got ? v : m_localMinimum;
    }
    if (ok) {
        *ok = got;
    }
    return result;
}

int AbstractController::maximumValue(bool* ok) const
{
    bool got = true;
    int result = m_localMaximum;
    if (isBound()) {
        int v = m_memAPI->getMaximumValue(m_address, m_x, m_y, &got);
        result = got ? v : m_localMaximum;
    }
    if (ok) {
        *ok = got;
    }
    return result;
}

int AbstractController::defaultValue(bool* ok) const
{
    bool got = true;
    int result = m_localDefault;
    if (isBound()) {
        int v = m_memAPI->getDefaultValue(m_address, m_x, m_y, &got);
        result = got ? v : m_localDefault;
    }
    if (ok) {
        *ok = got;
    }
    return result;
}

void AbstractController::setMinimumValue(int minimum)
{
    m_localMinimum = minimum;
    bool changed = false;
    // A minimum above the maximum collapses the local range to one point: with 0..100 and value
    // 50, setMinimumValue(120) sets maximum, default and value to 120 and refreshes.
    if (m_localMaximum < minimum) {
        m_localMaximum = minimum;
        m_localDefault = minimum;
        changed = m_localValue != minimum;
    } else {
        if (m_localDefault < minimum) {
            m_localDefault = minimum;
        }
        // Otherwise the default and value are raised only when they now lie below the minimum.
        // These are local fields; a bound control keeps reading its range from the memory.
        changed = m_localValue < minimum;
    }
    if (changed) {
        m_localValue = minimum;
        updateValue();
    }
}

void AbstractController::setMaximumValue(int maximum)
{
    m_localMaximum = maximum;
    bool changed = false;
    // Mirror of setMinimumValue(): a maximum below the minimum collapses minimum, default and
    // value onto it.
    if (m_localMinimum > maximum) {
        m_localMinimum = maximum;
        m_localDefault = maximum;
        changed = m_localValue != maximum;
    } else {
        if (m_localDefault > maximum) {
            m_localDefault = maximum;
        }
        changed = m_localValue > maximum;
    }
    if (changed) {
        m_localValue = maximum;
        updateValue();
    }
}

void AbstractController::setDefaultValue(int value)
{
    // Clamped to the current local range: with 0..100, setDefaultValue(200) stores 100.
    m_localDefault = std::clamp(value, m_localMinimum, m_localMaximum);
}

bool AbstractController::setString(const QString& text)
{
    if (isBound()) {
        if (m_memAPI->isReadOnly(m_address, m_x, m_y)) {
            return false;
        }
        bool written = m_memAPI->setString(m_address, m_x, m_y, text.toLocal8Bit().toStdString());
        // Text the memory does not take is kept locally; string() shows it only when the memory
        // read fails as well.
        if (!written) {
            m_localString = text;
        }
        // The refresh follows any write attempt, and the result reports only whether the memory
        // took the text.
        updateValue();
        return written;
    }
    if (text == m_localString) {
        return true;
    }
    m_localString = text;
    updateValue();
    return true;
}

QString AbstractController::string(bool* ok) const
{
    bool got = true;
    QString result = m_localString;
    if (isBound()) {
        std::string text = m_memAPI->getString(m_address, m_x, m_y, &got);
        if (got) {
            // The explicit length converts the whole std::string, including any embedded zero
            // bytes.
            result = QString::fromLocal8Bit(text.c_str(), static_cast<int>(text.size()));
        }
    }
    if (ok) {
        *ok = got;
    }
    return result;
}

QString AbstractController::defaultString(bool* ok) const
{
    bool got = true;
    QString result = m_localDefaultString;
    if (isBound()) {
        std::string text = m_memAPI->getDefaultString(m_address, m_x, m_y, &got);
        if (got) {
            result = QString::fromLocal8Bit(text.c_str(), static_cast<int>(text.size()));
        }
    }
    if (ok) {
        *ok = got;
    }
    return result;
}

void AbstractController::setDefaultString(const QString& text)
{
    m_localDefaultString = text;
}

void AbstractController::updateValue(int address, int x, int y)
{
    // Runs on the memory's thread with its lock held; only a change to this control's own cell
    // leads to the refresh, which the derived control must queue to the GUI thread.
    if (address == m_address && x == m_x && y == m_y) {
        updateValue();
    }
}
