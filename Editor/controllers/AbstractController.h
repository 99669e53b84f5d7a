// Binds a widget to one parameter cell (address, x, y) of the memory. Every control derives first from a Qt
// widget and second from this mix-in. Without a memory interface or address the control runs on its local
// fields, so forms and dialogs can use the same widgets for values that are not parameters.
// All operations run on the GUI thread except the observer call updateValue(address, x, y).
#pragma once

#include <QString>

#include "IMemAPIValueObserver.h"

class IMemAPI;

class AbstractController : public IMemAPIValueObserver
{
public:
    AbstractController();
    AbstractController(const AbstractController&) = delete;
    AbstractController& operator=(const AbstractController&) = delete;

    // Called by the memory on the thread that changed it, with the memory lock held.
    void updateValue(int address, int x, int y) override;
    virtual ~AbstractController();
    // The control's refresh: redraw from the current value, then emit valueUpdated(). Called off the GUI
    // thread it must only queue itself (see the controls' _updateValue signal).
    virtual void updateValue() = 0;

    IMemAPI* memAPI() const { return m_memAPI; }
    void setMemAPI(IMemAPI* api);

    QString addressName() const { return m_addressName; }
    void setAddressName(const QString& name);
    int address() const { return m_address; }
    void setAddress(int address);
    int addressX() const { return m_x; }
    void setAddressX(int x);
    int addressY() const { return m_y; }
    void setAddressY(int y);
    void resetAddress();
    bool isBound() const { return m_memAPI && m_address >= 0; }

    bool setValue(int value);
    int value(bool* ok = nullptr) const;
    int minimumValue(bool* ok = nullptr) const;
    int maximumValue(bool* ok = nullptr) const;
    int defaultValue(bool* ok = nullptr) const;
    void setMinimumValue(int minimum);
    void setMaximumValue(int maximum);
    void setDefaultValue(int value);

    bool setString(const QString& text);
    QString string(bool* ok = nullptr) const;
    QString defaultString(bool* ok = nullptr) const;
    void setDefaultString(const QString& text);

protected:
    // Each control calls this first in its own destructor, so that no change reported during shut-down
    // reaches a control whose derived part is already gone.
    void detachFromMemory();

private:
    void registerObserver();
    void unregisterObserver();
    int resolve(const QString& name) const;

    IMemAPI* m_memAPI = nullptr;
    QString m_addressName;
    int m_address = -1;
    int m_x = 0;
    int m_y = 0;
    int m_localValue = 0;
    int m_localMinimum = 0;
    int m_localMaximum = 100;
    int m_localDefault = 0;
    QString m_localString;
    QString m_localDefaultString;
};
