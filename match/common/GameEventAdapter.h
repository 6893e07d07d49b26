#pragma once
// The battle's named events: the one notification channel between the match, characters, gear, items,
// the interface and the front end. Each event keeps an ordered list of subscribers; a raise calls them
// at once on the raiser's thread (always the main thread), in subscription order. No queue, no lock.
//
// The argument types are declared here ahead of their owners, which lie above this library: they are
// passed by pointer or reference only, and the records are structs wherever they are defined.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvid::Network
{
enum class DisconnectCause : std::uint8_t;
}

namespace Wobbly
{

class ItemBase;
class IPlayer;
enum class PlayerState : int32_t;
struct GameMessageStruct;
struct SwitchEnvironmentData;
struct TeamMatesDisplayData;

namespace Detail
{
// Next subscription id, shared by every event so that ids never repeat in the process.
uint64_t NextSubscriptionId();
// Logs a subscriber's exception; the raise goes on with the next subscriber.
void ReportSubscriberFault(const char* eventName, const char* what);
} // namespace Detail

template <typename... Args> class GameEvent
{
public:
    using Handler = std::function<void(Args...)>;
    using Subscription = uint64_t;

    explicit GameEvent(const char* name) : _name(name) {}
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Appends a subscriber; the same callable added twice is called twice. The id removes it again.
    Subscription Add(Handler handler)
    {
        const Subscription id = Detail::NextSubscriptionId();
        if (handler)
            _entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    // Removes that one subscription; false when it is not (or no longer) subscribed. During a raise a
    // removed subscriber that has not run yet is not called.
    bool Remove(Subscription id)
    {
        for (Entry& entry : _entries)
        {
            if (entry.id == id && entry.handler)
            {
                entry.handler.reset();
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear()
    {
        for (Entry& entry : _entries)
            entry.handler.reset();
        Compact();
    }

    size_t Count() const
    {
        size_t count = 0;
        for (const Entry& entry : _entries)
            count += entry.handler ? 1 : 0;
        return count;
    }
    bool Empty() const { return Count() == 0; }
    const char* Name() const { return _name; }

    // Calls the subscribers present when the raise starts; subscribers added meanwhile wait for the
    // next raise. A subscriber that throws is logged and the others still run.
    void Invoke(Args... args)
    {
        if (_entries.empty())
            return;
        ++_raising;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i)
        {
            // Held here: the subscriber may remove itself or add others while it runs.
            const std::shared_ptr<Handler> handler = _entries[i].handler;
            if (!handler)
                continue;
            try
            {
                (*handler)(args...);
            }
            catch (const std::exception& e)
            {
                Detail::ReportSubscriberFault(_name, e.what());
            }
            catch (...)
            {
                Detail::ReportSubscriberFault(_name, "an exception that is no std::exception");
            }
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry
    {
        Subscription id = 0;
        std::shared_ptr<Handler> handler;
    };

    // Removed entries stay in place while a raise walks the list.
    void Compact()
    {
        if (_raising == 0)
            std::erase_if(_entries, [](const Entry& entry) { return !entry.handler; });
    }

    const char* _name;
    std::vector<Entry> _entries;
    int _raising = 0;
};

// Subscriptions that end together: at `Clear` or when the holder goes. `Once` ends its subscription
// before the first call runs, so a handler that raises its own event again is not re-entered. Holders keep
// it as a member and outlive nothing they subscribed to: the events are the hub's, which lives for the
// process.
class EventSubscriptions
{
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    ~EventSubscriptions() { Clear(); }

    template <typename... Args, typename F> void Add(GameEvent<Args...>& event, F handler)
    {
        const auto id = event.Add(std::move(handler));
        _removers.push_back([&event, id] { event.Remove(id); });
    }
    template <typename... Args, typename F> void Once(GameEvent<Args...>& event, F handler)
    {
        auto id = std::make_shared<typename GameEvent<Args...>::Subscription>(0);
        *id = event.Add(
            [&event, id, handler = std::move(handler)](Args... args)
            {
                event.Remove(*id);
                handler(args...);
            });
        _removers.push_back([&event, id] { event.Remove(*id); });
    }
    void Clear()
    {
        for (const auto& remove : _removers)
            remove();
        _removers.clear();
    }

private:
    std::vector<std::function<void()>> _removers;
};

// The hub. Level-scoped subscribers add themselves when created or initialised and remove themselves
// when destroyed or de-initialised; the hub itself lives for the process.
class GameEventAdapter
{
public:
    using Callback = std::function<void()>;

    static inline GameEvent<> OnLevelConfigInit{"OnLevelConfigInit"};
    static inline GameEvent<> OnStartClient{"OnStartClient"};
    static inline GameEvent<> OnClientCameraAnimation{"OnClientCameraAnimation"};
    // The level result text.
    static inline GameEvent<const std::string&> OnClientLevelCompleted{"OnClientLevelCompleted"};
    static inline GameEvent<> OnClientGameOver{"OnClientGameOver"};
    static inline GameEvent<> OnClientExitGame{"OnClientExitGame"};
    static inline GameEvent<int32_t> OnPlayerCountChanged{"OnPlayerCountChanged"};
    static inline GameEvent<> OnNetworkError{"OnNetworkError"};
    static inline GameEvent<> OnClientCount{"OnClientCount"};
    static inline GameEvent<> OnClientGameStart{"OnClientGameStart"};
    static inline GameEvent<> OnServerGameStart{"OnServerGameStart"};
    static inline GameEvent<ItemBase*> OnGetItem{"OnGetItem"};
    static inline GameEvent<int32_t> OnGameTimeSync{"OnGameTimeSync"};
    // Scene name and scene index.
    static inline GameEvent<const std::string&, uint16_t> RequestClientLoadScene{"RequestClientLoadScene"};
    static inline GameEvent<int32_t> OnUpdateHumanNum{"OnUpdateHumanNum"};
    // Is-win flag, game-over flag.
    static inline GameEvent<bool, bool> OnClientPlayerFinish{"OnClientPlayerFinish"};
    static inline GameEvent<IPlayer*> OnClientPlayerGoal{"OnClientPlayerGoal"};
    static inline GameEvent<> OnClientEnterObserve{"OnClientEnterObserve"};
    static inline GameEvent<> OnClientStopObserve{"OnClientStopObserve"};
    static inline GameEvent<> OnAsyncSceneLoaded{"OnAsyncSceneLoaded"};
    static inline GameEvent<int32_t, int32_t> OnClientSyncPoint{"OnClientSyncPoint"};
    // The server's result code.
    static inline GameEvent<int32_t> OnAuthResponseError{"OnAuthResponseError"};
    static inline GameEvent<> OnClientAuthenticated{"OnClientAuthenticated"};
    static inline GameEvent<uint64_t> OnUpdateConferenceId{"OnUpdateConferenceId"};
    // The next scene's name.
    static inline GameEvent<const std::string&> OnBeforeLoadScene{"OnBeforeLoadScene"};
    static inline GameEvent<> OnPostLoadScene{"OnPostLoadScene"};
    static inline GameEvent<bool> OnMatchSuccessc{"OnMatchSuccessc"};
    static inline GameEvent<const SwitchEnvironmentData&> OnSwitchEnvironmentTo{"OnSwitchEnvironmentTo"};
    static inline GameEvent<const Callback&> OnSwitchEnvironmentLeave{"OnSwitchEnvironmentLeave"};
    static inline GameEvent<const SwitchEnvironmentData&> OnCutEnvironmentToNear{"OnCutEnvironmentToNear"};
    static inline GameEvent<const SwitchEnvironmentData&> OnCutEnvironmentToFar{"OnCutEnvironmentToFar"};
    static inline GameEvent<const GameMessageStruct&> GameMessage{"GameMessage"};
    static inline GameEvent<bool> OnTeamBeginMatch{"OnTeamBeginMatch"};
    static inline GameEvent<> OnTeamMatchSuccess{"OnTeamMatchSuccess"};
    static inline GameEvent<bool> OnRankInfoCam{"OnRankInfoCam"};
    static inline GameEvent<bool> OnPlayerInfoCam{"OnPlayerInfoCam"};
    static inline GameEvent<> OnSetUiMainCamPriority{"OnSetUiMainCamPriority"};
    static inline GameEvent<Corvid::Network::DisconnectCause> OnDisconnected{"OnDisconnected"};
    static inline GameEvent<> OnConnected{"OnConnected"};
    // Uid and its new state.
    static inline GameEvent<uint64_t, PlayerState> OnPlayerStateChanged{"OnPlayerStateChanged"};
    static inline GameEvent<const TeamMatesDisplayData&> OnDisplayTeamMates{"OnDisplayTeamMates"};
    static inline GameEvent<> OnHideTeamMatesPreviewAndShowLoading{"OnHideTeamMatesPreviewAndShowLoading"};

    // Empties the nine events of one battle's client flow (start, camera animation, game over, exit,
    // player count, network error, count-down, client and server game start); the others keep their
    // subscribers.
    static void Dispose();
};

} // namespace Wobbly
