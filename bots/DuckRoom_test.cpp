// Ducks between a battle server and phones of the in-process harness: a duck the cannon made worth 4
// is golden on the server and on every phone (whose copies are worth the template's 1), one worth 3
// nowhere; a phone that sends the gold call itself changes no peer.
#include "bots/Duck_AI.h"
#include "bots/inputs/NpcCharacterInputDuck.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearRoomTestSupport.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetworkView;

// The same view id on each peer makes the separately built copies one networked duck.
constexpr int32_t kGoldDuck = 3301;
constexpr int32_t kPlainDuck = 3302;

class DuckRoomTest : public GearRoomFixture
{
protected:
    void Start(int phoneCount)
    {
        RegisterDuckCharacters();
        StartRoom(phoneCount);
        for (auto& peer : harness->peers)
        {
            // The role is process-wide while all the peers run in this one process, so it is
            // switched before each peer builds its ducks and put back to the server's afterwards.
            NetworkBehaviorAdapter::RuntimeType = RoleOf(*peer);
            const bool isServer = peer.get() == server;
            peer->Run(
                [&]
                {
                    // The cannon's score reaches only the server's copies.
                    Duck(kGoldDuck, isServer ? 4 : 1);
                    Duck(kPlainDuck, isServer ? 3 : 1);
                });
        }
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        // The steps let the start-up calls run, and settling lets the messages they sent arrive,
        // so a test begins with the gold call already delivered.
        Steps(3);
        Settle();
    }
    static void Duck(int32_t viewId, int32_t score)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Duck_AI");
        // Kept inactive while it is put together, so that start-up code runs only once the score,
        // the material and the controller are in place. Activating it earlier would let that code
        // see a half-built duck.
        object->SetActive(false);
        object->SetTag("Player");
        object->AddComponent<CorvidNetworkView>()->SetViewID(viewId);
        object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<Engine::CapsuleCollider>();
        object->AddComponent<Mover>();
        // Starts disabled; the first test checks that it ends up enabled on the server's copy.
        object->AddComponent<NpcCharacterInputDuck>()->SetEnabled(false);
        auto* duck = object->AddComponent<Duck_AI>();
        duck->controller = object->AddComponent<AdvancedWalkerController>();
        duck->duckScore = score;
        duck->GoldMaterial = Engine::MaterialLibrary::Get("duck_gold");
        Engine::SceneObject* body = Engine::SceneObject::Create("duck_body");
        body->GetTransform()->SetParent(object->GetTransform(), false);
        body->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMaterial(
            Engine::MaterialLibrary::Get("duck_body"));
        object->SetActive(true);
    }
    // Runs inside the given peer, so that the duck is looked up among that peer's copies. A
    // missing duck, mesh or material gives an empty name, which fails the comparison instead of
    // crashing.
    static std::string MaterialOf(NetworkPeer* peer, int32_t viewId)
    {
        return peer->Run(
            [&]
            {
                Duck_AI* duck = On<Duck_AI>(peer, viewId);
                auto* mesh = duck != nullptr ? duck->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true)
                                             : nullptr;
                return mesh != nullptr && mesh->GetSharedMaterial() ? mesh->GetSharedMaterial()->name
                                                                    : std::string();
            });
    }
};

TEST_F(DuckRoomTest, ADuckWorthFourIsGoldenOnTheServerAndEveryPhoneOneWorthThreeNowhere)
{
    Start(2);
    for (NetworkPeer* peer : {server, phones[0], phones[1]})
    {
        EXPECT_EQ(MaterialOf(peer, kGoldDuck), "duck_gold");
        EXPECT_EQ(MaterialOf(peer, kPlainDuck), "duck_body");
    }
    // Two phones turn gold from a single call, so the count is 1 and not one per phone.
    EXPECT_EQ(SentCalls(kGoldDuck, "TurnGold4Client"), 1u);
    EXPECT_EQ(SentCalls(kPlainDuck, "TurnGold4Client"), 0u);
    EXPECT_TRUE(server->Run([&] { return On<NpcCharacterInputDuck>(server, kGoldDuck)->Enabled(); }))
        << "the server's duck moves by its input";
}

TEST_F(DuckRoomTest, APhoneCannotTurnADuckGold)
{
    Start(2);
    // Aimed at the plain duck, since the other one is gold already and would show no change.
    SendForged(phones[0], {ForgedCall{kPlainDuck, "TurnGold4Client", ArgList({})}},
               Corvid::Network::RpcTarget::All);
    Settle();
    // The sender's own copy is its own affair; nobody else sees anything.
    for (NetworkPeer* peer : {server, phones[1]})
        EXPECT_EQ(MaterialOf(peer, kPlainDuck), "duck_body");
    // Unchanged materials alone could also mean that the call never left the phone; the refusal
    // count shows that it arrived and was turned away.
    EXPECT_GE(RoomRefusedServerCalls(), 1u);
}

} // namespace
} // namespace Wobbly::Testing
