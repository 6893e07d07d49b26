// Grid bombs between a dedicated battle server and two phones over the real room stack: the phones
// protect the new bomb when the server tells them, a broken wall reached by a blast goes on every peer,
// and a hostile phone can neither knock out walls or characters nor start a protection itself.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "items/ItemBattleTestSupport.h"
#include "items/ItemRoomTestSupport.h"
#include "items/ItemTriggerArea.h"
#include "items/UnLtdBomb.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/server/room/ForwardManager.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;

constexpr int32_t kWallView = 901;

class UnLtdBombOverRoom : public ItemRoomTest
{
protected:
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        ItemRoomTest::RegisterTemplates(target);
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        RegisterGearComponents();
        for (const char* name : {"UnLtdBomb", "UnLtdBoomArea"})
            target.RegisterTemplate(name, ContentTemplate(name));
    }
    void PrepareItems() override { UnLtdBombTransmitter::ResetRefusals(); }
    void TearDown() override
    {
        CorvidGameFlowManager::instance = nullptr;
        ItemRoomTest::TearDown();
    }

    // The arena's part on every peer: a floor tile and a broken wall (a scene view) 2 m along +x.
    void Arena()
    {
        for (NetworkPeer* peer : {server, phone, other})
        {
            peer->Run(
                [&]
                {
                    Engine::SceneObject* tile = Engine::SceneObject::Create("Floor");
                    tile->SetLayer(10);
                    tile->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});
                    Engine::BoxCollider* floor = tile->AddComponent<Engine::BoxCollider>();
                    floor->SetSize({4.0f, 1.0f, 4.0f});
                    floor->SetCenter({0.0f, -0.5f, 0.0f});
                    Engine::SceneObject* wall = Engine::SceneObject::Create("BrokenWall");
                    wall->SetLayer(10);
                    wall->GetTransform()->SetPosition({24.0f, 0.0f, 0.0f});
                    Engine::BoxCollider* box = wall->AddComponent<Engine::BoxCollider>();
                    box->SetSize({4.0f, 4.0f, 4.0f});
                    box->SetCenter({0.0f, 2.0f, 0.0f});
                    wall->AddComponent<WallType>()->wallType = WallType::WallTypeEnum::BrokenWall;
                    wall->AddComponent<CorvidNetworkView>()->SetViewID(kWallView);
                });
        }
    }
    static bool WallUp(NetworkPeer& peer)
    {
        return peer.Run([&] { return peer.View(kWallView)->GetSceneObject()->ActiveSelf(); });
    }
};

TEST_F(UnLtdBombOverRoom, PhonesProtectTheNewBombAndTheBrokenWallGoesEverywhereButNotOnAPhonesWord)
{
    Arena();
    ItemBattleFlowDouble* flow = server->Run(
        [&]
        {
            auto* f = Engine::SceneObject::Create("LevelFlow")->AddComponent<ItemBattleFlowDouble>();
            f->Play(GameState::Gaming);
            return f;
        });
    CorvidGameFlowManager::instance = flow;
    const int32_t bombView = server->Run(
        [&]
        {
            Engine::SceneObject* object = GearFactory::Instance()->Generate("UnLtdBomb", {20.0f, 0.0f, 0.0f},
                                                                            Engine::Quaternion::Identity());
            UnLtdBomb* bomb = object->GetComponent<UnLtdBomb>();
            bomb->liveTime = 60.0f;
            bomb->SetOwnerId(otherView);
            return CorvidNetworkView::Get(*object)->ViewID();
        });
    auto protecting = [&](NetworkPeer& peer)
    {
        return peer.Run(
            [&]
            {
                // A copy being set up may not have its parts yet.
                CorvidNetworkView* view = peer.View(bombView);
                auto* area = view != nullptr ? view->GetComponent<UnLtdBombTriggerArea>() : nullptr;
                auto* bomb = view != nullptr ? view->GetComponent<UnLtdBomb>() : nullptr;
                auto* body = bomb != nullptr && bomb->PY_root != nullptr
                                 ? bomb->PY_root->GetComponent<Engine::SphereCollider>()
                                 : nullptr;
                return area != nullptr && area->selfProtecting && body != nullptr && body->IsTrigger();
            });
    };
    // Each copy protects for half a second from its own start, which on a loaded machine can come after
    // another's has ended: look at each copy as it starts.
    bool serverSaw = false, phoneSaw = false, otherSaw = false;
    EXPECT_TRUE(Until(
        [&]
        {
            serverSaw = serverSaw || protecting(*server);
            phoneSaw = phoneSaw || protecting(*phone);
            otherSaw = otherSaw || protecting(*other);
            return serverSaw && phoneSaw && otherSaw;
        }))
        << "the server protects its own copy (" << serverSaw << ") and every phone was told (" << phoneSaw
        << ", " << otherSaw << ")";
    ASSERT_TRUE(Until([&] { return phone->View(bombView) != nullptr && other->View(bombView) != nullptr; }));

    // The hostile phone: a wall removal naming the other character, and a protection of its own.
    const uint64_t refusedBefore = ServerCallsRefused();
    phone->Run(
        [&]
        {
            CorvidNetworkView* bomb = phone->View(bombView);
            bomb->RPC("DestroyGo", RpcTarget::Others, Value(ObjectArray{{Value(otherView)}}));
            bomb->RPC("DestroyGo", RpcTarget::Others, Value(ObjectArray{{Value(kWallView)}}));
            bomb->RPC("Do", RpcTarget::Others, Value(ObjectArray{{Value(bombView)}}));
        });
    ASSERT_TRUE(Until([&] { return ServerCallsRefused() >= refusedBefore + 3; }))
        << "each forged server call is refused and counted";
    harness->Settle();
    for (NetworkPeer* peer : {server, phone, other})
    {
        EXPECT_TRUE(peer->Run([&] { return CopyOn(*peer, otherView)->GetSceneObject()->ActiveSelf(); }))
            << "the character stays";
        EXPECT_TRUE(WallUp(*peer)) << "the wall stays";
    }

    // The server's blast reaches the wall (its face 2 m away): gone on every peer, counted once.
    server->Run([&] { server->View(bombView)->GetComponent<UnLtdBomb>()->Detonate(); });
    ASSERT_TRUE(Until([&] { return !WallUp(*phone) && !WallUp(*other); }));
    EXPECT_FALSE(WallUp(*server));
    PlayerBase* owner = server->Run([&] { return static_cast<PlayerBase*>(CopyOn(*server, otherView)); });
    EXPECT_EQ(flow->brokenWalls[owner], 1);
    EXPECT_TRUE(Until([&] { return phone->View(bombView) == nullptr && other->View(bombView) == nullptr; }))
        << "the bomb is removed everywhere";
}

} // namespace
} // namespace Wobbly::Testing
