// The item road and the reset calls between a battle server and a phone over the real room stack.
// Both peers run in one process under the host role, so that each acts on what it receives: the
// server peer owns no character and the phone owns its own.
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/EngineTest.h"
#include "engine/rendering/Renderer.h"
#include "engine/services/MainThreadQueue.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/CharacterRendering.h"
#include "player/items/ItemTestSupport.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/walker/WalkerComponents.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::NetworkBehaviorAdapter;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::NetworkPeerHarness;

constexpr int32_t kInvincible = 1001;

std::shared_ptr<const Engine::ObjectTemplate> Parse(const nlohmann::json& document, const std::string& name)
{
    Engine::LoadErrors errors(name);
    return Engine::ObjectTemplate::Parse(document, name, errors);
}

// A character as its template would build it, without the walker: the slot then only generates
// Invincible, which is also used at once.
std::shared_ptr<const Engine::ObjectTemplate> CharacterTemplate()
{
    // In nlohmann's brace syntax a list made up only of pairs that start with a string becomes an
    // object, and any other list an array; the extra braces therefore make "components" and
    // "children" arrays of objects. The order of the children matters: the reset test reaches the
    // SavePoint as child 1, and Visible reads the renderer on Body.
    return Parse(
        {{"root",
          {{"id", 1},
           {"name", "Character"},
           {"components",
            {{{"type", CorvidNetworkView::TypeName}, {"id", 2}},
             {{"type", "CharacterKeyboardInput"}, {"id", 3}},
             {{"type", "PlayerItemBehaviour"}, {"id", 4}, {"fields", {{"NeedGetItemEffect", false}}}},
             {{"type", "PlayerResetBehaviour"}, {"id", 5}, {"fields", {{"resetDelay", 0.5}}}}}},
           {"children",
            {{{"id", 6}, {"name", "Body"}, {"components", {{{"type", "SkinnedMeshRenderer"}, {"id", 7}}}}},
             {{"id", 8},
              {"name", "SavePoint"},
              {"transform", {{"position", {5, 0, 0}}}},
              {"components", {{{"type", "SavePoint"}, {"id", 9}}}}}}}}}},
        "Character");
}

// The id goes into the item's own "type" field, apart from the template's name, so the caller has
// to register it under a name that fits the id.
std::shared_ptr<const Engine::ObjectTemplate> ItemObjectTemplate(int32_t id)
{
    return Parse({{"root",
                   {{"id", 1},
                    {"name", "Item"},
                    {"components",
                     {{{"type", CorvidNetworkView::TypeName}, {"id", 2}},
                      {{"type", "TestItem"}, {"id", 3}, {"fields", {{"type", id}}}}}}}}},
                 "Item");
}

// Sets up one server and two phones in a room, with a character instantiated by the first phone.
// The slots onServer and onPhone belong to two copies of that one character, found through the
// same view id. Work done on behalf of a peer goes through its Run, because the network facade's
// state is shared by the process.
class ItemSlotOverRoomTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The facade's state outlives a test, so it is reset both here and in TearDown.
        CorvidNetwork::ResetProcessState();
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::host;
        // The templates registered further down name their components by string, so the types are
        // made known first.
        Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
        Engine::ComponentRegistry::Register<TestItem>("TestItem");
        Engine::ComponentRegistry::Register<Engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
        RegisterWalkerComponents();
        RegisterItemSlotAndRespawnComponents();
        // The fakes are handed over by address and are members of the fixture, so TearDown has to
        // withdraw them before they are destroyed.
        IItemSlotWorld::SetCurrent(&world);
        IItemSlotPresentation::SetCurrent(&effects);
        world.templates.insert(kInvincible);
        // The handle is kept because the listener captures the fixture and must be removed before
        // the fixture goes away.
        shown = GameEventAdapter::OnGetItem.Add([this](ItemBase* item) { shownItems.push_back(item); });

        harness = std::make_unique<NetworkPeerHarness>(Corvid::Network::Testing::FreeUdpPort());
        harness->RegisterTemplate("Character", CharacterTemplate());
        harness->RegisterTemplate("Item1001", ItemObjectTemplate(kInvincible));
        // Only the character is allowed for clients, since the phone instantiates it itself; the
        // item is generated on the server.
        harness->AllowClientTemplate("Character");
        server = &harness->StartServer();
        ASSERT_TRUE(harness->PumpUntil([&] { return server->InRoom(); }));
        // Marked before the phones are added, because AddPhone waits until the new phone knows a
        // server player.
        ASSERT_TRUE(harness->MarkServerPlayer());
        phone = AddPhone("1001");
        other = AddPhone("1002");

        Engine::SceneObject* own = phone->Run([] { return CorvidNetwork::Instantiate("Character", {}, {}); });
        ASSERT_NE(own, nullptr);
        characterView = own->GetComponent<CorvidNetworkView>()->ViewID();
        // The view id comes from the phone's copy, and the other peers have theirs only once the
        // message arrives. Slot dereferences the view without a check, so the lookups below must
        // come after this wait.
        ASSERT_TRUE(
            harness->PumpUntil([&] { return server->View(characterView) && other->View(characterView); }));
        onServer = Slot(*server);
        onPhone = Slot(*phone);
        phone->Run([&] { onPhone->OnStartLocalPlayer(); });
    }
    void TearDown() override
    {
        // The listener and the fakes are detached while the fixture's members still exist. The
        // main-thread queue is cleared after the harness is gone, so work queued during its
        // shutdown does not run in the next test.
        GameEventAdapter::OnGetItem.Remove(shown);
        IItemSlotWorld::SetCurrent(nullptr);
        IItemSlotPresentation::SetCurrent(nullptr);
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        NetworkBehaviorAdapter::ClearServerPlayer();
        harness.reset();
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }

    NetworkPeer* AddPhone(const std::string& user)
    {
        NetworkPeer* peer = &harness->AddClient(user);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. On a timeout the peer is still returned and the test goes on with a
        // recorded failure.
        EXPECT_TRUE(harness->PumpUntil(
            [&] {
                return peer->InRoom() &&
                       peer->Run([] { return NetworkBehaviorAdapter::ServerPlayer() != nullptr; });
            }));
        return peer;
    }
    PlayerItemBehaviour* Slot(NetworkPeer& peer)
    {
        return peer.View(characterView)->GetSceneObject()->GetComponent<PlayerItemBehaviour>();
    }
    PlayerResetBehaviour* Reset(NetworkPeer& peer)
    {
        return peer.View(characterView)->GetSceneObject()->GetComponent<PlayerResetBehaviour>();
    }
    // Null both for an empty slot and for an item that is not a TestItem.
    static TestItem* Held(PlayerItemBehaviour& slot) { return dynamic_cast<TestItem*>(slot.Item.Get()); }
    bool Visible(NetworkPeer& peer)
    {
        return peer.View(characterView)
            ->GetSceneObject()
            ->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true)
            ->Enabled();
    }

    FakeItemWorld world;
    FakeItemPresentation effects;
    // Every item announced by OnGetItem in the process, in order, including the null that
    // announces an emptied slot.
    std::vector<ItemBase*> shownItems;
    uint64_t shown = 0;
    std::unique_ptr<NetworkPeerHarness> harness;
    NetworkPeer* server = nullptr;
    NetworkPeer* phone = nullptr;
    NetworkPeer* other = nullptr;
    int32_t characterView = 0;
    PlayerItemBehaviour* onServer = nullptr;
    PlayerItemBehaviour* onPhone = nullptr;
};

TEST_F(ItemSlotOverRoomTest, AGivenItemIsGeneratedOnTheServerAndUsedWhenItReachesThePhone)
{
    server->Run([&] { onServer->SetItem(kInvincible); });
    ASSERT_TRUE(harness->PumpUntil([&] { return onPhone->ItemID() == kInvincible; }));
    // The event is shared by all peers in the process, so a single entry means that only one copy
    // of the character announced the item.
    EXPECT_EQ(shownItems, std::vector<ItemBase*>{world.GetItem(kInvincible)});

    phone->Run([&] { onPhone->GetComponent<CharacterInput>()->onItemStartPress.Invoke(); });
    // The press happened on the phone, yet the item object appears in the server's slot, so the
    // request must have crossed the room.
    ASSERT_TRUE(harness->PumpUntil([&] { return Held(*onServer) != nullptr; }));
    TestItem* serverItem = Held(*onServer);
    EXPECT_EQ(serverItem->boundView, characterView);
    const int32_t itemView = CorvidNetworkView::Get(*serverItem)->ViewID();
    // The server's item reaches the phone as a separate copy under the same view id, and that copy
    // must exist before it can be handed to the slot below.
    ASSERT_TRUE(harness->PumpUntil([&] { return phone->View(itemView) != nullptr; }));

    // The items' binding hands the phone's copy to the phone's slot; an instant item is used at once.
    phone->Run([&] { onPhone->SetPlayerItem(*phone->View(itemView)->GetComponent<TestItem>()); });
    // The use waits for the next frame; routines run in the process's one facade state, here the phone's.
    phone->Run([] { Engine::Runtime::Get().Frame(0.02f); });
    // The count is read from the server's item although the use began on the phone, so this passes
    // only once the use has travelled back. Both slots then return to -1, the id of Empty.
    ASSERT_TRUE(harness->PumpUntil([&] { return serverItem->used == 1; }));
    EXPECT_EQ(onServer->ItemID(), -1);
    EXPECT_EQ(onPhone->ItemID(), -1);
    EXPECT_EQ(shownItems.back(), nullptr);
    EXPECT_EQ(onServer->RefusedTotal(), 0u);
}

TEST_F(ItemSlotOverRoomTest, TheServersResetReachesEveryPhoneAndAPhoneCannotSendIt)
{
    Engine::SceneObject* point =
        server->View(characterView)->GetSceneObject()->GetTransform()->GetChild(1)->GetSceneObject();
    server->Run(
        [&]
        {
            Reset(*server)->SetSavePoint(point->GetComponent<SavePoint>());
            Reset(*server)->DoReset();
        });
    // The hidden state has to be seen first: waiting only for visible characters would succeed at
    // once, before the reset had arrived.
    ASSERT_TRUE(harness->PumpUntil([&] { return !Visible(*phone) && !Visible(*other); }));
    ASSERT_TRUE(harness->PumpUntil([&] { return Visible(*phone) && Visible(*other); }))
        << "shown again after the reset";

    // The reset call is the server's: one a phone sends reaches nobody.
    phone->Run(
        [&]
        {
            using namespace Corvid::Network;
            phone->View(characterView)
                ->RPC("RpcDoReset", RpcTarget::Others, Value(ObjectArray{{Value(int32_t{-1})}}));
        });
    // The wait above left the other phone's character visible, so a change to hidden here could
    // only come from the phone's call. When the test passes, this takes the full half second.
    EXPECT_FALSE(harness->PumpUntil([&] { return !Visible(*other); }, std::chrono::milliseconds(500)));
}

TEST_F(ItemSlotOverRoomTest, AnEffectRelayOfThePhoneReachesTheOtherPeers)
{
    // Sent by whichever peer applies the effect, here the phone that controls the character.
    phone->Run([&] { onPhone->SpawnImmuneAll(); });
    // One fake serves all three peers, so the two calls are a total over the process.
    ASSERT_TRUE(harness->PumpUntil([&] { return effects.calls.size() == 2; }))
        << "shown on the other phone and on the server's copy, not again on the sender's";
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"immune", "immune"}));
}

} // namespace
} // namespace Wobbly::Testing
