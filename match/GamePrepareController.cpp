#include "match/GamePrepareController.h"

#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "match/NetworkStart.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Room.h"

namespace Wobbly
{

bool GamePrepareController::WaitingOver(const GamePrepareController* controller)
{
    return !controller->_isWaiting;
}

Engine::Routine GamePrepareController::WaitAndGroupPlayers(RuntimeType role)
{
    (void)role;
    _waitStart = Engine::Time::TimeSinceStart();
    StartRoutine(CheckUselessWaiting());
    co_await Engine::WaitUntil(&GamePrepareController::WaitingOver, this);
}

int32_t GamePrepareController::UserCount()
{
    const Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom();
    return room && room->PlayerCount() > 0 ? room->PlayerCount() - 1 : 0;
}

Engine::Routine GamePrepareController::CheckUselessWaiting()
{
    int32_t counter = 0;
    while (_isWaiting)
    {
        if (counter > uselessWaitingLimit)
        {
            Engine::Log::Info("waiting: no player for " + std::to_string(counter) +
                              " checks, closing the room and stopping the server");
            if (Corvid::Network::Room* room = Corvid::Network::CorvidNetwork::CurrentRoom())
                room->SetIsOpen(false);
            if (_networkStart != nullptr)
                _networkStart->StartRoutine(_networkStart->StopServer(""));
            co_return;
        }
        counter = UserCount() > 0 ? 0 : counter + 1;
        co_await Engine::WaitForSeconds(1.0f);
    }
}

} // namespace Wobbly
