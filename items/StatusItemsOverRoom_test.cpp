// Status items between a dedicated battle server and two phones over the real room stack: a flight ends
// only at the request of the phone that flies it; another phone's request is refused and counted.
#include "items/Flight.h"
#include "items/ItemRoomTestSupport.h"
#include "items/StatusHits.h"
#include "player/character/CharacterRoomTestSupport.h"
#include "player/items/GearItemType.h"
#include "player/walker/CharacterInput.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetworkView;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;

constexpr int32_t kHeliCap = static_cast<int32_t>(GearItemType::HeliCap);
constexpr const char* kHeliCapTemplate = "Item_HeliCap";

class StatusItemsOverRoom : public ItemRoomTest
{
protected:
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        ItemRoomTest::RegisterTemplates(target);
        target.RegisterTemplate(kHeliCapTemplate, ContentTemplate(kHeliCapTemplate));
    }
    void PrepareItems() override
    {
        StatusHits::ResetRefusals();
        manager->AddTemplate(kHeliCapTemplate, *ContentTemplate(kHeliCapTemplate));
    }

    // The other phone's character takes off; the view id of its flight item.
    int32_t OtherTakesOff()
    {
        server->Run([&] { Slot(*server, otherView)->SetItem(kHeliCap); });
        EXPECT_TRUE(Until([&] { return Slot(*other, otherView)->ItemID() == kHeliCap; }));
        other->Run([&]
                   { Slot(*other, otherView)->GetComponent<CharacterInput>()->onItemStartPress.Invoke(); });
        int32_t view = 0;
        EXPECT_TRUE(Until(
            [&]
            {
                view = server->Run(
                    [&]
                    {
                        for (const ItemRef& item : Slot(*server, otherView)->currentItems)
                            if (HeliCap* flight = dynamic_cast<HeliCap*>(item.Get()))
                                return CorvidNetworkView::Get(*flight->GetSceneObject())->ViewID();
                        return 0;
                    });
                return view != 0 && phone->View(view) != nullptr && other->View(view) != nullptr;
            }));
        return view;
    }
    static void AskEnd(NetworkPeer& peer, int32_t view)
    {
        peer.Run(
            [&]
            {
                peer.View(view)->RPC("CmdDestroyHeliCap",
                                     Corvid::Network::NetworkBehaviorAdapter::ServerPlayer(), Value());
            });
    }
};

TEST_F(StatusItemsOverRoom, OnlyThePhoneThatFliesEndsTheFlightAnothersRequestIsRefusedAndCounted)
{
    const int32_t flight = OtherTakesOff();
    ASSERT_NE(flight, 0);
    // Long enough that only a request ends it while the test runs.
    server->Run([&] { server->View(flight)->GetComponent<HeliCap>()->itemDuration = 60.0f; });
    AskEnd(*phone, flight);
    ASSERT_TRUE(Until([&] { return StatusHits::Refused(StatusItemRefusal::NotFlightOwner) == 1; }));
    harness->Settle();
    EXPECT_NE(server->View(flight), nullptr) << "another phone's request ends nothing";
    EXPECT_NE(other->View(flight), nullptr);

    AskEnd(*other, flight);
    EXPECT_TRUE(Until([&] { return server->View(flight) == nullptr && other->View(flight) == nullptr; }))
        << "the flying phone's own request ends the flight everywhere";
    EXPECT_EQ(StatusHits::Refused(StatusItemRefusal::NotFlightOwner), 1u);
}

} // namespace
} // namespace Wobbly::Testing
