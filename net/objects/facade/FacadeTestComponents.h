#pragma once
// Test support: components with remote-callable methods that record their calls.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/objects/views/NetworkViewBehaviour.h"

namespace Corvid::Network::Testing
{

enum class ProbeColor : std::int32_t
{
    White = 1,
    Black = 2,
};

class RpcProbeBase : public NetworkViewBehaviour
{
public:
    std::vector<std::string> calls;
    void RpcBaseClient() { calls.push_back("RpcBaseClient"); }

    CORVID_RPC_CLASS(RpcProbeBase, NetworkViewBehaviour, CORVID_RPC(RpcBaseClient))
};

class RpcProbe : public RpcProbeBase
{
public:
    void Pair(std::int32_t number, const std::string& text)
    {
        calls.push_back("Pair " + std::to_string(number) + " " + text);
    }
    void Whole(const ObjectArray& all) { calls.push_back("Whole " + std::to_string(all.items.size())); }
    void Bare() { calls.push_back("Bare"); }
    void Paint(ProbeColor color) { calls.push_back("Paint " + std::to_string(static_cast<int>(color))); }
    void Place(Engine::Vector3 at) { calls.push_back("Place " + std::to_string(static_cast<int>(at.y))); }
    void Hit(std::int32_t damage) { calls.push_back("Hit " + std::to_string(damage)); }
    void RpcHitClient(std::int32_t damage) { calls.push_back("RpcHitClient " + std::to_string(damage)); }
    void TargetRpcTellTarget() { calls.push_back("TargetRpcTellTarget"); }
    void CmdJumpCommand() { calls.push_back("CmdJumpCommand"); }

    CORVID_RPC_CLASS(RpcProbe, RpcProbeBase, CORVID_RPC(Pair), CORVID_RPC(Whole), CORVID_RPC(Bare),
                     CORVID_RPC(Paint), CORVID_RPC(Place), CORVID_RPC(Hit), CORVID_RPC(RpcHitClient),
                     CORVID_RPC(TargetRpcTellTarget), CORVID_RPC(CmdJumpCommand))
};

// A second receiver of Hit on the same object.
class RpcEcho : public NetworkViewBehaviour
{
public:
    std::vector<std::string> calls;
    void Hit(std::int32_t damage) { calls.push_back("Echo Hit " + std::to_string(damage)); }

    CORVID_RPC_CLASS(RpcEcho, NetworkViewBehaviour, CORVID_RPC(Hit))
};

// An observed component: a number and a float written by the controller, applied elsewhere.
class StateProbe : public Engine::Component, public ICorvidObservable
{
public:
    std::int32_t number = 0;
    float speed = 0;
    int writes = 0;
    int reads = 0;

    void OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo&) override
    {
        ++writes;
        writer.Write(Value(number));
        writer.Write(Value(speed));
    }
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        ++reads;
        number = reader.ReadInt32();
        speed = reader.ReadSingle();
    }
};

inline void RegisterFacadeTestComponents()
{
    Engine::ComponentRegistry::Register<StateProbe>("StateProbe");
    Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
    Engine::ComponentRegistry::Register<RpcProbe>("RpcProbe");
    Engine::ComponentRegistry::Register<RpcEcho>("RpcEcho");
}

} // namespace Corvid::Network::Testing
