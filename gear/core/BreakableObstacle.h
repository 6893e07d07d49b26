#pragma once
// An obstacle that plays its break animation and disappears when a character's attack hits it. The
// server takes the hit, tells the clients to play "break" and removes the obstacle over the network
// `delayDestroyTime` later, so no peer keeps an obstacle the others lost.
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

class PlayerBase;

class BreakableObstacle : public CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void OnDestroyed() override;

    // Server: a grab, special or jump attack of `attacker` hit the obstacle (the character classes
    // call it).
    void BeAttack(PlayerBase* attacker);
    // Server to clients: the break animation.
    void RPCBreak();
    void DelayDestroy();

    float delayDestroyTime = 1.0f;
    bool isBreaking = false;
    Engine::Ref<Engine::Animator> ani;
    int32_t aniIdle = 0;
    int32_t aniBreak = 0;
    int32_t aniTime = 0;

    CORVID_RPC_CLASS(BreakableObstacle, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RPCBreak))

private:
    void Init();
};

} // namespace Wobbly
