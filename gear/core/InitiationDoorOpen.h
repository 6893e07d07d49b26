#pragma once
// A start gate that slides away along its own -Z a fixed time after the game starts, on the server and
// on every client alike, until it is below the level floor.
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

class InitiationDoorOpen : public CorvidGearBase
{
public:
    static constexpr float kGoneHeight = -3.9f;

    // Replaces the base's server start: the gate only waits for the game start.
    void OnStartServer() override;
    void OnDestroyed() override;

    void StartDoorOpen();
    // Server to clients.
    void RpcDoorOpen();
    // One slide step.
    void DoorOpenClient();
    bool Sliding() const { return sliding; }

    void Fields(Engine::FieldVisitor& f);

    float openSpeed = 10.0f;
    float startTime = 3.0f;

    CORVID_RPC_CLASS(InitiationDoorOpen, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcDoorOpen))

private:
    void Slide();

    uint64_t gameStart = 0;
    bool sliding = false;
    float stepTime = 0.0f;
};

} // namespace Wobbly
