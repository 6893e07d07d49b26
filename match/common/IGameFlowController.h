#pragma once
// What the roster and the characters ask of the battle controller, which registers itself here when it
// exists. Main thread only.
#include <cstdint>

namespace Wobbly
{

class PlayerWrapper;

class IGameFlowController
{
public:
    virtual ~IGameFlowController() = default;

    // The registered controller, or null before it exists.
    static IGameFlowController* Instance();
    static void SetInstance(IGameFlowController* controller);

    // True while the battle still accepts participants.
    virtual bool IsWaiting() const = 0;
    // The number of playing characters changed with this participant's start or stop; the clients are
    // told the count and the participant's state.
    virtual void NotifyCurrentPlayers(int32_t count, const PlayerWrapper& record) = 0;
};

} // namespace Wobbly
