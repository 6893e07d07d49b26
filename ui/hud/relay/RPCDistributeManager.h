#pragma once
// The battle-message relay: one persistent object per process ("RPCDistributeManager", network view
// 9998, prefix 0, nothing observed) that carries item-effect messages from the battle server to every
// peer as JSON text. It is the gear's and the buff items' message relay while it lives. On every peer the
// receiver raises the event hub's GameMessage; on the battle server it also credits the item owner's
// item-attack counter. Every battle program links it (the server too), unlike the rest of ui/.
// Main thread only.
#include "gear/core/GearMessageRelay.h"
#include "match/common/GameMessageStruct.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <string>

namespace Wobbly
{

class RPCDistributeManager final : public Corvid::Network::NetworkBehaviorAdapter, public IGearMessageRelay
{
public:
    static constexpr int32_t kNetworkViewID = 9998;
    static constexpr const char* kObjectName = "RPCDistributeManager";

    // Made on first use, kept across scene loads.
    static RPCDistributeManager* Instance();
    // Nothing to do: the battle controller calls it when it is created, so that the relay exists before
    // any message can arrive.
    void Init() {}

    // From the battle server only: the message as JSON to every peer, the server included. Elsewhere
    // (a phone switching its copy of a gear off) nothing is sent.
    void ClientRPCGameMessage(const GameMessageStruct& message);
    void ClientRPCGameMessage(const GearEffectMessage& message) override;

    // The receiver (server participant only, by its name): a text the reader refuses is dropped with a
    // warning and counted.
    void RpcGameMessageClient(const std::string& text);
    int32_t RefusedTexts() const { return _refusedTexts; }

    void OnCreated() override;
    void OnDestroyed() override;

    CORVID_RPC_CLASS(RPCDistributeManager, NetworkBehaviorAdapter, CORVID_RPC(RpcGameMessageClient))

private:
    void CreditItemAttacks(const GameMessageStruct& message);

    int32_t _refusedTexts = 0;
};

} // namespace Wobbly
