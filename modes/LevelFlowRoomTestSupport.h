#pragma once
// Level flows between a battle server and phones of the in-process room harness: the flow objects built on
// every peer under their scene views, and a phone's human on every peer. For the hostile-phone tests.
#include "gear/core/GearRoomTestSupport.h"
#include "player/character/Player.h"

namespace Wobbly::Testing
{

class LevelFlowRoomFixture : public GearRoomFixture
{
protected:
    // Run on a peer: the flow F under its own scene view.
    template <class F> static F* AddFlow(int32_t viewId, GameFlowType type)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("LevelFlow");
        object->SetActive(false);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        F* flow = object->AddComponent<F>();
        flow->FlowType = type;
        object->SetActive(true);
        return flow;
    }
    // `build` on every peer, each in its own role.
    template <class B> void OnEveryPeer(B build)
    {
        for (auto& peer : harness->peers)
        {
            NetworkBehaviorAdapter::RuntimeType = RoleOf(*peer);
            peer->Run(build);
        }
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }
    // For the hostile-phone snapshots: the team, the team colour and the position of a peer's copy of
    // the character of a view.
    static void AppendCharacterState(std::vector<float>& state, NetworkPeer* peer, int32_t viewId)
    {
        auto* character = peer->View(viewId)->GetSceneObject()->GetComponent<PlayerBase>();
        state.push_back(static_cast<float>(character->GetGroupId()));
        state.push_back(static_cast<float>(character->TeamColorType()));
        const Engine::Vector3 at = character->GetTransform()->Position();
        state.insert(state.end(), {at.x, at.y, at.z});
    }
    // The phone's human on every peer, owned by that phone, standing at `at`.
    int32_t Human(NetworkPeer* owner, Engine::Vector3 at = {})
    {
        const int32_t viewId = owner->ActorNumber() * Corvid::Network::CorvidNetwork::MAX_VIEW_IDS + 1;
        OnEveryPeer(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Human");
                object->SetTag("Player");
                object->GetTransform()->SetPosition(at);
                object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
                object->AddComponent<Player>();
            });
        return viewId;
    }
};

} // namespace Wobbly::Testing
