// Thrown items between a dedicated battle server and two phones over the real room stack: the server
// decides a blast's hit and tells the victim's phone, or applies it itself to a command-driven
// character; and what a hostile phone cannot do: forge the server's calls of the gust, the blast and
// the boomerang, have a bomb cleaned as a peel, aim another's item or throw at a pitch its aim cannot
// give.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "items/Bomb.h"
#include "items/Boomerang.h"
#include "items/ItemRoomTestSupport.h"
#include "items/ThrownItemSupport.h"
#include "items/Wind.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/server/room/ForwardManager.h"
#include "player/character/CharacterRoomTestSupport.h"
#include "player/walker/CharacterInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;
using Engine::Vector3;

constexpr const char* kTemplates[] = {"Item_Bomb", "Bomb", "BoomArea", "Boomerang", "Wind"};

class ThrownItemsOverRoom : public ItemRoomTest
{
protected:
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        ItemRoomTest::RegisterTemplates(target);
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        RegisterGearComponents();
        for (const char* name : kTemplates)
            target.RegisterTemplate(name, ContentTemplate(name));
    }
    void PrepareItems() override
    {
        ThrownItems::ResetRefusals();
        manager->AddTemplate("Item_Bomb", *ContentTemplate("Item_Bomb"));
    }

    // A world object made by the server's gear factory, far from the characters, and its view id. It
    // lives `liveTime` game seconds from the frame it is made in: however many frames its copies take to
    // reach the phones, it is still there when they have (the templates' own lifetimes are a few
    // frames).
    template <class T> int32_t ServerObject(const char* name, int32_t owner, float liveTime = 60.0f)
    {
        const int32_t view = server->Run(
            [&]
            {
                Engine::SceneObject* object = GearFactory::Instance()->Generate(
                    name, {100.0f, 0.0f, 0.0f}, Engine::Quaternion::Identity());
                if (object == nullptr)
                    return 0;
                T* gear = object->GetComponent<T>();
                gear->liveTime = liveTime;
                if (owner != 0)
                    gear->SetOwnerId(owner);
                return CorvidNetworkView::Get(*object)->ViewID();
            });
        EXPECT_NE(view, 0) << name;
        EXPECT_TRUE(Until([&] { return phone->View(view) != nullptr && other->View(view) != nullptr; }));
        return view;
    }
};

TEST_F(ThrownItemsOverRoom, TheServerDecidesABlastsHitAndTellsTheVictimsPhoneOrAppliesItItself)
{
    for (NetworkPeer* peer : {server, phone, other})
    {
        CopyOn(*peer, ownView)->SetIsCommandEnabled(true);
        CopyOn(*peer, otherView)->SetIsCommandEnabled(false);
    }
    const int32_t areaView = ServerObject<BoomArea>("BoomArea", ownView);
    ASSERT_NE(server->View(areaView), nullptr);
    BoomArea* onServer = server->Run([&] { return server->View(areaView)->GetComponent<BoomArea>(); });
    ASSERT_TRUE(Until([&] { return onServer->Effecting(); }));
    auto enter = [&](int32_t victim)
    {
        server->Run(
            [&]
            { onServer->TriggerEnter(*CopyOn(*server, victim)->GetComponent<Engine::CapsuleCollider>()); });
    };
    // The other phone's character: the server does not simulate it, so its phone is told.
    enter(otherView);
    ASSERT_TRUE(Until(
        [&] { return Walker(*other, otherView)->GetForce(Engine::ForceMode::VelocityChange).y > 10.0f; }))
        << "the victim's phone launches its character without having reported anything";
    EXPECT_LT(Walker(*server, otherView)->GetForce(Engine::ForceMode::VelocityChange).y, 10.0f);
    // The command-driven owner: the server launches its copy (the owner is pushed by its own blast).
    server->Run(
        [&]
        {
            enter(ownView);
            EXPECT_GT(Walker(*server, ownView)->GetForce(Engine::ForceMode::VelocityChange).y, 10.0f);
        });
    EXPECT_EQ(onServer->HitPlayers(), (std::vector<int32_t>{otherView, ownView}));
    server->Run([&] { onServer->liveTime = 0.01f; });
    ASSERT_TRUE(Until([&] { return server->View(areaView) == nullptr; }));
    ASSERT_TRUE(Until([&] { return relay.messages.size() == 1; }));
    EXPECT_EQ(relay.messages[0].EffectValue, 1003);
}

TEST_F(ThrownItemsOverRoom, AHostilePhoneCannotForgeTheServersCallsCleanABombOrAimAnothersItem)
{
    const int32_t windView = ServerObject<Wind>("Wind", otherView, 30.0f);
    const int32_t areaView = ServerObject<BoomArea>("BoomArea", otherView);
    const int32_t boomerangView = ServerObject<Boomerang>("Boomerang", otherView);
    for (const int32_t view : {windView, areaView, boomerangView})
        ASSERT_NE(phone->View(view), nullptr) << view;
    const uint64_t refusedBefore = ServerCallsRefused();
    phone->Run(
        [&]
        {
            phone->View(windView)->RPC("SyncTime", RpcTarget::Others, Value(ObjectArray{{Value(25.0f)}}));
            phone->View(areaView)->RPC("StartWaitToEffect", RpcTarget::Others,
                                       Value(ObjectArray{{Value(-5.0f)}}));
            phone->View(boomerangView)
                ->RPC("RPCPlaySound", RpcTarget::Others,
                      Value(ObjectArray{{Value(Corvid::Network::ToCorvidVector3(Vector3::Zero()))}}));
        });
    ASSERT_TRUE(Until([&] { return ServerCallsRefused() >= refusedBefore + 3; }))
        << "each forged server call is refused and counted";
    harness->Settle();
    EXPECT_LT(other->View(windView)->GetComponent<Wind>()->tickTime, 10.0f)
        << "the gust's clock kept the server's";

    // A bomb lying next to the phone's character, named as the peel it slipped on.
    const int32_t bombView = server->Run(
        [&]
        {
            Engine::SceneObject* bomb = GearFactory::Instance()->Generate("Bomb", {1.0f, 30.0f, 0.0f},
                                                                          Engine::Quaternion::Identity());
            bomb->GetComponent<Bomb>()->SetOwnerId(otherView);
            bomb->GetComponent<Bomb>()->liveTime = 60.0f;
            return CorvidNetworkView::Get(*bomb)->ViewID();
        });
    ASSERT_TRUE(Until([&] { return phone->View(bombView) != nullptr; }));
    server->Run([&] { server->View(bombView)->GetTransform()->SetPosition({1.0f, 1.0f, 0.0f}); });
    phone->Run(
        [&] {
            Slot(*phone, ownView)
                ->CommandRpc("CmdCleanBananaPeelCommand", Value(ObjectArray{{Value(bombView)}}));
        });
    ASSERT_TRUE(
        Until([&] { return Slot(*server, ownView)->Refused(ItemRequestRefusal::NotTouchedPeel) == 1; }));
    EXPECT_NE(server->View(bombView), nullptr) << "the bomb stays";

    // Aim for an item object the phone's character does not hold.
    const int32_t itemView = server->Run(
        [&]
        {
            Engine::SceneObject* item =
                CorvidNetwork::Instantiate("Item_Bomb", {0, 0, 0}, Engine::Quaternion::Identity());
            return CorvidNetworkView::Get(*item)->ViewID();
        });
    ASSERT_TRUE(Until([&] { return phone->View(itemView) != nullptr; }));
    phone->Run([&] { Slot(*phone, ownView)->SyncVarTransform(itemView, {0.0f, 45.0f, 0.0f}, 45.0f); });
    ASSERT_TRUE(Until([&] { return Slot(*server, ownView)->Refused(ItemRequestRefusal::NotOwnItem) == 1; }));
    EXPECT_EQ(server->View(itemView)->GetComponent<BombTransmitter>()->itemControllerEulerY, 0.0f);
}

TEST_F(ThrownItemsOverRoom, APitchTheAimCannotGiveIsClampedAndCounted)
{
    server->Run([&] { Slot(*server, ownView)->SetItem(1003); });
    ASSERT_TRUE(Until([&] { return Slot(*phone, ownView)->ItemID() == 1003; }));
    phone->Run([&] { Slot(*phone, ownView)->GetComponent<CharacterInput>()->onItemStartPress.Invoke(); });
    ASSERT_TRUE(Until([&] { return Slot(*server, ownView)->Item.Get() != nullptr; }));
    ASSERT_TRUE(Until([&] { return Slot(*phone, ownView)->Item.Get() != nullptr; }));
    harness->Settle(5);
    phone->Run(
        [&]
        {
            Slot(*phone, ownView)
                ->CommandRpc("CmdUseItemCommand",
                             Value(ObjectArray{
                                 {Value(400.0f), Value(Corvid::Network::ToCorvidVector3(Vector3::Zero()))}}));
        });
    ASSERT_TRUE(Until([&] { return ThrownItems::Refused(ThrownItemRefusal::PitchClamped) == 1; }));
    Bomb* bomb = nullptr;
    ASSERT_TRUE(Until(
        [&]
        {
            bomb = server->Run([] { return Engine::Object::FindObjectOfType<Bomb>(); });
            return bomb != nullptr;
        }));
    // MinAngle 0, MaxAngle 30: the throw's pitch lies in −30 .. 0.
    const float pitch = bomb->GetTransform()->EulerAngles().x;
    const float signedPitch = pitch > 180.0f ? pitch - 360.0f : pitch;
    EXPECT_GE(signedPitch, -30.01f);
    EXPECT_LE(signedPitch, 0.01f);
}

} // namespace
} // namespace Wobbly::Testing
