// The dashes between a battle server and two phones over the real room stack: a peer that does not
// simulate a runner (or a knocked character) replays its move with the character's transform sync
// off and hands it back to the sync afterwards; a pure client whose copy has no rigid body moves one
// set up from the level's bot template and removes it again; a host moves the character's own body;
// the simulating phone never replays; and the end of the item midway restores everything.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "items/Dash.h"
#include "items/ItemRoomTestSupport.h"
#include "match/FlowDoubleTestSupport.h"
#include "net/objects/sync/SyncTransform.h"
#include "player/walker/CharacterInput.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <ostream>
#include <string>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::SyncTransform;
using Corvid::Network::Testing::NetworkPeer;
using Engine::Vector3;

constexpr int32_t kDashItemId = 1009;
constexpr const char* kBotTemplate = "items_test/templates/status_dash_bot";

struct NoFlowLinks
{
};

enum class Kind
{
    Line, // Dash2: the runner along its line
    Knock // Dash: a character the shield touched
};

struct ReplayCase
{
    const char* name;
    Kind kind;
    bool host;            // the battle server is a host
    bool copyWithoutBody; // the replaying peer's copy has no rigid body of its own
    bool destroyedMidway; // the server destroys the item while the replay runs
    bool botTemplate;     // the level's flow names a bot template
};

std::ostream& operator<<(std::ostream& out, const ReplayCase& c)
{
    return out << c.name;
}

class DashReplayOverRoom : public ItemRoomTest, public ::testing::WithParamInterface<ReplayCase>
{
protected:
    RuntimeType ServerRole() const override
    {
        return GetParam().host ? RuntimeType::host : RuntimeType::server;
    }
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        ItemRoomTest::RegisterTemplates(target);
        Engine::RegisterPhysicsComponents();
        for (const char* name : {"Item_Dash", "Item_DashRun"})
            target.RegisterTemplate(name, ContentTemplate(name));
    }
    void PrepareItems() override
    {
        manager->AddTemplate("Item_Dash", *ContentTemplate("Item_Dash"));
        flow = std::make_unique<FlowDouble<NoFlowLinks>>();
        flow->aiTemplate = GetParam().botTemplate ? kBotTemplate : "";
        CorvidGameFlowManager::instance = flow.get();
    }
    void TearDown() override
    {
        flow.reset();
        ItemRoomTest::TearDown();
    }

    bool Until(const std::function<bool()>& condition) { return harness->PumpUntil(condition); }
    static SyncTransform* SyncOf(NetworkPeer& peer, int32_t view)
    {
        return CopyOn(peer, view)->GetComponent<SyncTransform>();
    }
    static size_t Bodies(NetworkPeer& peer, int32_t view)
    {
        return CopyOn(peer, view)->GetSceneObject()->GetComponents<Engine::Rigidbody>().size();
    }
    static Engine::Rigidbody* Body(NetworkPeer& peer, int32_t view)
    {
        return CopyOn(peer, view)->GetComponent<Engine::Rigidbody>();
    }

    // The peers' copies share one physics world here: each copy touches only its own peer's, or the
    // copies (characters and the dash's own bodies) shove each other as the frames' arrival times decide.
    void Separate(std::initializer_list<int32_t> views)
    {
        const std::vector<NetworkPeer*> peers{server, phone, other};
        const auto colliders = [](NetworkPeer& peer, int32_t view)
        {
            Corvid::Network::CorvidNetworkView* copy = peer.View(view);
            return copy != nullptr ? copy->GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true)
                                   : std::vector<Engine::Collider*>{};
        };
        for (size_t a = 0; a < peers.size(); ++a)
            for (size_t b = a + 1; b < peers.size(); ++b)
                for (const int32_t first : views)
                    for (const int32_t second : views)
                        for (Engine::Collider* one : colliders(*peers[a], first))
                            for (Engine::Collider* two : colliders(*peers[b], second))
                                // Ignoring a pair again would drop both bodies' cached contacts.
                                if (!Engine::Physics::GetIgnoreCollision(*one, *two))
                                    Engine::Physics::IgnoreCollision(*one, *two);
    }
    // Each peer's copy of the item opens its shield (two colliders) when the use reaches it: the server's
    // at once, the others' a frame or more after their copy arrives and not all in the same frame.
    // Separating now and after every round keeps a fresh shield from the other peers' copies before the
    // next physics step.
    template <class D> bool SeparateUntilEveryShieldIsOpen(int32_t item)
    {
        const auto separated = [&]
        {
            Separate({ownView, otherView, item});
            for (NetworkPeer* peer : {server, phone, other})
            {
                Corvid::Network::CorvidNetworkView* copy = peer->View(item);
                if (copy == nullptr || !copy->GetComponent<D>()->Shield().ccT)
                    return false;
            }
            return true;
        };
        return separated() || Until(separated);
    }

    // The phone dashes with its own character; the server's item view.
    int32_t UseLineDash()
    {
        server->Run([&] { Slot(*server, ownView)->SetItem(kDashItemId); });
        EXPECT_TRUE(Until([&] { return Slot(*phone, ownView)->ItemID() == kDashItemId; }));
        phone->Run([&] { Slot(*phone, ownView)->GetComponent<CharacterInput>()->onItemStartPress.Invoke(); });
        Dash2* dash = nullptr;
        EXPECT_TRUE(Until(
            [&]
            {
                for (const ItemRef& entry : Slot(*server, ownView)->currentItems)
                    if (entry)
                        dash = dynamic_cast<Dash2*>(entry->AsItemBase());
                return dash != nullptr;
            }));
        return dash != nullptr ? CorvidNetworkView::Get(*dash)->ViewID() : 0;
    }
    // The other phone's character gets the running dash; each client's copy opens its shield.
    int32_t UseKnockDash()
    {
        const int32_t view = server->Run(
            [&]
            {
                Engine::SceneObject* object = CorvidNetwork::Instantiate("Item_DashRun", {4.0f, 1.0f, 0.0f},
                                                                         Engine::Quaternion::Identity());
                return object != nullptr ? CorvidNetworkView::Get(*object)->ViewID() : 0;
            });
        EXPECT_TRUE(Until([&] { return phone->View(view) != nullptr && other->View(view) != nullptr; }));
        server->Run([&] { server->View(view)->GetComponent<Dash>()->SetPlayer(otherView, true); });
        harness->Settle(5);
        server->Run([&] { server->View(view)->GetComponent<Dash>()->OnUsed(); });
        EXPECT_TRUE(SeparateUntilEveryShieldIsOpen<Dash>(view));
        return view;
    }
    // The shield of a peer's copy of the item touches that peer's copy of the victim.
    static void Touch(NetworkPeer& peer, int32_t item, int32_t victim)
    {
        peer.Run(
            [&]
            {
                peer.View(item)->GetComponent<Dash>()->OnTriggerEnter(
                    *CopyOn(peer, victim)->GetComponent<Engine::CapsuleCollider>());
            });
    }

    std::unique_ptr<FlowDouble<NoFlowLinks>> flow;
};

TEST_P(DashReplayOverRoom, AnotherPeerReplaysTheMoveWithTheTransformSyncOffAndRestoresIt)
{
    const ReplayCase& c = GetParam();
    // Both phones move their characters themselves.
    for (NetworkPeer* peer : {server, phone, other})
        for (const int32_t view : {ownView, otherView})
            CopyOn(*peer, view)->SetIsCommandEnabled(false);
    Separate({ownView, otherView});
    // The runner (the phone's own) or the victim (the phone's character, touched by the other's dash).
    const int32_t character = ownView;
    // A pure client, or the host itself.
    NetworkPeer& replayer = c.host ? *server : *other;
    if (c.copyWithoutBody)
        replayer.Run([&] { Engine::Object::DestroyImmediate(Body(replayer, character)); });
    ASSERT_EQ(Bodies(replayer, character), c.copyWithoutBody ? 0u : 1u);
    Engine::Rigidbody* ownBody = Body(replayer, character);
    const Vector3 start = CopyOn(replayer, character)->GetTransform()->Position();

    int32_t item = 0;
    Vector3 lineStart;
    if (c.kind == Kind::Line)
    {
        item = UseLineDash();
        ASSERT_NE(item, 0);
        // The line as the state frames bring it to the clients.
        Dash2* onServer = server->Run([&] { return server->View(item)->GetComponent<Dash2>(); });
        ASSERT_TRUE(SeparateUntilEveryShieldIsOpen<Dash2>(item));
        EXPECT_NEAR(onServer->spawnDirection.z, 1.0f, 1e-3f);
        lineStart = onServer->spawnPosition;
        for (NetworkPeer* peer : {phone, other})
        {
            Dash2* copy = peer->View(item)->GetComponent<Dash2>();
            copy->spawnPosition = onServer->spawnPosition;
            copy->spawnDirection = onServer->spawnDirection;
        }
        ASSERT_TRUE(Until([&] { return !SyncOf(replayer, character)->Enabled(); }))
            << "the replay starts after the wind-up";
    }
    else
    {
        item = UseKnockDash();
        ASSERT_NE(item, 0);
        Touch(*phone, item, character);
        EXPECT_TRUE(SyncOf(*phone, character)->Enabled())
            << "the victim's own phone takes the server's knock";
        Touch(replayer, item, character);
        ASSERT_FALSE(SyncOf(replayer, character)->Enabled());
    }
    ASSERT_EQ(Bodies(replayer, character), 1u);
    Engine::Rigidbody* moved = Body(replayer, character);
    if (c.copyWithoutBody)
    {
        // Set up from the level's bot template (upright without one), but falling and simulated.
        EXPECT_FLOAT_EQ(moved->Mass(), c.botTemplate ? 2.5f : 1.0f);
        EXPECT_FLOAT_EQ(moved->Drag(), c.botTemplate ? 0.4f : 0.0f);
        EXPECT_FLOAT_EQ(moved->AngularDrag(), c.botTemplate ? 0.6f : 0.05f);
        EXPECT_EQ(moved->Constraints(), c.botTemplate ? static_cast<Engine::RigidbodyConstraints>(80)
                                                      : Engine::RigidbodyConstraints::FreezeRotation);
        EXPECT_TRUE(moved->UseGravity());
        EXPECT_FALSE(moved->IsKinematic());
    }
    else
    {
        EXPECT_EQ(moved, ownBody) << "the character's own body, nothing added";
    }
    EXPECT_TRUE(SyncOf(*phone, character)->Enabled()) << "the simulating phone never replays";

    harness->Settle(8);
    const Vector3 now = CopyOn(replayer, character)->GetTransform()->Position();
    if (c.kind == Kind::Line)
    {
        EXPECT_GT(now.z - lineStart.z, 0.8f) << "along the line";
        EXPECT_LT(std::abs(now.x - lineStart.x), 0.5f * (now.z - lineStart.z)) << "mostly along the line";
    }
    else
    {
        EXPECT_LT(now.x - start.x, -0.3f) << "away from the dasher";
    }
    EXPECT_FALSE(SyncOf(replayer, character)->Enabled()) << "still replaying";

    if (c.destroyedMidway)
    {
        server->Run([&] { CorvidNetwork::Destroy(server->View(item)->GetSceneObject()); });
        ASSERT_TRUE(Until([&] { return replayer.View(item) == nullptr; }));
        if (c.kind == Kind::Line)
        {
            harness->Settle(2);
            EXPECT_TRUE(SyncOf(replayer, character)->Enabled()) << "the end of the item ends the replay";
        }
    }
    ASSERT_TRUE(Until([&] { return SyncOf(replayer, character)->Enabled(); })) << "the sync is back";
    harness->Settle(2);
    EXPECT_EQ(Bodies(replayer, character), c.copyWithoutBody ? 0u : 1u) << "no body left behind";
    if (!c.copyWithoutBody)
    {
        EXPECT_EQ(Body(replayer, character), ownBody);
    }
    EXPECT_TRUE(SyncOf(*phone, character)->Enabled());
    ASSERT_TRUE(Until([&] { return server->View(item) == nullptr && replayer.View(item) == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    Dashes, DashReplayOverRoom,
    ::testing::Values(ReplayCase{"LineOnAPureClient", Kind::Line, false, false, false, true},
                      ReplayCase{"LineOnAPureClientWithoutBody", Kind::Line, false, true, false, true},
                      ReplayCase{"LineWithoutBotTemplate", Kind::Line, false, true, false, false},
                      ReplayCase{"LineOnAHost", Kind::Line, true, false, false, true},
                      ReplayCase{"LineDestroyedMidway", Kind::Line, false, true, true, true},
                      ReplayCase{"KnockOnAPureClient", Kind::Knock, false, false, false, true},
                      ReplayCase{"KnockOnAPureClientWithoutBody", Kind::Knock, false, true, false, true},
                      ReplayCase{"KnockOnAHost", Kind::Knock, true, false, false, true},
                      ReplayCase{"KnockDestroyedMidway", Kind::Knock, false, true, true, true}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Wobbly::Testing
