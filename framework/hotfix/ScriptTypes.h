#pragma once
// The classes a script domain may serve: only classes compiled into the client, registered by their
// full name, each declaring its callable methods once. Calls by name resolve through that table; no
// code is ever loaded or interpreted.
//
//     class Frontend : public FrameWork::ScriptObject
//     {
//     public:
//         void Enter(Engine::SceneObject* shell);
//         static int32_t Progress();
//         static void Declare(FrameWork::ScriptClass<Frontend>& c)
//         {
//             c.Method("Enter", &Frontend::Enter).Static("Progress", &Frontend::Progress);
//         }
//     };
//     FrameWork::ScriptTypes::Register<Frontend>("Game.Frontend");
//
// Arguments and results are std::any (an empty one is null); an argument of another type than the
// parameter's fails the call with ScriptCallError.
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace FrameWork
{

// An instance of a script type.
class ScriptObject
{
public:
    virtual ~ScriptObject() = default;
};

// A call that cannot be made: wrong argument count or type.
class ScriptCallError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ScriptMethod
{
    std::string name;
    bool isStatic = false;
    size_t parameterCount = 0;
    // self is null for a static method.
    std::function<std::any(ScriptObject* self, std::span<const std::any> args)> invoke;
};

// The reflection view of one script type.
struct ScriptType
{
    std::string fullName;
    std::function<std::unique_ptr<ScriptObject>()> create;
    std::vector<ScriptMethod> methods;

    // The first method of that name; with a count, the one with that many parameters.
    const ScriptMethod* FindMethod(std::string_view name, int parameterCount = -1) const;
};

namespace Detail
{
template <class P> std::decay_t<P> ScriptArgument(const std::any& value, std::string_view method, size_t index)
{
    using D = std::decay_t<P>;
    if (const D* typed = std::any_cast<D>(&value))
        return *typed;
    if constexpr (std::is_pointer_v<D>)
    {
        if (!value.has_value())
            return nullptr;
    }
    throw ScriptCallError("script call " + std::string(method) + ": argument " + std::to_string(index) +
                          " has the wrong type");
}

template <class R, class F> std::any ScriptResult(F&& call)
{
    if constexpr (std::is_void_v<R>)
    {
        call();
        return {};
    }
    else
        return std::any(call());
}

inline void CheckCount(std::string_view method, size_t expected, size_t given)
{
    if (expected != given)
        throw ScriptCallError("script call " + std::string(method) + ": " + std::to_string(given) +
                              " arguments for " + std::to_string(expected) + " parameters");
}
} // namespace Detail

template <class T> class ScriptClass
{
public:
    explicit ScriptClass(ScriptType& type) : _type(type) {}

    template <class R, class... P> ScriptClass& Method(std::string name, R (T::*method)(P...))
    {
        const std::string n = name;
        return Add(std::move(name), false, sizeof...(P),
                   [method, n](ScriptObject* self, std::span<const std::any> args) -> std::any
                   {
                       Detail::CheckCount(n, sizeof...(P), args.size());
                       T* object = dynamic_cast<T*>(self);
                       if (object == nullptr)
                           throw ScriptCallError("script call " + n + ": no instance of its type");
                       return Call<R, P...>(n, args, [object, method](auto&&... a)
                                            { return (object->*method)(std::forward<decltype(a)>(a)...); });
                   });
    }

    template <class R, class... P> ScriptClass& Static(std::string name, R (*function)(P...))
    {
        const std::string n = name;
        return Add(std::move(name), true, sizeof...(P),
                   [function, n](ScriptObject*, std::span<const std::any> args) -> std::any
                   {
                       Detail::CheckCount(n, sizeof...(P), args.size());
                       return Call<R, P...>(n, args, [function](auto&&... a)
                                            { return function(std::forward<decltype(a)>(a)...); });
                   });
    }

private:
    template <class R, class... P, class F>
    static std::any Call(const std::string& name, std::span<const std::any> args, F&& f)
    {
        return CallAt<R, P...>(name, args, std::forward<F>(f), std::index_sequence_for<P...>{});
    }
    template <class R, class... P, class F, size_t... I>
    static std::any CallAt(const std::string& name, std::span<const std::any> args, F&& f,
                           std::index_sequence<I...>)
    {
        (void)args;
        (void)name;
        // Arguments converted (and checked) before the call.
        auto converted = std::make_tuple(Detail::ScriptArgument<P>(args[I], name, I)...);
        return Detail::ScriptResult<R>([&] { return f(std::get<I>(converted)...); });
    }

    ScriptClass& Add(std::string name, bool isStatic, size_t count,
                     std::function<std::any(ScriptObject*, std::span<const std::any>)> invoke)
    {
        _type.methods.push_back(ScriptMethod{std::move(name), isStatic, count, std::move(invoke)});
        return *this;
    }

    ScriptType& _type;
};

// The registry of built-in script types.
class ScriptTypes
{
public:
    template <class T> static void Register(std::string_view fullName)
    {
        static_assert(std::is_base_of_v<ScriptObject, T>, "script types derive from ScriptObject");
        ScriptType type;
        type.fullName = std::string(fullName);
        if constexpr (std::is_default_constructible_v<T>)
            type.create = [] { return std::unique_ptr<ScriptObject>(new T()); };
        ScriptClass<T> declaration(type);
        T::Declare(declaration);
        Add(std::move(type));
    }
    static void Unregister(std::string_view fullName);
    // Null when no class has that name.
    static std::shared_ptr<const ScriptType> Find(std::string_view fullName);

private:
    static void Add(ScriptType type);
};

} // namespace FrameWork
