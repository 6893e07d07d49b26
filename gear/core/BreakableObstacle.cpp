#include "gear/core/BreakableObstacle.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "gear/core/FloorGearLinks.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Wobbly
{

void BreakableObstacle::InitGearServer()
{
    Init();
}

void BreakableObstacle::InitGearClient()
{
    Init();
}

void BreakableObstacle::Init()
{
    isBreaking = false;
    aniIdle = Engine::Animator::StringToHash("idle");
    aniBreak = Engine::Animator::StringToHash("break");
    aniTime = Engine::Animator::StringToHash("aniTime");
    ani = GetSceneObject()->GetComponentInChildren<Engine::Animator>(true);
    if (Engine::Animator* animation = ani.Get())
    {
        delayDestroyTime = animation->GetFloat(aniTime);
        animation->Play(aniIdle);
    }
}

void BreakableObstacle::BeAttack(PlayerBase*)
{
    if (!isServer() || isBreaking)
        return;
    isBreaking = true;
    Engine::Log::Info("BreakableObstacle: " + GetSceneObject()->GetName() + " broke");
    FloorGear::ClientRpc(*this, "RPCBreak");
    // Without its animation the obstacle neither breaks nor goes, as on the clients.
    if (ani)
        Invoke("DelayDestroy", delayDestroyTime, [this] { DelayDestroy(); });
}

void BreakableObstacle::RPCBreak()
{
    if (!isClient())
        return;
    if (Engine::Animator* animation = ani.Get())
        animation->Play(aniBreak);
}

void BreakableObstacle::DelayDestroy()
{
    Engine::SceneObject* object = GetSceneObject();
    if (object->GetComponent<Corvid::Network::CorvidNetworkView>() != nullptr &&
        Corvid::Network::CorvidNetwork::InRoom())
        Corvid::Network::CorvidNetwork::Destroy(object);
    else
        Engine::Object::Destroy(object);
}

void BreakableObstacle::OnDestroyed()
{
    isBreaking = false;
    CancelInvoke("DelayDestroy");
    CorvidGearBase::OnDestroyed();
}

} // namespace Wobbly
