#pragma once
// The battle controller's view of the level flow of the current level scene: its state and the
// state-change callback, the per-frame step the server drives, the leave notices and the battle report
// at game over. Main thread only.
#include "framework/config/AppConfigModel.h"
#include "match/common/MatchEnums.h"

#include <functional>

namespace Corvid::Network
{
class Player;
}

namespace Wobbly
{

class IGameFlow
{
public:
    using StateChanged = std::function<void(GameState)>;

    virtual ~IGameFlow() = default;

    virtual const StateChanged& OnServerStateChanged() const = 0;
    virtual void SetOnServerStateChanged(StateChanged handler) = 0;
    virtual bool IsInitCompleted() const = 0;
    virtual GameState State() const = 0;
    // One step of the level's state machine (server and host, once per frame).
    virtual void DoUpdate() = 0;
    // A room participant left: PlayerLeftRoomServer on a server or host with every leave, PlayerLeftRoom
    // on the server once the battle no longer waits.
    virtual void PlayerLeftRoom(Corvid::Network::Player* player) = 0;
    virtual void PlayerLeftRoomServer(Corvid::Network::Player* player) = 0;
    // The battle report to the backend at game over. `done` runs once, on the main thread or at once: true
    // when the report was taken or there is no backend to take it, false when it finally failed.
    virtual void PostDataToLobbyServer(GameMode gameMode, std::function<void(bool delivered)> done) = 0;
};

} // namespace Wobbly
