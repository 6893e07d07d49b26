#pragma once
// The flight items: a launch straight up, then a glide at `buoyancyForce` whenever the user sinks, for
// `fallDelay` + `itemDuration`. `HeliCap` is the ordinary item (a jump attack ends it); `HeliCapAdd`
// is the Fly levels' flight: it stays in the slot, spends one of the user's flights and counts flights
// in a row. The flight runs where the user is simulated (its phone, or the server for bots and
// command-driven humans), which ends it; the server ends every flight at the latest after the whole
// flight and one second more, and takes the end request ("CmdDestroyHeliCap") only from the peer that
// controls the user's character.
#include "items/ItemBase.h"

namespace Wobbly
{

class HeliCap : public ItemBase
{
public:
    // Seconds past the whole flight after which the server ends a flight its user never ended.
    static constexpr float kServerGrace = 1.0f;
    static constexpr uint32_t kFlightsInARowConfig = 42;
    static constexpr uint32_t kFlightsInARowMedal = 43;

    void OnUsed() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

    void RpcUseClient();
    // The end of the flight, asked by the peer that simulates it.
    void CmdDestroyHeliCap();
    bool EndRequested() const { return hasSendDestroy; }
    // The whole flight: fall delay and flight time.
    float WholeFlight() const { return fallDelay + itemDuration; }

    void Fields(Engine::FieldVisitor& f);

    float jumpForce = 0.0f;
    float buoyancyForce = 0.0f;
    float itemDuration = 0.0f;
    float fallDelay = 0.5f;
    float itemTime = 0.0f;
    bool isUsed = false;
    bool isHighJumpUpDownSpawned = false;
    float tick = 0.0f;
    bool hasSendDestroy = false;

    CORVID_RPC_CLASS(HeliCap, ItemBase, CORVID_RPC_SERVER_ONLY(RpcUseClient),
                     ::Corvid::Network::RpcMethod::Of<&HeliCap::CmdDestroyHeliCap>(
                         "CmdDestroyHeliCap", ::Corvid::Network::RpcDirection::Unrestricted))

protected:
    // The Fly levels' variant.
    virtual bool Repeating() const { return false; }
    // Launches the user where it is simulated.
    void Launch(AdvancedWalkerController& walker);
    bool SimulatedHere() const;
    void DescentEffect(bool timed);
    void RequestEnd();
    void DestroyOnServer();

private:
    Engine::Routine RemoveDescentLater();
    Engine::RoutineHandle descentRemoval;
    bool launchedHere = false;
};

class HeliCapAdd : public HeliCap
{
public:
    void OnUsed() override;

    CORVID_RPC_CLASS(HeliCapAdd, HeliCap)

protected:
    bool Repeating() const override { return true; }
};

} // namespace Wobbly
