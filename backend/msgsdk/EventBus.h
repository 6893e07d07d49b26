#pragma once
// The SDK's small event bus for the script assembly: handlers in order of registration. Main thread.
#include "backend/msgsdk/Delegate.h"

#include <string>
#include <vector>

namespace QuilloMsgSDK
{

class Event
{
public:
    virtual ~Event() = default;
    virtual std::string getName() const = 0;
};

struct EventType
{
    static constexpr const char* ON_RECEIVE_MESSAGE = "on.receive.message";
};

class EventBus
{
public:
    using EventHandler = Delegate<void(const Event&)>;

    static void Register(EventHandler handler);
    // Removes the first registration of that handler.
    static void UnRegister(const EventHandler& handler);
    static void Send(const Event& event);
    static void ResetForTests();

private:
    static std::vector<EventHandler>& eventEntities();
};

} // namespace QuilloMsgSDK
