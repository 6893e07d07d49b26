#include "backend/msgsdk/EventBus.h"

#include <algorithm>

namespace QuilloMsgSDK
{

std::vector<EventBus::EventHandler>& EventBus::eventEntities()
{
    static std::vector<EventHandler> handlers;
    return handlers;
}

void EventBus::Register(EventHandler handler)
{
    eventEntities().push_back(std::move(handler));
}

void EventBus::UnRegister(const EventHandler& handler)
{
    std::vector<EventHandler>& handlers = eventEntities();
    const auto it = std::find(handlers.begin(), handlers.end(), handler);
    if (it != handlers.end())
        handlers.erase(it);
}

void EventBus::Send(const Event& event)
{
    // A handler may register or unregister others.
    const std::vector<EventHandler> handlers = eventEntities();
    for (const EventHandler& handler : handlers)
        if (handler)
            handler(event);
}

void EventBus::ResetForTests()
{
    eventEntities().clear();
}

} // namespace QuilloMsgSDK
