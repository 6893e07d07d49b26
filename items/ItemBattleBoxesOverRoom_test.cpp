// Prop boxes between a dedicated battle server and two phones over the real room stack: the server's
// show and hide reach both phones, and a hostile phone can neither forge those calls, nor the count
// box's pick-up effect or the prop point's creation, nor make a prop, a shield or a rise object itself.
#include "engine/physics/PhysicsComponents.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearComponents.h"
#include "items/ItemRoomTestSupport.h"
#include "items/ItemSpawner.h"
#include "items/PropBox.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/server/room/ForwardManager.h"

#include <gtest/gtest.h>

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

constexpr const char* kTemplates[] = {"AddPower", "AddShield", "CreatProp"};

class ItemBattleBoxesOverRoom : public ItemRoomTest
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

    uint64_t TemplatesRefused()
    {
        uint64_t n = 0;
        for (NetworkPeer* peer : {server, phone, other})
            n += peer->Authority().Count(AuthorityRefusal::TemplateNotAllowed);
        return n;
    }
    static bool VisualShown(NetworkPeer& peer, int32_t view)
    {
        return peer.Run([&] { return peer.View(view)->GetComponent<BombChange>()->PR_root->ActiveSelf(); });
    }
};

TEST_F(ItemBattleBoxesOverRoom, TheServersHideReachesThePhonesAndAHostilePhonesForgeriesChangeNothing)
{
    const int32_t boxView = server->Run(
        [&]
        {
            Engine::SceneObject* box =
                CorvidNetwork::Instantiate("AddPower", {20.0f, 1.0f, 0.0f}, Engine::Quaternion::Identity());
            return box != nullptr ? CorvidNetworkView::Get(*box)->ViewID() : 0;
        });
    ASSERT_NE(boxView, 0);
    ASSERT_TRUE(Until([&] { return phone->View(boxView) != nullptr && other->View(boxView) != nullptr; }));
    harness->Settle();
    BombChange* onServer = server->Run([&] { return server->View(boxView)->GetComponent<BombChange>(); });

    // The server hides it: both phones hide the visual.
    server->Run([&] { onServer->DisableItemBox(); });
    ASSERT_TRUE(Until([&] { return !VisualShown(*phone, boxView) && !VisualShown(*other, boxView); }));
    EXPECT_FALSE(onServer->IsEnabled());

    // A hostile phone shows it on the others, fakes a pick-up effect and asks for a prop.
    const uint64_t refusedBefore = ServerCallsRefused();
    phone->Run(
        [&]
        {
            phone->View(boxView)->RPC("RpcEnableItemBoxClient", RpcTarget::Others);
            phone->View(boxView)->RPC("GetItemEffect", RpcTarget::Others,
                                      Value(ObjectArray{{Value(otherView)}}));
            phone->View(boxView)->RPC("RpcCreatProp", RpcTarget::Others);
        });
    ASSERT_TRUE(Until([&] { return ServerCallsRefused() >= refusedBefore + 3; }))
        << "each forged server call is refused and counted";
    harness->Settle();
    EXPECT_FALSE(VisualShown(*other, boxView)) << "the other phone kept the server's hide";
    EXPECT_FALSE(onServer->IsEnabled());

    // Nor may it make the item battle's objects itself.
    const uint64_t templatesBefore = TemplatesRefused();
    std::vector<int32_t> forged;
    phone->Run(
        [&]
        {
            for (const char* name : kTemplates)
                if (Engine::SceneObject* made =
                        CorvidNetwork::Instantiate(name, {0.0f, 1.0f, 0.0f}, Engine::Quaternion::Identity()))
                    forged.push_back(CorvidNetworkView::Get(*made)->ViewID());
        });
    ASSERT_EQ(forged.size(), 3u);
    ASSERT_TRUE(Until([&] { return TemplatesRefused() >= templatesBefore + 3; }));
    harness->Settle();
    for (const int32_t view : forged)
    {
        EXPECT_EQ(server->View(view), nullptr) << view;
        EXPECT_EQ(other->View(view), nullptr) << view;
    }
}

} // namespace
} // namespace Wobbly::Testing
