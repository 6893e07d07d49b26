/*
 * The server's start step reads the transform and broadcasts that one position by method name;
 * each receiving client moves its object there and drops the component.
 */
#include "gear/core/SetPositionOnce.h"

#include "engine/scene/Transform.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/CorvidVector.h"

namespace Wobbly
{

void SetPositionOnce::OnStartInit()
{
    NetworkBehaviorAdapter::OnStartInit();
    if (!isServer())
        return;
    const Engine::Vector3 position = GetTransform()->Position();
    ClientRpc("RpcSetPositionClient",
              Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(
                  Corvid::Network::CorvidVector3{position.x, position.y, position.z})}}));
    Engine::Object::Destroy(this);
}

void SetPositionOnce::RpcSetPositionClient(Engine::Vector3 position)
{
    // A host receives its own broadcast but already holds the right position. `correctPosition`
    // lets only the first call through, so a repeated one can't move the object again.
    if (isServer() || correctPosition)
        return;
    correctPosition = true;
    GetTransform()->SetPosition(position);
    Engine::Object::Destroy(this);
}

void SetPositionOnce::OnDestroyed()
{
    if (Corvid::Network::CorvidNetworkView* view = corvidView())
        view->shouldRefreshRpcComponentCache = true;
}

} // namespace Wobbly
