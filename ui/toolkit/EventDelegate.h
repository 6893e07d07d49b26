#pragma once
// One entry of a callback list (the finish list of a curve tweener): a plain callback, or a component
// and the name of one of its listed methods (DelegateMembers.h), found by name the first time the entry
// runs, with optional arguments. Entries can be one-shot. Main thread only.
//
//     EventDelegate::Add(&tweener->OnFinished, EventDelegate::Callback([] { ... }), /*oneShot*/ true);
//     EventDelegate::Add(&list, EventDelegate::Callback::Method(panel, "OnShown"));
#include "engine/scene/Ref.h"
#include "ui/toolkit/DelegateMembers.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork::Tween
{

class EventDelegate;
using EventDelegateList = std::vector<std::shared_ptr<EventDelegate>>;

class EventDelegate
{
public:
    // A callable without arguments. Copies of one plain callback are the same callback; a plain callback
    // has a name of its own (given, or made unique), a method callback its component and method name.
    class Callback
    {
    public:
        Callback() = default;
        Callback(std::function<void()> call, std::string_view name = {});
        // A listed method of the component, found by name when the entry first runs.
        static Callback Method(Engine::Component* target, std::string_view methodName);

        // Present: holds a callable or names a method.
        explicit operator bool() const { return _call != nullptr || !_methodName.empty(); }
        Engine::Component* Target() const { return _target.Get(); }
        bool HasTarget() const { return _hasTarget; }
        const std::string& MethodName() const { return _methodName; }
        // Runs the held callable (a method callback holds one once resolved).
        void operator()() const;
        bool HoldsCallable() const { return _call != nullptr; }
        // The same callable, or the same component and method name.
        bool operator==(const Callback& other) const;

    private:
        friend class EventDelegate;
        std::shared_ptr<const std::function<void()>> _call;
        Engine::Ref<Engine::Component> _target;
        bool _hasTarget = false;
        std::string _methodName;
    };

    // An argument of a named method.
    class Parameter
    {
    public:
        Engine::Ref<Engine::Object> Obj;
        std::string Field;
        DelegateType ExpectedType;
        bool Cached = false;
        const DelegateMember* PropInfo = nullptr;
        const DelegateMember* FieldInfo = nullptr;

        Parameter() = default;
        explicit Parameter(DelegateValue value) : _mValue(std::move(value)), _hasValue(true) {}
        Parameter(Engine::Object* obj, std::string_view field) : Obj(obj), Field(field) {}

        // The fixed value when set; else the named property, then field, of Obj; else Obj itself; else
        // nothing (a value type) or a null object.
        DelegateValue Value();
        void SetValue(DelegateValue value)
        {
            _mValue = std::move(value);
            _hasValue = true;
        }
        // The fixed value's type when set, "void" without Obj, else Obj's class.
        DelegateType Type() const;

    private:
        DelegateValue _mValue;
        bool _hasValue = false;
    };

    EventDelegate() = default;
    explicit EventDelegate(Callback call) { Set(std::move(call)); }
    EventDelegate(Engine::Component* target, std::string_view methodName) { Set(target, methodName); }

    bool OneShot = false;

    Engine::Component* Target() const { return _mTarget.Get(); }
    const std::string& MethodName() const { return _mMethodName; }
    // The arguments of a named method, sized to its parameters when it was found.
    std::vector<Parameter>& Parameters() { return _mParameters; }
    // Resolves when not resolved yet; a plain callback, or a target with a method name.
    bool Valid();

    void Set(Callback call);
    void Set(Engine::Component* target, std::string_view methodName);
    // Runs the callable or the found method; false when nothing was called.
    bool Execute();
    void Clear();

    // With none: not valid. With a callback: the held callable, or the same target and method name.
    bool Equals(const Callback& call) const;
    bool Equals(const EventDelegate& other) const;

    static int32_t SHash();
    int32_t GetHashCode() const { return SHash(); }

    // --- list operations; an absent list is a null pointer ---
    static void Execute(EventDelegateList* list);
    // Replaces the list's contents by one entry; null for an absent list.
    static std::shared_ptr<EventDelegate> Set(EventDelegateList* list, Callback call);
    static void Set(EventDelegateList* list, std::shared_ptr<EventDelegate> entry);
    static std::shared_ptr<EventDelegate> Add(EventDelegateList* list, Callback call, bool oneShot = false);
    static void Add(EventDelegateList* list, const EventDelegate& entry);
    static void Add(EventDelegateList* list, const EventDelegate& entry, bool oneShot);
    static bool Remove(EventDelegateList* list, const Callback& call);

private:
    void Cache();

    Engine::Ref<Engine::Component> _mTarget;
    std::string _mMethodName;
    std::vector<Parameter> _mParameters;
    Callback _mCachedCallback;
    bool _mRawDelegate = false;
    bool _mCached = false;
    const DelegateMember* _mMethod = nullptr;
    // The found method returns a value: the entry is never called.
    bool _mReturnsValue = false;
    std::vector<DelegateValue> _mArgs;
};

} // namespace FrameWork::Tween
