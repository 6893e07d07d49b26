#pragma once
// A callable that can be compared, as the worker queue's removal and the event bus's unregistration
// need: two delegates are equal when they call the same method on the same target (or the same free
// function); a delegate made from any other callable equals only its own copies.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

namespace QuilloMsgSDK
{

template <class Signature> class Delegate;

template <class... Args> class Delegate<void(Args...)>
{
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free (or static) function.
    Delegate(void (*function)(Args...)) : _call(function), _type(&typeid(function))
    {
        if (function == nullptr)
        {
            _call = nullptr;
            _type = nullptr;
            return;
        }
        StoreKey(function);
    }

    // A method of an object.
    template <class T>
    Delegate(T* target, void (T::*method)(Args...))
        : _call([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }),
          _target(target), _type(&typeid(method))
    {
        StoreKey(method);
    }

    // Any other callable: equal only to its copies.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_v<F&, Args...>) Delegate(F callable)
        : _call(std::move(callable)), _type(&typeid(Delegate))
    {
        static std::atomic<uint64_t> next{1};
        StoreKey(next.fetch_add(1));
    }

    explicit operator bool() const { return static_cast<bool>(_call); }
    void operator()(Args... args) const { _call(std::forward<Args>(args)...); }

    bool operator==(const Delegate& other) const
    {
        if (!_call || !other._call)
            return !_call && !other._call;
        return _target == other._target && _type != nullptr && other._type != nullptr &&
               *_type == *other._type && _key == other._key;
    }

private:
    template <class K> void StoreKey(const K& key)
    {
        static_assert(sizeof(K) <= sizeof(_key), "the key of a method fits");
        std::memcpy(_key.data(), &key, sizeof(K));
    }

    std::function<void(Args...)> _call;
    const void* _target = nullptr;
    const std::type_info* _type = nullptr;
    std::array<unsigned char, 16> _key{};
};

} // namespace QuilloMsgSDK
