/*
 * Stores a call either as a plain callable or as a component and method name, and runs it alone or
 * as part of a list. The first Valid or Execute goes through Cache, which looks the name up once;
 * Set and Clear undo that. A method without parameters is wrapped into a callable, while one with
 * parameters is invoked with arguments read afresh from the Parameter entries. The list functions
 * hold entries by shared pointer, so a callback may change the list that is running it.
 */
#include "ui/toolkit/EventDelegate.h"

#include "engine/services/Log.h"

#include <atomic>

namespace FrameWork::Tween
{
namespace
{
std::string JoinTypes(const std::vector<DelegateType>& types)
{
    if (types.empty())
        return "no arguments";
    std::string out;
    for (size_t i = 0; i < types.size(); ++i)
    {
        if (i > 0)
            out += ", ";
        out += types[i].name;
    }
    return out;
}

// Names the types of the actual values for the error text; an argument without a value appears as
// "void".
std::string JoinValueTypes(const std::vector<DelegateValue>& values)
{
    if (values.empty())
        return "no arguments";
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            out += ", ";
        out += DelegateType::OfValue(values[i]).name;
    }
    return out;
}
} // namespace

// --- Callback ---

EventDelegate::Callback::Callback(std::function<void()> call, std::string_view name)
{
    // Shared by all unnamed callbacks, so the first is "callback#1"; a plain counter is enough on
    // one thread.
    static uint64_t next = 0;
    // An empty function leaves callable and name unset, so the callback tests false and Set leaves
    // its entry cleared.
    if (!call)
        return;
    // Copies share this pointer, and its address is the callback's identity, as std::function has
    // no comparison of its own.
    _call = std::make_shared<const std::function<void()>>(std::move(call));
    _methodName = name.empty() ? "callback#" + std::to_string(++next) : std::string(name);
}

EventDelegate::Callback EventDelegate::Callback::Method(Engine::Component* target,
                                                        std::string_view methodName)
{
    Callback c;
    c._target = target;
    // Remembers that a component was given, even after it is destroyed and Target() returns null.
    c._hasTarget = target != nullptr;
    c._methodName = std::string(methodName);
    return c;
}

void EventDelegate::Callback::operator()() const
{
    if (_call)
    {
        const auto keep = _call; // the call may replace this callback
        (*keep)();
    }
}

bool EventDelegate::Callback::operator==(const Callback& other) const
{
    if (_call != nullptr && _call == other._call)
        return true;
    // Plain callbacks have no target and fail here, so two of them with the same given name still
    // differ.
    return _hasTarget && other._hasTarget && _target.Get() == other._target.Get() &&
           _methodName == other._methodName;
}

// --- Parameter ---

DelegateValue EventDelegate::Parameter::Value()
{
    if (_hasValue)
        return _mValue;
    Engine::Object* obj = Obj.Get();
    auto* component = dynamic_cast<Engine::Component*>(obj);
    // The lookup is done once, even if it finds nothing. While Cached is true, a later change of
    // Obj or Field does not start a new one.
    if (!Cached)
    {
        Cached = true;
        if (component != nullptr && !Field.empty())
        {
            PropInfo = FindDelegateMember(*component, Field, DelegateMember::Kind::Property);
            if (PropInfo == nullptr)
                FieldInfo = FindDelegateMember(*component, Field, DelegateMember::Kind::Field);
        }
    }
    if (component != nullptr && PropInfo != nullptr)
        return PropInfo->read(*component);
    if (component != nullptr && FieldInfo != nullptr)
        return FieldInfo->read(*component);
    // Also reached when Field is empty or names no listed member: the object itself becomes the
    // argument.
    if (obj != nullptr)
        return obj;
    if (ExpectedType.IsValueType())
        return {};
    // The cast makes the value hold a null object pointer, as opposed to the empty value returned
    // above.
    return static_cast<Engine::Object*>(nullptr);
}

DelegateType EventDelegate::Parameter::Type() const
{
    if (_hasValue)
        return DelegateType::OfValue(_mValue);
    if (Obj.Get() == nullptr)
        return {};
    return DelegateType::OfValue(Obj.Get());
}

// --- EventDelegate ---

void EventDelegate::Clear()
{
    _mTarget = nullptr;
    _mMethodName.clear();
    _mParameters.clear();
    _mCachedCallback = Callback();
    _mRawDelegate = false;
    // Makes the next Valid or Execute look the method up again. OneShot is the one setting that
    // Clear leaves alone.
    _mCached = false;
    _mMethod = nullptr;
    _mReturnsValue = false;
    _mArgs.clear();
}

void EventDelegate::Set(Callback call)
{
    // The callback was taken by value, so it survives this even if it came from this entry.
    Clear();
    if (!call)
        return;
    // With a living component only the pair of target and name is kept, and the method is looked
    // up again on first use.
    if (call._hasTarget && call.Target() != nullptr)
    {
        _mTarget = call.Target();
        _mMethodName = call._methodName;
        _mRawDelegate = false;
        return;
    }
    // A method callback whose component is null or gone also ends here: it has a name but no
    // callable, so Valid and Execute return false.
    _mMethodName = call._methodName;
    _mRawDelegate = true;
    _mCachedCallback = std::move(call);
}

void EventDelegate::Set(Engine::Component* target, std::string_view methodName)
{
    Clear();
    _mTarget = target;
    _mMethodName = std::string(methodName);
}

void EventDelegate::Cache()
{
    // Set before the lookup, so a name that is not found is logged once and not searched for again
    // on each Execute.
    _mCached = true;
    if (_mRawDelegate)
        return;
    Engine::Component* target = _mTarget.Get();
    if (_mCachedCallback.HoldsCallable() && _mCachedCallback.Target() == target &&
        _mCachedCallback.MethodName() == _mMethodName)
        return;
    if (target == nullptr || _mMethodName.empty())
        return;
    const DelegateMember* method = FindDelegateMember(*target, _mMethodName, DelegateMember::Kind::Method);
    if (method == nullptr)
    {
        Engine::Log::Error("Could not find method '" + _mMethodName + "' on " + DelegateClassName(*target));
        return;
    }
    _mMethod = method;
    if (!method->returnsVoid)
    {
        Engine::Log::Error(DelegateClassName(*target) + "." + _mMethodName +
                           " must have a 'void' return type.");
        _mReturnsValue = true;
        return;
    }
    if (method->parameters.empty())
    {
        // The callable holds a Ref and not a raw pointer, so running it after the component is
        // destroyed does nothing.
        Engine::Ref<Engine::Component> ref(target);
        const DelegateMember::Invoker invoke = method->invoke;
        _mCachedCallback._call = std::make_shared<const std::function<void()>>(
            [ref, invoke]
            {
                std::string reason;
                if (Engine::Component* t = ref.Get())
                    invoke(*t, {}, reason);
            });
        // With target and name filled in, the callable compares equal to a method callback for the
        // same pair.
        _mCachedCallback._target = target;
        _mCachedCallback._hasTarget = true;
        _mCachedCallback._methodName = _mMethodName;
        _mParameters.clear();
        _mArgs.clear();
        return;
    }
    // Resizing keeps arguments that are already there, such as those copied by Add; surplus ones
    // are dropped and absent ones start empty.
    _mParameters.resize(method->parameters.size());
    for (size_t i = 0; i < method->parameters.size(); ++i)
        _mParameters[i].ExpectedType = method->parameters[i];
}

// Says whether there is a callable or a living target with a name, not that Execute will succeed:
// a name that was not found still counts as valid.
bool EventDelegate::Valid()
{
    if (!_mCached)
        Cache();
    return (_mRawDelegate && _mCachedCallback.HoldsCallable()) ||
           (_mTarget.Get() != nullptr && !_mMethodName.empty());
}

bool EventDelegate::Execute()
{
    if (!_mCached)
        Cache();
    if (_mCachedCallback.HoldsCallable())
    {
        // The copy keeps the callable alive if the call clears or replaces this entry.
        const auto call = _mCachedCallback._call;
        (*call)();
        return true;
    }
    Engine::Component* target = _mTarget.Get();
    if (_mMethod == nullptr || _mReturnsValue || target == nullptr)
        return false;
    std::string reason;
    const DelegateMember* method = _mMethod;
    _mArgs.clear();
    // Properties and fields are read now, so each call sees their current values.
    for (Parameter& p : _mParameters)
        _mArgs.push_back(p.Value());
    // A failed conversion is logged but still returns true: a string passed to a float parameter
    // reports "Expected: float" and "Received: string".
    if (!method->invoke(*target, _mArgs, reason))
    {
        std::string text = "Error calling ";
        text += DelegateClassName(*target) + ".";
        text += _mMethodName + ": " + reason + "\n  Expected: " + JoinTypes(method->parameters) +
                "\n  Received: " + JoinValueTypes(_mArgs) + "\n";
        Engine::Log::Error(text);
    }
    _mArgs.clear();
    return true;
}

bool EventDelegate::Equals(const Callback& call) const
{
    // An empty callback matches an entry that is not valid; asking may resolve the entry and log.
    if (!call)
        return !const_cast<EventDelegate*>(this)->Valid();
    if (_mCachedCallback.HoldsCallable() && _mCachedCallback == call)
        return true;
    // Needs no lookup, so Add and Remove can match an entry that has not run yet.
    return call.HasTarget() && _mTarget.Get() == call.Target() && _mMethodName == call.MethodName();
}

bool EventDelegate::Equals(const EventDelegate& other) const
{
    // Arguments and OneShot do not count: the same method with other arguments is the same entry.
    return _mTarget.Get() == other._mTarget.Get() && _mMethodName == other._mMethodName;
}

int32_t EventDelegate::SHash()
{
    // FNV-1a of the class name: one value for every entry.
    static const int32_t hash = []
    {
        uint32_t h = 2166136261u;
        for (char c : std::string_view("EventDelegate"))
            h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return static_cast<int32_t>(h);
    }();
    return hash;
}

void EventDelegate::Execute(EventDelegateList* list)
{
    if (list == nullptr)
        return;
    for (size_t i = 0; i < list->size();)
    {
        // This copy keeps the entry alive when its own call removes it from the list.
        const std::shared_ptr<EventDelegate> entry = (*list)[i];
        if (entry == nullptr)
        {
            ++i;
            continue;
        }
        entry->Execute();
        // The size is read again because the call may have shrunk the list; entries it appended
        // run in this same pass.
        if (i >= list->size())
            break;
        // The entry is no longer at its place, so the index stays. With A and B listed, A removing
        // itself leaves B at index 0, which runs next.
        if ((*list)[i] != entry)
            continue;
        if (entry->OneShot)
        {
            // Removed only after its call; the next entry slides into this index, so it is not
            // advanced.
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

std::shared_ptr<EventDelegate> EventDelegate::Set(EventDelegateList* list, Callback call)
{
    if (list == nullptr)
        return nullptr;
    auto entry = std::make_shared<EventDelegate>(std::move(call));
    list->clear();
    list->push_back(entry);
    return entry;
}

void EventDelegate::Set(EventDelegateList* list, std::shared_ptr<EventDelegate> entry)
{
    if (list == nullptr)
        return;
    // The entry was taken by value, so it survives this even if the list held its last other
    // reference.
    list->clear();
    list->push_back(std::move(entry));
}

std::shared_ptr<EventDelegate> EventDelegate::Add(EventDelegateList* list, Callback call, bool oneShot)
{
    if (list == nullptr)
    {
        Engine::Log::Warning("Attempting to add a callback to a list that's null");
        return nullptr;
    }
    // An equal entry is returned as it is, and its OneShot does not change even if the argument
    // differs.
    for (const auto& entry : *list)
        if (entry != nullptr && entry->Equals(call))
            return entry;
    auto entry = std::make_shared<EventDelegate>(std::move(call));
    entry->OneShot = oneShot;
    list->push_back(entry);
    return entry;
}

void EventDelegate::Add(EventDelegateList* list, const EventDelegate& entry)
{
    Add(list, entry, entry.OneShot);
}

void EventDelegate::Add(EventDelegateList* list, const EventDelegate& entry, bool oneShot)
{
    // Without a living target and a name there is no pair to copy, so the callback is added and
    // shares its callable with the source entry.
    if (entry._mRawDelegate || entry._mTarget.Get() == nullptr || entry._mMethodName.empty())
    {
        Add(list, entry._mCachedCallback, oneShot);
        return;
    }
    if (list == nullptr)
    {
        Engine::Log::Warning("Attempting to add a callback to a list that's null");
        return;
    }
    for (const auto& e : *list)
        if (e != nullptr && e->Equals(entry))
            return;
    // The copy starts unresolved and does its own lookup; its arguments are separate from those of
    // the source.
    auto copy = std::make_shared<EventDelegate>(entry._mTarget.Get(), entry._mMethodName);
    copy->OneShot = oneShot;
    copy->_mParameters = entry._mParameters;
    list->push_back(std::move(copy));
}

bool EventDelegate::Remove(EventDelegateList* list, const Callback& call)
{
    if (list == nullptr)
        return false;
    // Stops at the first match, which also avoids using the iterator after the erase.
    for (auto it = list->begin(); it != list->end(); ++it)
        if (*it != nullptr && (*it)->Equals(call))
        {
            list->erase(it);
            return true;
        }
    return false;
}

} // namespace FrameWork::Tween
