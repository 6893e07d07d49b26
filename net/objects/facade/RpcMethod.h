#pragma once
// One remote-callable method of a component class: its name, the name's hash, its direction, its
// kept parameter list and an invoker that checks a typed-value argument array against the
// parameters and calls the method. Built once per class; invoking allocates nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "net/objects/facade/RpcArgument.h"
#include "net/objects/facade/RpcDirection.h"

namespace Corvid::Network
{

class RpcMethod
{
public:
    // -1 when the method ran; otherwise the index of the first argument whose type does not fit
    // (the method did not run).
    using Invoker = int (*)(Engine::Component& component, std::span<const Value> arguments);

    // Without a declared direction the name's pattern gives it (RpcAuthority::DirectionOf).
    RpcMethod(std::string name, std::vector<RpcParameter> parameters, Invoker invoker,
              std::optional<RpcDirection> declared = std::nullopt);

    // The method `Method` (a member function pointer) under `name`, optionally with a declared
    // direction that overrides the name's pattern.
    template <auto Method>
    static RpcMethod Of(std::string_view name, std::optional<RpcDirection> declared = std::nullopt);

    const std::string& Name() const { return _name; }
    std::int32_t HashCode() const { return _hashCode; }
    RpcDirection Direction() const { return _direction; }
    const std::vector<RpcParameter>& Parameters() const { return _parameters; }
    std::size_t ParameterCount() const { return _parameters.size(); }
    // Exactly one parameter, and it is an array.
    bool TakesOneArray() const { return _parameters.size() == 1 && _parameters[0].isArray; }

    // The caller has matched the argument count to the parameter count.
    int Invoke(Engine::Component& component, std::span<const Value> arguments) const
    {
        return _invoker(component, arguments);
    }

private:
    std::string _name;
    std::int32_t _hashCode = 0;
    RpcDirection _direction = RpcDirection::Unrestricted;
    std::vector<RpcParameter> _parameters;
    Invoker _invoker = nullptr;
};

namespace Detail
{
template <class M> struct RpcMemberTraits;
template <class R, class C, class... A> struct RpcMemberTraits<R (C::*)(A...)>
{
    using Class = C;
    using Arguments = std::tuple<A...>;
};
template <class R, class C, class... A> struct RpcMemberTraits<R (C::*)(A...) noexcept>
{
    using Class = C;
    using Arguments = std::tuple<A...>;
};
template <class R, class C, class... A> struct RpcMemberTraits<R (C::*)(A...) const>
{
    using Class = C;
    using Arguments = std::tuple<A...>;
};
template <class R, class C, class... A> struct RpcMemberTraits<R (C::*)(A...) const noexcept>
{
    using Class = C;
    using Arguments = std::tuple<A...>;
};

template <class A> using RpcArgumentOf = RpcArgument<std::remove_cvref_t<A>>;

template <auto Method, class C, class... A, std::size_t... I>
int InvokeRpc(Engine::Component& component, [[maybe_unused]] std::span<const Value> arguments,
              std::index_sequence<I...>)
{
    int mismatch = -1;
    ((mismatch < 0 && !RpcArgumentOf<A>::Matches(arguments[I]) ? (mismatch = static_cast<int>(I)) : 0), ...);
    if (mismatch >= 0)
    {
        return mismatch;
    }
    (static_cast<C&>(component).*Method)(RpcArgumentOf<A>::Get(arguments[I])...);
    return -1;
}

template <auto Method, class Tuple> struct RpcBinder;
template <auto Method, class... A> struct RpcBinder<Method, std::tuple<A...>>
{
    using C = typename RpcMemberTraits<decltype(Method)>::Class;
    static_assert(std::is_base_of_v<Engine::Component, C>, "remote-callable methods belong to components");

    static int Invoke(Engine::Component& component, std::span<const Value> arguments)
    {
        return InvokeRpc<Method, C, A...>(component, arguments, std::index_sequence_for<A...>{});
    }
    static std::vector<RpcParameter> Parameters()
    {
        return {RpcParameter{RpcArgumentOf<A>::Kind, RpcArgumentOf<A>::IsArray}...};
    }
};
} // namespace Detail

template <auto Method> RpcMethod RpcMethod::Of(std::string_view name, std::optional<RpcDirection> declared)
{
    using Binder = Detail::RpcBinder<Method, typename Detail::RpcMemberTraits<decltype(Method)>::Arguments>;
    return RpcMethod(std::string(name), Binder::Parameters(), &Binder::Invoke, declared);
}

} // namespace Corvid::Network
