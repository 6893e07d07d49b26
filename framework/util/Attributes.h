#pragma once
// Marks on classes: BaseAttribute knows the run-time type of the mark itself; AutoRegisterAttribute
// marks a class for automatic registration and adds nothing.
#include <typeindex>
#include <typeinfo>

namespace Framework
{

class BaseAttribute
{
public:
    virtual ~BaseAttribute() = default;
    // The mark's own run-time type (a derived mark's, not BaseAttribute's).
    std::type_index AttributeType() const { return typeid(*this); }
};

class AutoRegisterAttribute : public BaseAttribute
{
};

} // namespace Framework
