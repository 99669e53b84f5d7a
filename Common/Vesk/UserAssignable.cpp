#include "UserAssignable.h"

#include "UAFunction.h"
#include "UAFunctionFactory.h"
#include "VeskMemAPI.h"

UserAssignable::UserAssignable() = default;
UserAssignable::~UserAssignable() = default;

bool UserAssignable::isValidCode(int code)
{
    const int type = code >> 16;
    return type == 0 ||
           (type >= 1 && type < kUAFunctionFactorySize && g_uaFunctionFactory[type - 1] != nullptr);
}

bool UserAssignable::setFunction(VeskMemAPI* api, int code)
{
    // Arithmetic shift: a code with the sign bit set is a negative, invalid type.
    const int type = code >> 16;
    const int index = code & 0xFFFF;
    std::unique_ptr<UAFunction> old = std::move(m_function);
    old.reset();
    if (type == 0) {
        return true;
    }
    UAFunctionCreator create =
        type >= 1 && type < kUAFunctionFactorySize ? g_uaFunctionFactory[type - 1] : nullptr;
    if (create == nullptr) {
        return false;
    }
    UAFunction* function = create(api, index);
    m_function.reset(function);
    // Lamps of every key of this class are redrawn; an observer may replace this key's function meanwhile, so
    // the call does not rely on function staying alive.
    api->notifyUAClass(typeid(*function), UAFunction::kKeyAddress);
    return true;
}

void UserAssignable::execute(int value)
{
    if (m_function) {
        m_function->execute(value);
    }
}

int UserAssignable::value() const
{
    return m_function ? m_function->getValue() : 0;
}

int UserAssignable::param() const
{
    return m_function ? m_function->index() : 0;
}
