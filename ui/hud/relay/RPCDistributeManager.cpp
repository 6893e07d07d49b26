#include "ui/hud/relay/RPCDistributeManager.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/GameMessageJson.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"

#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include <utility>
#include <vector>

namespace Wobbly
{
namespace
{
// One relay per network state: a process has one state, and a test's in-process peers one each, so
// that the fixed view id is known to every peer as it is in separate processes.
Engine::Ref<RPCDistributeManager>& TheRelay()
{
    static std::vector<
        std::pair<const Corvid::Network::CorvidNetworkState*, Engine::Ref<RPCDistributeManager>>>
        relays;
    const Corvid::Network::CorvidNetworkState* state = &Corvid::Network::CorvidNetwork::State();
    for (auto& [owner, relay] : relays)
        if (owner == state)
            return relay;
    // A gone relay's slot is taken again (states of finished tests share addresses).
    for (auto& [owner, relay] : relays)
        if (!relay)
        {
            owner = state;
            return relay;
        }
    return relays.emplace_back(state, Engine::Ref<RPCDistributeManager>()).second;
}
} // namespace

RPCDistributeManager* RPCDistributeManager::Instance()
{
    if (RPCDistributeManager* relay = TheRelay().Get())
        return relay;
    Engine::SceneObject* object = Engine::SceneObject::Create(kObjectName);
    Engine::Object::KeepAcrossLoads(object);
    auto* view = object->AddComponent<Corvid::Network::CorvidNetworkView>();
    view->SetViewID(kNetworkViewID);
    view->SetPrefix(0);
    view->ObservedComponents.clear();
    RPCDistributeManager* relay = object->AddComponent<RPCDistributeManager>();
    TheRelay() = relay;
    return relay;
}

void RPCDistributeManager::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    IGearMessageRelay::SetCurrent(this);
}

void RPCDistributeManager::OnDestroyed()
{
    if (IGearMessageRelay::Current() == this)
        IGearMessageRelay::SetCurrent(nullptr);
    NetworkBehaviorAdapter::OnDestroyed();
}

void RPCDistributeManager::ClientRPCGameMessage(const GameMessageStruct& message)
{
    if (!isServer())
        return;
    const std::string text = GameMessageJson::Write(message);
    ClientRpc("RpcGameMessageClient",
              Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(text)}}));
    // A host's call to all peers reaches itself; a dedicated server's goes to the others only.
    if (isServerOnly())
        RpcGameMessageClient(text);
}

void RPCDistributeManager::ClientRPCGameMessage(const GearEffectMessage& message)
{
    // The gear's relay is the one of the peer whose gear went off.
    RPCDistributeManager* relay = Instance();
    GameMessageStruct out;
    out.MessageType = static_cast<GameMessageType>(message.MessageType);
    out.TriggerPlayerInfo = message.TriggerPlayerInfo;
    out.TargetPlayerInfoList = message.TargetPlayerInfoList;
    out.EffectValue = message.EffectValue;
    out.TriggerTime = message.TriggerTime;
    out.IsCombineMessage = message.IsCombineMessage;
    relay->ClientRPCGameMessage(out);
}

void RPCDistributeManager::RpcGameMessageClient(const std::string& text)
{
    std::string why;
    std::optional<GameMessageStruct> message = GameMessageJson::Read(text, &why);
    if (!message)
    {
        ++_refusedTexts;
        Engine::Log::Warning("RPCDistributeManager: a battle message is dropped: " + why);
        return;
    }
    if (isServer())
        CreditItemAttacks(*message);
    GameEventAdapter::GameMessage.Invoke(*message);
}

void RPCDistributeManager::CreditItemAttacks(const GameMessageStruct& message)
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    PlayerManager* roster = PlayerManager::Instance();
    if (flow == nullptr || flow->FlowType == GameFlowType::Newbie || roster == nullptr ||
        !message.TargetPlayerInfoList)
        return;
    if (const std::shared_ptr<PlayerWrapper> wrapper = roster->GetPlayerByUid(message.TriggerPlayerInfo.UID))
        wrapper->CharacterItemAttackCount += static_cast<int32_t>(message.TargetPlayerInfoList->size());
}

} // namespace Wobbly
