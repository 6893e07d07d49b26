#pragma once
// Test support: items between a dedicated battle server and two phones over the real room stack. Each
// phone's character is spawned and seen by every peer before a test starts; the item manager exists
// on the server's side of the process with the templates the test adds in `PrepareItems`.
#include "gear/core/GearMessageRelay.h"
#include "items/ItemComponents.h"
#include "items/ItemManager.h"
#include "items/ItemTestSupport.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/server/room/ForwardManager.h"
#include "player/character/CharacterRoomTestSupport.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <gtest/gtest.h>

#include <functional>

namespace Wobbly::Testing
{

class ItemRoomTest : public CharacterRoomTest
{
protected:
    using NetworkPeer = Corvid::Network::Testing::NetworkPeer;

    void RegisterTemplates(Corvid::Network::Testing::NetworkPeerHarness& target) override
    {
        CharacterRoomTest::RegisterTemplates(target);
        RegisterItemComponents();
    }
    // Before the phones join: the manager's templates and whatever the test installs.
    virtual void PrepareItems() {}

    void SetUp() override
    {
        CharacterRoomTest::SetUp();
        if (HasFatalFailure())
            return;
        IWalkerLevel::SetCurrent(&level);
        IGearMessageRelay::SetCurrent(&relay);
        manager = Engine::SceneObject::Create("ItemManager")->AddComponent<ItemManager>();
        PrepareItems();
        phone = &JoinPhone("1001");
        other = &JoinPhone("1002");
        ownView = Spawn(*phone, {0.0f, 1.0f, 0.0f});
        otherView = Spawn(*other, {4.0f, 1.0f, 0.0f});
        ASSERT_TRUE(PumpUntilCopies(ownView, {server, phone, other}));
        ASSERT_TRUE(PumpUntilCopies(otherView, {server, phone, other}));
    }
    void TearDown() override
    {
        IWalkerLevel::SetCurrent(nullptr);
        IGearMessageRelay::SetCurrent(nullptr);
        IItemSlotWorld::SetCurrent(nullptr);
        CharacterRoomTest::TearDown();
    }

    bool Until(const std::function<bool()>& condition) { return harness->PumpUntil(condition); }
    // Server calls from a phone, refused by the room's relay or a receiver, counted on every peer.
    uint64_t ServerCallsRefused()
    {
        uint64_t n = 0;
        for (NetworkPeer* peer : {server, phone, other})
            n += peer->Authority().Count(Corvid::Network::AuthorityRefusal::ServerCallNotFromServer);
        if (Corvid::Network::Server::ForwardManager* relay = harness->RoomPlugin())
            n += relay->RefusalCount(Corvid::Network::Server::RoomRefusal::ServerCallFromClient);
        return n;
    }

    static PlayerItemBehaviour* Slot(NetworkPeer& peer, int32_t view)
    {
        return CopyOn(peer, view)->GetComponent<PlayerItemBehaviour>();
    }
    static AdvancedWalkerController* Walker(NetworkPeer& peer, int32_t view)
    {
        return CopyOn(peer, view)->GetComponent<AdvancedWalkerController>();
    }

    ItemLevel level;
    RecordingRelay relay;
    ItemManager* manager = nullptr;
    NetworkPeer* phone = nullptr;
    NetworkPeer* other = nullptr;
    int32_t ownView = 0;
    int32_t otherView = 0;
};

} // namespace Wobbly::Testing
