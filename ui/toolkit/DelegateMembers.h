/*
 * Turns member pointers into plain function pointers at compile time, so that a method can be
 * called or a value read by name through an Engine::Component reference. The class macro creates
 * one table per class on first use, and the member macros fill it with entries whose types come
 * from DelegateType::Of and whose thunks are built from Detail. A call passes checks of target
 * class, argument count and argument types before the method runs. A read casts the target and
 * wraps the result as a DelegateValue. Tables are const once built and live until the program
 * ends.
 */
#pragma once
// The methods, properties and fields of a component class that a callback entry may name, listed once
// inside the class in place of reflection:
//
//     class Panel : public Engine::Component, public FrameWork::Tween::IDelegateTarget
//     {
//         void OnShown();
//         void SetTitle(const std::string& title);
//     public:
//         float Progress() const;
//         CORVID_DELEGATE_CLASS(Panel, FrameWork::Tween::DelegateNoBase, CORVID_DELEGATE_METHOD(OnShown),
//                               CORVID_DELEGATE_METHOD(SetTitle), CORVID_DELEGATE_PROPERTY(Progress))
//     };
//
// A derived class names its base, whose own list it searches after its own. Values travel as
// DelegateValue: bool, 32-bit integer, float, string, vector3, colour or an engine object.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace FrameWork::Tween
{

using DelegateValue = std::variant<std::monostate, bool, int32_t, float, std::string, Engine::Vector3,
                                   Engine::Color, Engine::Object*>;

// The type of a parameter or a value.
struct DelegateType
{
    // Enumerations have no kind of their own: they travel as Int32 and differ from it by type name
    // only.
    enum class Kind : int32_t
    {
        Void = 0,
        Bool,
        Int32,
        Float,
        String,
        Vector3,
        Color,
        Object,
    };
    // The defaults describe void, so a default-constructed DelegateType is already the answer for
    // "no value".
    Kind kind = Kind::Void;
    // "void", "bool", "int", "float", "string", "Vector3", "Color" or the object class's short name.
    std::string name = "void";
    // Object kinds: whether a present object converts to the class.
    bool (*accepts)(const Engine::Object*) = nullptr;

    // Strings are grouped with objects here, as things that are not value types, although a
    // DelegateValue stores its own copy of the text.
    bool IsValueType() const { return kind != Kind::Void && kind != Kind::String && kind != Kind::Object; }

    // Defined further down, because it needs the helpers in Detail.
    template <class T> static DelegateType Of();
    // The type a value carries ("void" for none or a null object).
    static DelegateType OfValue(const DelegateValue& value);
};

// The short class name of a type ("Tweener" for FrameWork::Tween::Tweener).
std::string DelegateTypeName(const std::type_info& type);

class DelegateMember
{
public:
    enum class Kind : int32_t
    {
        Method = 0,
        Property = 1,
        Field = 2,
    };
    using Invoker = bool (*)(Engine::Component& target, std::span<const DelegateValue> args,
                             std::string& reason);
    using Reader = DelegateValue (*)(const Engine::Component& target);

    std::string name;
    Kind kind = Kind::Method;
    // Taken from the signature for methods; false for properties and fields.
    bool returnsVoid = true;
    // Filled for methods in declaration order and left empty for the other kinds.
    std::vector<DelegateType> parameters;
    // Property and field members.
    DelegateType valueType;
    // Set for methods only, while read is set for properties and fields only. The other pointer
    // stays null, so check the kind before calling either.
    Invoker invoke = nullptr;
    Reader read = nullptr;

    template <auto Member> static DelegateMember Method(std::string_view name);
    template <auto Member> static DelegateMember Property(std::string_view name);
    template <auto Member> static DelegateMember Field(std::string_view name);
};

class DelegateClass
{
public:
    // The base is used only during construction: its entries are copied and no pointer to it is
    // kept.
    DelegateClass(std::string className, const DelegateClass* base,
                  std::initializer_list<DelegateMember> own);
    const std::string& ClassName() const { return _className; }
    // The first member of that name and kind: the class's own in list order, then its bases'.
    const DelegateMember* Find(std::string_view name, DelegateMember::Kind kind) const;

private:
    std::string _className;
    std::vector<DelegateMember> _members;
};

// A component whose class lists its members.
class IDelegateTarget
{
public:
    virtual ~IDelegateTarget() = default;
    // Virtual, so a call through any base reaches the table of the most derived class that used
    // the macro. A class derived further without the macro reports its parent's table and class
    // name.
    virtual const DelegateClass& CorvidDelegateMembers() const = 0;
};

// The base of a class whose bases list nothing.
struct DelegateNoBase
{
    // Has the same name as the function the macro generates, which lets this type end a chain of
    // bases.
    static const DelegateClass& CorvidDelegateClassTable();
};

// The class name of a component for messages: its most derived class's short name.
std::string DelegateClassName(const Engine::Component& component);
// The member of that name and kind on the component's class or its bases; null when it lists none.
const DelegateMember* FindDelegateMember(const Engine::Component& component, std::string_view name,
                                         DelegateMember::Kind kind);

namespace Detail
{
// Strips const and references, so that a const std::string& parameter and a stored std::string
// count as one type.
template <class T> using Bare = std::remove_cvref_t<T>;

// True for pointers to Engine::Object or a class derived from it, const or not. The class must be
// complete here, since the base test needs its definition.
template <class T>
constexpr bool kObjectPointer = std::is_pointer_v<Bare<T>>&&
    std::is_base_of_v<Engine::Object, std::remove_cv_t<std::remove_pointer_t<Bare<T>>>>;

// A null object gives false, because casting null yields null.
template <class T> bool AcceptsObject(const Engine::Object* object)
{
    return dynamic_cast<const T*>(object) != nullptr;
}

// Converts a value into an argument of type T; false when it does not fit.
template <class T> bool Convert(const DelegateValue& value, Bare<T>& out)
{
    using U = Bare<T>;
    if constexpr (kObjectPointer<U>)
    {
        using Pointee = std::remove_pointer_t<U>;
        // Only object parameters take an empty value, as null. For the other types the same empty
        // value is refused, since the variant does not hold what they ask for.
        if (std::holds_alternative<std::monostate>(value))
        {
            out = nullptr;
            return true;
        }
        const auto* object = std::get_if<Engine::Object*>(&value);
        if (object == nullptr)
            return false;
        if (*object == nullptr)
        {
            out = nullptr;
            return true;
        }
        // Checked at run time: an object of an unrelated class becomes null here and is refused,
        // unlike the null accepted above.
        out = dynamic_cast<Pointee*>(*object);
        return out != nullptr;
    }
    else if constexpr (std::is_enum_v<U>)
    {
        // The integer is not compared with the enumerators, so any int32 value passes.
        const auto* v = std::get_if<int32_t>(&value);
        if (v == nullptr)
            return false;
        out = static_cast<U>(*v);
        return true;
    }
    else
    {
        // Requires exactly the stored alternative, with no numeric conversion: an int32 5 is
        // refused for a float parameter.
        const auto* v = std::get_if<U>(&value);
        if (v == nullptr)
            return false;
        out = *v;
        return true;
    }
}

template <class R> DelegateValue ToValue(const R& value)
{
    using U = Bare<R>;
    // The variant has a single object alternative, a non-const Engine::Object pointer, so any
    // object pointer is upcast to it and loses its const.
    if constexpr (kObjectPointer<U>)
        return DelegateValue(
            static_cast<Engine::Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<U>>*>(value)));
    else if constexpr (std::is_enum_v<U>)
        return DelegateValue(static_cast<int32_t>(value));
    else if constexpr (std::is_same_v<U, std::string_view> || std::is_same_v<U, const char*>)
        return DelegateValue(std::string(value));
    else
        return DelegateValue(value);
}

// Splits a member function pointer type into class, result and parameters. The general template is
// only declared, so a signature that no specialisation matches, such as a noexcept method, does
// not compile.
template <class M> struct MethodTraits;
template <class C, class R, class... A> struct MethodTraits<R (C::*)(A...)>
{
    using Class = C;
    using Result = R;
    static constexpr size_t kArity = sizeof...(A);
    static std::vector<DelegateType> Parameters() { return {DelegateType::Of<A>()...}; }
};
// Inherits everything from the non-const form; constness does not matter to the callers of these
// traits.
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)>
{
};

// Needs exactly one argument per parameter, as args is indexed without a check; Invoke::Call
// compares the counts first.
template <auto Member, class C, class... A, size_t... I>
bool CallWith(C& target, [[maybe_unused]] std::span<const DelegateValue> args, std::index_sequence<I...>)
{
    // Owns the converted arguments for the length of the call, so reference parameters have
    // something to bind to. What a method writes through a non-const reference ends up in this
    // tuple and is dropped with it.
    std::tuple<Bare<A>...> converted;
    // The fold stops at the first argument that does not fit, and the method is not called unless
    // all of them converted.
    if (!(Convert<A>(args[I], std::get<I>(converted)) && ...))
        return false;
    (target.*Member)(std::get<I>(converted)...);
    return true;
}

template <auto Member, class C, class R, class... A> struct Invoke
{
    // True means the method ran; its result, if it has one, is discarded. The reason is written
    // only on failure.
    static bool Call(Engine::Component& component, std::span<const DelegateValue> args, std::string& reason)
    {
        // C is the class that declares the method. For an inherited method that is the base, even
        // when a derived class lists it.
        C* target = dynamic_cast<C*>(&component);
        if (target == nullptr)
        {
            reason = "Object does not match target type.";
            return false;
        }
        // Default arguments are not part of a method's pointer type, so a caller has to supply
        // every parameter.
        if (args.size() != sizeof...(A))
        {
            reason = "Parameter count mismatch.";
            return false;
        }
        if (!CallWith<Member, C, A...>(*target, args, std::index_sequence_for<A...>{}))
        {
            reason = "An argument does not convert to its parameter's type.";
            return false;
        }
        return true;
    }
};
// Recovers class, result and parameters from the pointer's type, so that Method needs nothing but
// the member itself. Const and non-const methods share the same Call.
template <auto Member, class M> struct InvokerOf;
template <auto Member, class C, class R, class... A> struct InvokerOf<Member, R (C::*)(A...)>
{
    static constexpr DelegateMember::Invoker kCall = &Invoke<Member, C, R, A...>::Call;
};
template <auto Member, class C, class R, class... A> struct InvokerOf<Member, R (C::*)(A...) const>
{
    static constexpr DelegateMember::Invoker kCall = &Invoke<Member, C, R, A...>::Call;
};
} // namespace Detail

// Maps a C++ type to its description after removing const and references: const std::string& gives
// kind String and name "string". An enumeration gives Int32 with the enumeration's own short name.
template <class T> DelegateType DelegateType::Of()
{
    using U = Detail::Bare<T>;
    DelegateType type;
    if constexpr (std::is_same_v<U, void>)
        return type;
    else if constexpr (std::is_same_v<U, bool>)
        type.kind = Kind::Bool, type.name = "bool";
    else if constexpr (std::is_same_v<U, int32_t> || std::is_enum_v<U>)
        type.kind = Kind::Int32, type.name = std::is_enum_v<U> ? DelegateTypeName(typeid(U)) : "int";
    else if constexpr (std::is_same_v<U, float>)
        type.kind = Kind::Float, type.name = "float";
    else if constexpr (std::is_same_v<U, std::string>)
        type.kind = Kind::String, type.name = "string";
    else if constexpr (std::is_same_v<U, Engine::Vector3>)
        type.kind = Kind::Vector3, type.name = "Vector3";
    else if constexpr (std::is_same_v<U, Engine::Color>)
        type.kind = Kind::Color, type.name = "Color";
    else
    {
        // Any other type, double for example, stops the build when the member is listed and never
        // reaches a call.
        static_assert(Detail::kObjectPointer<U>, "a delegate value is bool, int32, float, string, Vector3, "
                                                 "Color, an enumeration or a pointer to an engine object");
        using Pointee = std::remove_cv_t<std::remove_pointer_t<U>>;
        type.kind = Kind::Object;
        type.name = DelegateTypeName(typeid(Pointee));
        // The class survives only in this function pointer, which lets code without the template
        // type test an object later.
        type.accepts = &Detail::AcceptsObject<Pointee>;
    }
    return type;
}

// SetTitle(const std::string&) returning void gives one parameter named "string" and returnsVoid
// true.
template <auto Member> DelegateMember DelegateMember::Method(std::string_view name)
{
    using Traits = Detail::MethodTraits<decltype(Member)>;
    DelegateMember m;
    m.name = std::string(name);
    m.kind = Kind::Method;
    m.returnsVoid = std::is_void_v<typename Traits::Result>;
    m.parameters = Traits::Parameters();
    m.invoke = Detail::InvokerOf<Member, decltype(Member)>::kCall;
    return m;
}

template <auto Member> DelegateMember DelegateMember::Property(std::string_view name)
{
    using Traits = Detail::MethodTraits<decltype(Member)>;
    using C = typename Traits::Class;
    // A property is read through a method, which therefore must take no arguments and return
    // something.
    static_assert(Traits::kArity == 0 && !std::is_void_v<typename Traits::Result>, "a property is a getter");
    DelegateMember m;
    m.name = std::string(name);
    m.kind = Kind::Property;
    m.returnsVoid = false;
    m.valueType = DelegateType::Of<typename Traits::Result>();
    // The lambda captures nothing, as Member is a template argument, and so converts to the plain
    // Reader pointer. A component of another class reads as an empty value; a getter returning a
    // null object gives a null object pointer instead. OfValue reports "void" for both.
    m.read = [](const Engine::Component& component) -> DelegateValue
    {
        const C* target = dynamic_cast<const C*>(&component);
        return target != nullptr ? Detail::ToValue((target->*Member)()) : DelegateValue();
    };
    return m;
}

namespace Detail
{
template <class M> struct FieldTraits;
template <class C, class F> struct FieldTraits<F C::*>
{
    using Class = C;
    using Type = F;
};
} // namespace Detail

// Stores a reader and no writer. The field is looked up in the target at each read, so the value
// is current and not the one at registration.
template <auto Member> DelegateMember DelegateMember::Field(std::string_view name)
{
    using Traits = Detail::FieldTraits<decltype(Member)>;
    using C = typename Traits::Class;
    DelegateMember m;
    m.name = std::string(name);
    m.kind = Kind::Field;
    m.returnsVoid = false;
    m.valueType = DelegateType::Of<typename Traits::Type>();
    m.read = [](const Engine::Component& component) -> DelegateValue
    {
        const C* target = dynamic_cast<const C*>(&component);
        return target != nullptr ? Detail::ToValue(target->*Member) : DelegateValue();
    };
    return m;
}

} // namespace FrameWork::Tween

// Goes inside the class body, where the member pointers are formed with the class's own access;
// that is why private methods can be listed. The class must derive from IDelegateTarget, directly
// or through its base, for the override to compile, and Base must offer a table function.
// CorvidDelegateSelf is the alias through which the member macros below find the class, so they
// work only within this macro's list.
#define CORVID_DELEGATE_CLASS(Self, Base, ...)                                                               \
    static const ::FrameWork::Tween::DelegateClass& CorvidDelegateClassTable()                               \
    {                                                                                                        \
        using CorvidDelegateSelf [[maybe_unused]] = Self;                                                    \
        static const ::FrameWork::Tween::DelegateClass table(#Self, &Base::CorvidDelegateClassTable(),       \
                                                             {__VA_ARGS__});                                 \
        return table;                                                                                        \
    }                                                                                                        \
    const ::FrameWork::Tween::DelegateClass& CorvidDelegateMembers() const override                          \
    {                                                                                                        \
        return CorvidDelegateClassTable();                                                                   \
    }

// The entry's name is the identifier as written, and lookups must match its case. An overloaded
// method cannot be listed, since its address would be ambiguous.
#define CORVID_DELEGATE_METHOD(Name)                                                                         \
    ::FrameWork::Tween::DelegateMember::Method<&CorvidDelegateSelf::Name>(#Name)
// Name is a getter method, not a data member; use the field macro for those.
#define CORVID_DELEGATE_PROPERTY(Name)                                                                       \
    ::FrameWork::Tween::DelegateMember::Property<&CorvidDelegateSelf::Name>(#Name)
// Name must be a data member of one of the types DelegateType::Of accepts.
#define CORVID_DELEGATE_FIELD(Name)                                                                          \
    ::FrameWork::Tween::DelegateMember::Field<&CorvidDelegateSelf::Name>(#Name)
