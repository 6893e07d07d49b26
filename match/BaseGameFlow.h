#pragma once
// The base of every level flow: the level's GameState with its change callback, which is told the new
// state before it is stored (a listener that reads State still sees the previous one), and the init
// flag. The level state machine (CorvidGameFlowManager) derives from it.
#include "match/IGameFlow.h"
#include "net/objects/views/NetworkViewBehaviour.h"

#include <cstdint>

namespace Wobbly
{

// The appraisal scene of a level: DonotCare 0, then Scene_1 to Scene_33 as 1 to 33.
enum class GameScene : int32_t
{
    DonotCare = 0,
};

class BaseGameFlow : public Corvid::Network::NetworkViewBehaviour, public IGameFlow
{
public:
    const StateChanged& OnServerStateChanged() const override { return _onServerStateChanged; }
    void SetOnServerStateChanged(StateChanged handler) override
    {
        _onServerStateChanged = std::move(handler);
    }
    bool IsInitCompleted() const override { return _isInitCompleted; }
    GameState State() const override { return _state; }

    virtual void Init() = 0;
    virtual void Deinit() = 0;
    virtual void DoAppraises(GameScene scene) { (void)scene; }

    CORVID_RPC_CLASS(BaseGameFlow, NetworkViewBehaviour)

protected:
    // A different state goes to the listener first, then becomes the state.
    void SetState(GameState state);

    StateChanged _onServerStateChanged;
    bool _isInitCompleted = false;
    GameState _state = GameState::Init;
};

} // namespace Wobbly
