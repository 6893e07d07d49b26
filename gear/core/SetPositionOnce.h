#pragma once
// Puts a pre-placed networked object on the clients at the server's position: the server sends it when
// the component starts and removes the component; a client takes the first call and removes it too.
// A removed component marks its view's list of call receivers for a refresh.
#include "engine/math/Vector3.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Wobbly
{

class SetPositionOnce : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnStartInit() override;
    void OnDestroyed() override;
    void RpcSetPositionClient(Engine::Vector3 position);

    bool correctPosition = false;

    CORVID_RPC_CLASS(SetPositionOnce, NetworkBehaviorAdapter, CORVID_RPC(RpcSetPositionClient))
};

} // namespace Wobbly
