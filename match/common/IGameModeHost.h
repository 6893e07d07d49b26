#pragma once
// What the match definition asks of the battle controller that owns it: the controller's network view,
// through which it tells every peer to load the level scene, and the number of levels played so far.
// Beside IGameFlowController, which is what the roster and the characters ask of the same controller.
#include <cstdint>

namespace Corvid::Network
{
class CorvidNetworkView;
}

namespace Wobbly
{

class IGameModeHost
{
public:
    virtual ~IGameModeHost() = default;

    // The controller's network view; null while it has none.
    virtual Corvid::Network::CorvidNetworkView* ControllerView() = 0;
    // Levels of this battle that have ended.
    virtual int32_t CompletedLevelCount() const = 0;
};

} // namespace Wobbly
