#pragma once
// Objects a character can grab, and the only kind there is, the egg. Grabbing and releasing are decided
// on the server (GrabBehaviour); what a grabbed object does is its own.
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Engine
{
class Rigidbody;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class GrabBehaviour;

class Grabable : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    bool isGrabed = false;
    GrabBehaviour* graber = nullptr;

    virtual void OnGrabed(Engine::SceneObject* grabber) = 0;
    virtual void OnRelease() = 0;

    CORVID_RPC_CLASS(Grabable, NetworkBehaviorAdapter)
};

// The egg reacts to neither; its body is found on first use.
class GrabableEgg : public Grabable
{
public:
    void OnGrabed(Engine::SceneObject* grabber) override { (void)grabber; }
    void OnRelease() override {}
    void RpcOnGrabed(Engine::SceneObject* grabber) { OnGrabed(grabber); }
    void RpcOnRelease() { OnRelease(); }
    Engine::Rigidbody* rigidbody();

    CORVID_RPC_CLASS(GrabableEgg, Grabable)

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};

} // namespace Wobbly
