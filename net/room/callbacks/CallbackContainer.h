#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Corvid::Network
{

class CallbackTargetRegistry;

namespace CallbackNotification
{
// Defined with the registry; the container template needs them before the registry is complete.
void ApplyTargetChanges(CallbackTargetRegistry& client);
bool IsRemovalPending(const CallbackTargetRegistry& client, const void* target);
void Enter(CallbackTargetRegistry& client);
void Leave(CallbackTargetRegistry& client);
} // namespace CallbackNotification

// The targets of one callback interface, in registration order, and the fan-out of a notification
// to them. Targets enter and leave only through the registry's queued changes.
template <class I> class CallbackContainer
{
public:
    explicit CallbackContainer(CallbackTargetRegistry& client) : _client(client) {}
    CallbackContainer(const CallbackContainer&) = delete;
    CallbackContainer& operator=(const CallbackContainer&) = delete;

    void Add(const void* identity, I* target) { _targets.emplace_back(identity, target); }
    void Remove(const void* identity)
    {
        for (auto it = _targets.begin(); it != _targets.end(); ++it)
        {
            if (it->first == identity)
            {
                _targets.erase(it);
                return;
            }
        }
    }
    std::size_t Count() const { return _targets.size(); }
    CallbackTargetRegistry& Client() const { return _client; }

protected:
    // Applies the queued changes, then calls every target in list order. A target that throws ends
    // the notification and the exception reaches the caller.
    template <class F> void Notify(F&& call)
    {
        CallbackNotification::ApplyTargetChanges(_client);
        Run(call, false);
    }

    // Without applying the queued changes: the targets registered now, minus those whose removal
    // is already queued (a removed target may be gone).
    template <class F> void NotifyRegistered(F&& call) { Run(call, true); }

private:
    template <class F> void Run(F& call, bool skipPendingRemovals)
    {
        struct Scope
        {
            CallbackTargetRegistry& client;
            explicit Scope(CallbackTargetRegistry& c) : client(c) { CallbackNotification::Enter(client); }
            ~Scope() { CallbackNotification::Leave(client); }
        } scope(_client);
        // Changes are held back while any notification runs, so the list is stable here.
        for (std::size_t i = 0; i < _targets.size(); ++i)
        {
            if (skipPendingRemovals && CallbackNotification::IsRemovalPending(_client, _targets[i].first))
            {
                continue;
            }
            call(*_targets[i].second);
        }
    }

    CallbackTargetRegistry& _client;
    std::vector<std::pair<const void*, I*>> _targets;
};

} // namespace Corvid::Network
