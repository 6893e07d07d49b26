/*
 * Carries a full pose from the server's start step to the clients through one call. The client's
 * start hook and the call may come in either order, and `correctPosition` is the state that
 * settles which of them decides visibility.
 */
#include "gear/core/SetTransformOnce.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearCommon.h"
#include "net/room/wire/CorvidVector.h"

namespace Wobbly
{

using Corvid::Network::Value;

void SetTransformOnce::OnStartInit()
{
    NetworkBehaviorAdapter::OnStartInit();
    // If the call came first, hiding the object here would leave it hidden, because a second call
    // returns early and never reactivates it.
    if (isClientOnly() && !correctPosition)
        GetSceneObject()->SetActive(false);
}

void SetTransformOnce::OnStartServer()
{
    Engine::Transform* transform = GetTransform();
    const Engine::Vector3 position = transform->Position();
    const Engine::Quaternion rotation = transform->Rotation();
    const Engine::Transform* physicsRoot = transform->Find(GearCommon::kPhysicsRootName);
    const Engine::Vector3 scale =
        physicsRoot != nullptr ? physicsRoot->LocalScale() : Engine::Vector3::Zero();
    ClientRpc("RpcSetPosition",
              Value(Corvid::Network::ObjectArray{
                  {Value(Corvid::Network::CorvidVector3{position.x, position.y, position.z}),
                   Value(Corvid::Network::CorvidQuaternion{rotation.x, rotation.y, rotation.z, rotation.w}),
                   Value(Corvid::Network::CorvidVector3{scale.x, scale.y, scale.z})}}));
    if (isServerOnly())
        Engine::Object::Destroy(this);
}

void SetTransformOnce::RpcSetPosition(Engine::Vector3 position, Engine::Quaternion rotation,
                                      Engine::Vector3 scale)
{
    if (isServer() || correctPosition)
        return;
    correctPosition = true;
    Engine::Transform* transform = GetTransform();
    transform->SetPositionAndRotation(position, rotation);
    // A zero scale stands for a missing child on the server, and it is applied only where this
    // peer has that child.
    if (Engine::Transform* physicsRoot = transform->Find(GearCommon::kPhysicsRootName))
        physicsRoot->SetLocalScale(scale);
    // Shown last, so the object never appears at its old pose.
    GetSceneObject()->SetActive(true);
}

} // namespace Wobbly
