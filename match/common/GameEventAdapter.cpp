#include "match/common/GameEventAdapter.h"

#include "engine/services/Log.h"

namespace Wobbly
{

uint64_t Detail::NextSubscriptionId()
{
    static uint64_t next = 0;
    return ++next;
}

void Detail::ReportSubscriberFault(const char* eventName, const char* what)
{
    Engine::Log::Exception(std::string("GameEventAdapter.") + eventName + ": a subscriber threw (" + what +
                           "); the other subscribers still run");
}

void GameEventAdapter::Dispose()
{
    OnStartClient.Clear();
    OnClientCameraAnimation.Clear();
    OnClientGameOver.Clear();
    OnClientExitGame.Clear();
    OnPlayerCountChanged.Clear();
    OnNetworkError.Clear();
    OnClientCount.Clear();
    OnClientGameStart.Clear();
    OnServerGameStart.Clear();
}

} // namespace Wobbly
