#pragma once
// Puts a pre-placed networked object on the clients exactly where the server has it. A dedicated
// server sends its pose and the local scale of its "PY_root" child (zero without one) and removes the
// component; a host sends the same and keeps it. A pure client keeps the object hidden until the first
// call arrives (the call is not buffered: a client that joins later keeps it hidden).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Wobbly
{

class SetTransformOnce : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnStartInit() override;
    void OnStartServer() override;
    void RpcSetPosition(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale);

    bool correctPosition = false;

    CORVID_RPC_CLASS(SetTransformOnce, NetworkBehaviorAdapter, CORVID_RPC_SERVER_ONLY(RpcSetPosition))
};

} // namespace Wobbly
