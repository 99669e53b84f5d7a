// One user-assignable key: owns the function object that its function code names (none for code type 0).
#pragma once

#include <memory>

class UAFunction;
class VeskMemAPI;

class UserAssignable
{
public:
    UserAssignable();
    ~UserAssignable();
    UserAssignable(const UserAssignable&) = delete;
    UserAssignable& operator=(const UserAssignable&) = delete;

    // code = type << 16 | index. The old function is destroyed (and unregistered) before the new one is made.
    // True for type 0 (no function) and for a function made; false for a type outside 0..20.
    bool setFunction(VeskMemAPI* api, int code);
    // The code names no function (type 0) or a function the factory makes.
    static bool isValidCode(int code);
    void execute(int value);
    // The key's lamp, 0 without a function.
    int value() const;
    // The index the function acts on, 0 without a function.
    int param() const;
    // The function object or null; valid until the next setFunction.
    const UAFunction* function() const { return m_function.get(); }

private:
    std::unique_ptr<UAFunction> m_function;
};
