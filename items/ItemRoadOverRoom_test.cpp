// The road of an item between a dedicated battle server and two phones over the real room stack: grant,
// generation, binding, use, the buff a frame later on the phones, expiry everywhere and one undo per
// peer; the override of a buff on every peer; and what a hostile phone cannot do.
#include "items/AcceleratedShoe.h"
#include "items/Invincible.h"
#include "items/ItemObjectBase.h"
#include "items/ItemRoomTestSupport.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "player/character/CharacterRoomTestSupport.h"
#include "player/walker/CharacterInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;

// A world object that counts the hits applied on each peer's copy.
class CountingWorldObject : public ItemObjectBase
{
public:
    // Every peer has its own copy of the object and so its own count, which tells on which peer a
    // hit was applied.
    int applied = 0;
    void ApplyHit(PlayerBase&, int32_t) override { ++applied; }
};

// Builds the template in code, with no content file behind it. The network view beside the
// counting component gives the copies on all peers one view id, by which the test finds them. The
// component type is registered in `RegisterTemplates` before this template is parsed.
std::shared_ptr<const Engine::ObjectTemplate> WorldObjectTemplate()
{
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "CountingWorldObject"},
          {"components",
           {{{"type", CorvidNetworkView::TypeName}, {"id", 2}},
            {{"type", "CountingWorldObject"}, {"id", 3}, {"fields", {{"liveTime", 30.0}}}}}}}}};
    Engine::LoadErrors errors("CountingWorldObject");
    return Engine::ObjectTemplate::Parse(document, "CountingWorldObject", errors);
}

class ItemRoadOverRoom : public ItemRoomTest
{
protected:
    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        ItemRoomTest::RegisterTemplates(target);
        Engine::ComponentRegistry::Register<CountingWorldObject>("CountingWorldObject");
        // The same three ids go to the item manager in `PrepareItems`: the room makes an item by
        // its template name and the manager rolls and looks it up, so a new id belongs in both
        // loops.
        for (int32_t id : {kInvincibleId, kShoeId, kUnLtdShoeId})
            target.RegisterTemplate(ItemTemplateName(id), ContentTemplate(ItemTemplateName(id)));
        target.RegisterTemplate("CountingWorldObject", WorldObjectTemplate());
    }
    void PrepareItems() override
    {
        // One recorder serves all peers, because they share the process. Its counts are therefore
        // sums: 2 means two peers showed something, not one peer twice or a particular peer.
        IItemPresentation::SetCurrent(&itemPresentation);
        IItemSlotPresentation::SetCurrent(&itemPresentation);
        for (int32_t id : {kInvincibleId, kShoeId, kUnLtdShoeId})
            manager->AddTemplate(ItemTemplateName(id), *ContentTemplate(ItemTemplateName(id)));
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so the global pointers to it are cleared
        // before the fixture goes.
        IItemPresentation::SetCurrent(nullptr);
        IItemSlotPresentation::SetCurrent(nullptr);
        ItemRoomTest::TearDown();
    }

    // One round is 0.02 s of game time, then a drain of every peer, then a short real pause. Fifty
    // rounds make one second of game time, however long they take on the clock.
    void Pump()
    {
        Engine::Runtime::Get().Frame(0.02f);
        for (auto& peer : harness->peers)
            peer->Drain();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The limit is real time while the game advances by rounds, so an item's life of several
    // seconds can pass well within it. A round is pumped before the first check, and the condition
    // is tested once more after the limit so that a last-moment success still counts. This
    // overload hides the base's `Until`.
    bool Until(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            Pump();
            if (condition())
                return true;
        }
        return condition();
    }
    // Used where a test must show that something did not happen: there is no condition to wait
    // for, so a fixed number of rounds gives a stray message time to arrive. 20 rounds are 0.4 s
    // of game time.
    void Settle(int rounds)
    {
        for (int i = 0; i < rounds; ++i)
            Pump();
    }

    void Press(bool release = false)
    {
        // The event is raised on the phone's own copy and inside its `Run`, so that whatever
        // follows is sent as that phone.
        phone->Run(
            [&]
            {
                CharacterInput* input = Slot(*phone, ownView)->GetComponent<CharacterInput>();
                if (release)
                    input->onItemEndPress.Invoke();
                else
                    input->onItemStartPress.Invoke();
            });
    }
    // The server grants the id, the phone presses; the server's active items once it was used.
    bool GrantAndPress(int32_t id, size_t activeAfter)
    {
        // The grant is made on the server but the press comes from the phone, so the id has to
        // reach the phone's copy first.
        server->Run([&] { Slot(*server, ownView)->SetItem(id); });
        if (!Until([&] { return Slot(*phone, ownView)->ItemID() == id; }))
            return false;
        Press();
        // An item that is not instant takes two steps: the press begins it and the release uses
        // it. The release waits until the server's slot holds the item object, then a few rounds
        // more, so that it does not overtake the binding.
        if (!ItemBase::IsInstant(id))
        {
            if (!Until([&] { return Slot(*server, ownView)->Item.Get() != nullptr; }))
                return false;
            Settle(5);
            Press(true);
        }
        // The expected size counts items already active: the second of two overlapping items is
        // awaited with 2, not 1.
        return Until([&] { return Slot(*server, ownView)->currentItems.size() == activeAfter; });
    }
    void CommandDriven(int32_t view)
    {
        // The flag is set on each peer's copy directly, so all three agree at once on who
        // simulates the character.
        for (NetworkPeer* peer : {server, phone, other})
            CopyOn(*peer, view)->SetIsCommandEnabled(true);
    }

    RecordingItemPresentation itemPresentation;
};

TEST_F(ItemRoadOverRoom, BoxToExpiryTheShoeActsAFrameLaterOnThePhonesAndIsUndoneOncePerPeer)
{
    CommandDriven(ownView);
    ASSERT_TRUE(GrantAndPress(kShoeId, 1));
    PlayerItemBehaviour* onServer = Slot(*server, ownView);
    ItemBase* item = onServer->currentItems[0]->AsItemBase();
    // The view id is taken while the item lives. Expiry destroys the object behind `item`, so the
    // later checks ask each peer for the id and leave the pointer alone.
    const int32_t itemView = CorvidNetworkView::Get(*item)->ViewID();
    EXPECT_TRUE(Until([&] { return CorvidNetworkView::Get(*item)->IsMine(); }))
        << "the server takes the item view back at the use";
    EXPECT_EQ(onServer->ItemID(), -1);
    EXPECT_EQ(onServer->RefusedTotal(), 0u);

    // The scale goes from 1.0 to 1.6, so 1.5 tells a started boost from none without comparing
    // floats for equality.
    ASSERT_TRUE(Until([&] { return Walker(*phone, ownView)->speedUpScale > 1.5f; }))
        << "Use on the owner's phone";
    EXPECT_FLOAT_EQ(Walker(*server, ownView)->speedUpScale, 1.6f)
        << "the server runs the walker part for the command-driven human it simulates";
    EXPECT_FLOAT_EQ(Walker(*phone, ownView)->movementScale, Walker(*server, ownView)->movementScale)
        << "the same factors on both sides: nothing for a correction to undo";
    EXPECT_FLOAT_EQ(Walker(*other, ownView)->speedUpScale, 1.0f) << "a remote copy is not simulated there";
    // The two phones make up this count; the server adds no effect of its own, yet it takes part
    // in the undo below, which is why that count is 3.
    ASSERT_TRUE(Until([&] { return itemPresentation.Count("speed Player4(Clone)") == 2; }))
        << "every phone shows the effect";

    ASSERT_TRUE(
        Until([&] { return !server->View(itemView) && !phone->View(itemView) && !other->View(itemView); }))
        << "expired and removed everywhere";
    // The extra rounds would let a second undo show up, so the exact count of 3 also rules out a
    // repeat.
    Settle(5);
    EXPECT_EQ(itemPresentation.Count("-speed Player4(Clone)"), 3) << "one undo on each peer";
    EXPECT_FLOAT_EQ(Walker(*phone, ownView)->speedUpScale, 1.0f);
    EXPECT_FLOAT_EQ(Walker(*server, ownView)->speedUpScale, 1.0f);
    EXPECT_TRUE(relay.messages.empty()) << "nobody was affected";
}

TEST_F(ItemRoadOverRoom, ASecondInvincibleOverridesTheFirstOnEveryPeer)
{
    ASSERT_TRUE(GrantAndPress(kInvincibleId, 1));
    // The first item's id is kept because the second use changes the list; by it the test can tell
    // which of the two has gone.
    const int32_t first =
        CorvidNetworkView::Get(Slot(*server, ownView)->currentItems[0]->ItemComponent())->ViewID();
    // Waits for the peer that neither granted nor pressed. Only when the first buff is in force
    // there does the override have something to replace on every peer.
    ASSERT_TRUE(Until([&] { return Walker(*other, ownView)->IsInvincible(); }));
    Settle(10);
    ASSERT_TRUE(GrantAndPress(kInvincibleId, 2));
    ASSERT_TRUE(Until([&] { return !server->View(first) && !phone->View(first) && !other->View(first); }));
    // The risk is order: an undo of the first item that lands after the start of the second would
    // clear the flag. These rounds let such a late undo arrive before the check.
    Settle(10);
    for (NetworkPeer* peer : {server, phone, other})
        EXPECT_TRUE(Walker(*peer, ownView)->IsInvincible()) << "the second one holds on every peer";
}

TEST_F(ItemRoadOverRoom, AHostilePhoneCannotCoolAnotherDownFakeAUseOrEscapeAHit)
{
    // The unlimited shoe: the server's genuine cool-down reaches the owner's phone only.
    ASSERT_TRUE(GrantAndPress(kUnLtdShoeId, 1));
    // The count covers all three peers, so exactly one means that a single peer was told of the
    // cool-down.
    ASSERT_TRUE(Until([&] { return itemPresentation.Count("cd") == 1; }));
    EXPECT_EQ(Slot(*phone, ownView)->ItemID(), kUnLtdShoeId) << "held again at once";
    const int32_t shoeView =
        CorvidNetworkView::Get(Slot(*server, ownView)->currentItems[0]->ItemComponent())->ViewID();

    // "RpcStartCD" from a phone is the server's call: refused by the room.
    other->Run(
        [&] {
            other->View(shoeView)->RPC("RpcStartCD", RpcTarget::Others, Value(ObjectArray{{Value(ownView)}}));
        });
    Settle(20);
    EXPECT_EQ(itemPresentation.Count("cd"), 1);

    // A use with a non-number is refused and counted.
    const uint32_t before = Slot(*server, ownView)->Refused(ItemRequestRefusal::NotANumber);
    // The two arguments travel in one array: a NaN where a number belongs, then a zero vector. NaN
    // passes for neither below nor above a limit, since every such comparison is false, so it has
    // to be recognised as such.
    phone->Run(
        [&]
        {
            Slot(*phone, ownView)
                ->CommandRpc("CmdUseItemCommand",
                             Value(ObjectArray{{Value(std::nanf("")), Value(Corvid::Network::ToCorvidVector3(
                                                                          Engine::Vector3::Zero()))}}));
        });
    ASSERT_TRUE(
        Until([&] { return Slot(*server, ownView)->Refused(ItemRequestRefusal::NotANumber) == before + 1; }));

    // A hit is the server's decision: the victim's phone applies it without being asked to report it.
    for (NetworkPeer* peer : {server, phone, other})
        CopyOn(*peer, otherView)->SetIsCommandEnabled(false);
    // The object is made at x = 10, away from the characters spawned at 0 and 4, so the one hit
    // comes from the explicit `TriggerEnter` below.
    CountingWorldObject* onServer = server->Run(
        []
        {
            return CorvidNetwork::Instantiate("CountingWorldObject", {10, 0, 0},
                                              Engine::Quaternion::Identity())
                ->GetComponent<CountingWorldObject>();
        });
    const int32_t objectView = CorvidNetworkView::Get(*onServer)->ViewID();
    // Both phones need their copy before the hit; without it there would be no count to read on
    // that peer.
    ASSERT_TRUE(Until([&] { return phone->View(objectView) && other->View(objectView); }));
    // The owner is the first character and the one that enters is the second, so the object does
    // not meet its own owner.
    server->Run([&] { onServer->SetOwnerId(ownView); });
    Settle(5);
    server->Run(
        [&]
        { onServer->TriggerEnter(*CopyOn(*server, otherView)->GetComponent<Engine::CapsuleCollider>()); });
    auto copyOn = [&](NetworkPeer& peer)
    { return peer.View(objectView)->GetComponent<CountingWorldObject>(); };
    ASSERT_TRUE(Until([&] { return copyOn(*other)->applied == 1; }));
    // Zero counts prove something only after the hit has had time to reach the wrong peer as well.
    Settle(10);
    EXPECT_EQ(copyOn(*phone)->applied, 0) << "only the victim's peer";
    EXPECT_EQ(onServer->applied, 0) << "the server does not simulate that phone's character";
    server->Run([&] { CorvidNetwork::Destroy(onServer->GetSceneObject()); });
    ASSERT_TRUE(Until([&] { return relay.messages.size() == 1; })) << "one report of whom it hit";
}

} // namespace
} // namespace Wobbly::Testing
