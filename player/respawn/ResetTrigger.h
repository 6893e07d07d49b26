#pragma once
// Reset volumes under the course. A character that falls into one is reset onto its save point, or,
// for a finishing volume, finished; the battle server decides. `ResetTriggerForLevel32` is the
// red-light level's volume (it releases a bot from the doll's freeze, or removes the character), and
// `ResetTriggerForLevel6` the pearl level's, which exists on the server only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Corvid::Network
{
class CorvidNetworkView;
}

namespace Wobbly
{

class ResetTrigger : public Engine::Component
{
public:
    void Fields(Engine::FieldVisitor& f);
    void OnTriggerEnter(Engine::Collider& other) override;

    // Server: removes the view's object over the network; nothing elsewhere.
    static void NetworkDestroy(Corvid::Network::CorvidNetworkView* view);
    // The battle controller exists and this process is the server.
    static bool OnBattleServer();

    // The volume is a finishing line for the fallen character instead of a respawn.
    bool Finished_NoReset = false;
};

class ResetTriggerForLevel32 : public Engine::Component
{
public:
    // The bot's animation factor that froze it under the doll's gaze.
    static constexpr float kFrozenAnimationScale = 0.0001f;

    void Fields(Engine::FieldVisitor& f);
    void OnTriggerEnter(Engine::Collider& other) override;

    // Removes the character's networked object instead of resetting it.
    bool destoryNotReset = false;
    // The level's doll (a component that implements `IWoodenMan`).
    Engine::Ref<Engine::Component> woodenMan;
};

class ResetTriggerForLevel6 : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnBegin() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    CORVID_RPC_CLASS(ResetTriggerForLevel6, NetworkBehaviorAdapter)
};

} // namespace Wobbly
