/*
 * Builds and searches the member tables and names the type of a value at run time. A lookup goes
 * from the component to its IDelegateTarget side, from there to its class's table, and ends in a
 * linear search by kind and name.
 */
#include "ui/toolkit/DelegateMembers.h"

#include "framework/log/LogUtils.h"

namespace FrameWork::Tween
{

std::string DelegateTypeName(const std::type_info& type)
{
    return LogUtils::ShortTypeName(type);
}

DelegateType DelegateType::OfValue(const DelegateValue& value)
{
    struct Visitor
    {
        DelegateType operator()(std::monostate) const { return {}; }
        DelegateType operator()(bool) const { return DelegateType::Of<bool>(); }
        DelegateType operator()(int32_t) const { return DelegateType::Of<int32_t>(); }
        DelegateType operator()(float) const { return DelegateType::Of<float>(); }
        DelegateType operator()(const std::string&) const { return DelegateType::Of<std::string>(); }
        DelegateType operator()(Engine::Vector3) const { return DelegateType::Of<Engine::Vector3>(); }
        DelegateType operator()(Engine::Color) const { return DelegateType::Of<Engine::Color>(); }
        DelegateType operator()(Engine::Object* object) const
        {
            // typeid on a dereferenced null pointer throws, so null is answered first, as void.
            if (object == nullptr)
                return {};
            DelegateType type;
            type.kind = Kind::Object;
            // Dereferencing makes typeid report the object's dynamic class, not Engine::Object.
            type.name = DelegateTypeName(typeid(*object));
            return type;
        }
    };
    return std::visit(Visitor{}, value);
}

DelegateClass::DelegateClass(std::string className, const DelegateClass* base,
                             std::initializer_list<DelegateMember> own)
    : _className(std::move(className)), _members(own)
{
    // The base table already holds its own bases' entries, so one copy flattens the whole chain.
    // Coming after the class's own, they lose to a redeclared name in Find.
    if (base != nullptr)
        _members.insert(_members.end(), base->_members.begin(), base->_members.end());
}

const DelegateMember* DelegateClass::Find(std::string_view name, DelegateMember::Kind kind) const
{
    for (const DelegateMember& m : _members)
        if (m.kind == kind && m.name == name)
            return &m;
    return nullptr;
}

const DelegateClass& DelegateNoBase::CorvidDelegateClassTable()
{
    // Built on first call, so it is ready whatever order static objects in other files are
    // initialised in.
    static const DelegateClass table("", nullptr, {});
    return table;
}

std::string DelegateClassName(const Engine::Component& component)
{
    return DelegateTypeName(typeid(component));
}

const DelegateMember* FindDelegateMember(const Engine::Component& component, std::string_view name,
                                         DelegateMember::Kind kind)
{
    // A cast across to an unrelated base; a component that does not implement the interface gives
    // null.
    const auto* target = dynamic_cast<const IDelegateTarget*>(&component);
    return target != nullptr ? target->CorvidDelegateMembers().Find(name, kind) : nullptr;
}

} // namespace FrameWork::Tween
