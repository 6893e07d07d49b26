// The tank hunt's gear between a dedicated battle server and two phones over the real room stack: what
// a hostile phone cannot do with the cannon, its shot and the tank seat: forge the server's calls
// (a rider bound, a duckling or character removed, a cool-down reset or started, a beam drawn), each
// refused and counted, nothing changed on any peer.
#include "engine/physics/PhysicsComponents.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/tank/EnterTank.h"
#include "gear/modes/tank/TankComponents.h"
#include "items/ItemRoomTestSupport.h"
#include "items/TankCannon.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/server/room/ForwardManager.h"

#include <gtest/gtest.h>

#include <functional>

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

// Template names registered on the harness in RegisterTemplates; ServerObject must be given one of
// these, or one the base class registers.
constexpr const char* kTemplates[] = {"Item_UnLimitedCannonballTransmitter", "LaserCannonBullet", "HuntTank"};

class TankCannonOverRoom : public ItemRoomTest
{
protected:
    // The base class's templates and the component types are registered ahead of the three loaded
    // by ContentTemplate, which are made of those components.
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        ItemRoomTest::RegisterTemplates(target);
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        RegisterGearComponents();
        RegisterTankComponents();
        for (const char* name : kTemplates)
            target.RegisterTemplate(name, ContentTemplate(name));
    }

    // An object the server makes, seen by both phones.
    int32_t ServerObject(
        const char* name, bool gear,
        const std::function<void(Engine::SceneObject&)>& setUp = [](Engine::SceneObject&) {})
    {
        // Runs on the server and yields the new object's view id, with 0 standing for a failed
        // creation. The lambda's return type is deduced, so both returns have to stay the same
        // type.
        const int32_t view = server->Run(
            [&]
            {
                // The caller picks the path: gear goes through the gear factory, the rest through
                // a plain network instantiate. Both put the object at x = 100.
                Engine::SceneObject* object =
                    gear ? GearFactory::Instance()->Generate(name, {100.0f, 0.0f, 0.0f},
                                                             Engine::Quaternion::Identity())
                         : CorvidNetwork::Instantiate(name, {100.0f, 0.0f, 0.0f},
                                                      Engine::Quaternion::Identity());
                if (object == nullptr)
                    return 0;
                // Changes the server's own copy right after its creation and within the same Run
                // call; nothing here sends these changes to the phones.
                setUp(*object);
                return CorvidNetworkView::Get(*object)->ViewID();
            });
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The caller has to test the id against 0 itself.
        EXPECT_NE(view, 0) << name;
        // Waiting for both phones lets the test call through View(view) on either of them without
        // a null check.
        EXPECT_TRUE(Until([&] { return phone->View(view) != nullptr && other->View(view) != nullptr; }));
        return view;
    }
};

TEST_F(TankCannonOverRoom, AHostilePhoneCannotForgeTheServersCallsOfTheHunt)
{
    const int32_t tankView = ServerObject("HuntTank", false);
    const int32_t cannonView = ServerObject("Item_UnLimitedCannonballTransmitter", false);
    // Its aim would end long before the phones' forgeries arrive on a slow machine.
    const int32_t shotView = ServerObject("LaserCannonBullet", true,
                                          [](Engine::SceneObject& object)
                                          {
                                              LaserCannonBullet* shot =
                                                  object.GetComponent<LaserCannonBullet>();
                                              // Both times are raised: the aim must not run out
                                              // into the hit test, and the shot must still exist
                                              // when its aimingPlayer is read at the end.
                                              shot->aimingTime = 600.0f;
                                              shot->liveTime = 600.0f;
                                          });
    ASSERT_TRUE(tankView != 0 && shotView != 0 && cannonView != 0);
    // The lambdas below use these components without a check, so a missing one has to stop the
    // test here.
    ASSERT_NE(other->View(cannonView)->GetComponent<UnLimitedCannonballTransmitter>(), nullptr);
    ASSERT_NE(other->View(tankView)->GetComponent<EnterTank>(), nullptr);
    ASSERT_NE(other->View(shotView)->GetComponent<LaserCannonBullet>(), nullptr);
    const float cdBefore = other->Run(
        [&] { return other->View(cannonView)->GetComponent<UnLimitedCannonballTransmitter>()->CD; });

    // The counter is read before the calls go out, so that refusals from setting up the room do
    // not count towards the six.
    const uint64_t refusedBefore = ServerCallsRefused();
    phone->Run(
        [&]
        {
            // One argument list, holding the view id of the other phone's character, serves the
            // four calls that take a view id.
            const Value victim(ObjectArray{{Value(otherView)}});
            phone->View(tankView)->RPC("SetParent", RpcTarget::Others, victim);
            phone->View(shotView)->RPC("DestroyWall", RpcTarget::Others, victim);
            phone->View(shotView)->RPC("RPCLaserCannonBulletInit", RpcTarget::Others, victim);
            // A cool-down of 0 differs from the template's value, so a call that got through would
            // show in the CD comparison at the end.
            phone->View(cannonView)->RPC("RpcResetCD", RpcTarget::Others, Value(ObjectArray{{Value(0.0f)}}));
            phone->View(cannonView)->RPC("UpdateInOtherClient", RpcTarget::Others, victim);
            phone->View(cannonView)
                ->RPC("RpcStartCD", RpcTarget::Others, Value(ObjectArray{{Value(ownView)}}));
        });
    // Six calls were sent. The wait asks for at least six more refusals, which also holds if one
    // call is counted more than once.
    ASSERT_TRUE(Until([&] { return ServerCallsRefused() >= refusedBefore + 6; }))
        << "each forged server call is refused and counted";
    // The checks below are about things that must not happen, so they come after the remaining
    // traffic has had its time to arrive.
    harness->Settle();
    // The sending phone is left out: the question is what its calls changed on the peers that
    // received them.
    for (NetworkPeer* peer : {server, other})
    {
        SCOPED_TRACE(peer == server ? "server" : "other phone");
        peer->Run(
            [&]
            {
                // Three traces, one per forged call: SetParent would set the tank's player,
                // DestroyWall would deactivate the character, and RPCLaserCannonBulletInit would
                // set aimingPlayer.
                EXPECT_FALSE(peer->View(tankView)->GetComponent<EnterTank>()->player) << "nobody bound";
                EXPECT_TRUE(CopyOn(*peer, otherView)->GetSceneObject()->ActiveSelf()) << "nobody removed";
                EXPECT_FALSE(peer->View(shotView)->GetComponent<LaserCannonBullet>()->aimingPlayer);
            });
    }
    EXPECT_EQ(
        other->Run([&]
                   { return other->View(cannonView)->GetComponent<UnLimitedCannonballTransmitter>()->CD; }),
        cdBefore);
}

} // namespace
} // namespace Wobbly::Testing
