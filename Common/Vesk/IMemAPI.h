// The parameter memory interface: every parameter is read, written and observed by (address, x, y).
// Values are interface values; every ok pointer may be null.
#pragma once

#include <string>

class IMemAPIValueObserver;

class IMemAPI
{
public:
    virtual std::string getAddressName(int address) const = 0;
    virtual int getAddress(const std::string& name) const = 0;
    virtual bool isString(int address, int x, int y) const = 0;
    virtual bool isReadOnly(int address, int x, int y) const = 0;
    virtual bool isDirty() const = 0;
    virtual void clearDirty() = 0;
    virtual bool init() = 0;
    virtual bool setValue(int address, int x, int y, int value) = 0;
    virtual int getValue(int address, int x, int y, bool* ok) const = 0;
    virtual int getMinimumValue(int address, int x, int y, bool* ok) const = 0;
    virtual int getMaximumValue(int address, int x, int y, bool* ok) const = 0;
    virtual int getDefaultValue(int address, int x, int y, bool* ok) const = 0;
    virtual bool setString(int address, int x, int y, const std::string& text) = 0;
    virtual std::string getString(int address, int x, int y, bool* ok) const = 0;
    virtual std::string getDefaultString(int address, int x, int y, bool* ok) const = 0;
    // One registration covers every element y of (address, x).
    virtual bool registerValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) = 0;
    virtual bool unregisterValueObserver(IMemAPIValueObserver* observer, int address, int x, int y) = 0;
    virtual ~IMemAPI() = default;
};
