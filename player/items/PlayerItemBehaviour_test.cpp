/*
 * Exercises a character's item slot from both ends of the network. The first half plays the server
 * and calls the Cmd methods directly: SetItem gives the slot an id, CmdGenItemCommand turns the id
 * into an object, CmdUseItemCommand uses that object, and refusals are counted by reason. The
 * second half switches to the client role and drives the slot with RpcSetItemClient, input events
 * and SetPlayerItem. Time moves through Steps or Frame, so a check before such a call can see a
 * different state from one after it. Refusal counters and recorded effects add up within a test,
 * so later expectations depend on earlier requests.
 */
#include "player/items/PlayerItemBehaviour.h"

#include "player/character/PlayerBase.h"
#include "player/items/ItemTestSupport.h"
#include "player/walker/CharacterKeyboardInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// The ids choose the item template, and LocalItem builds the object name from them: kBomb gives
// "Item1003".
constexpr int32_t kInvincible = 1001;
constexpr int32_t kBomb = 1003;
constexpr int32_t kBoomerang = 1004;
constexpr int32_t kHeliCap = 1007;
constexpr int32_t kSeeThrough = 1010;
constexpr int32_t kSticky = 1011;
constexpr int32_t kHide = 1014;
constexpr int32_t kUnLtdBomb = 1018;
constexpr int32_t kCannon = 1020;

// Makes a pointer whose address is the id itself, to compare with what the item button was told to
// show. It points at no object, so it may be compared but not dereferenced.
ItemBase* TemplateToken(int32_t id)
{
    return reinterpret_cast<ItemBase*>(static_cast<intptr_t>(id));
}

class PlayerItemTest : public ItemSlotTest
{
protected:
    // The server's generation and use of the held item, as a phone's press and release ask for them.
    TestItem* GenerateAndUse(SlotCharacter& h, float angle = 30.0f, Vector3 position = {1.0f, 0.0f, 2.0f})
    {
        // Generation must come first, because use acts on the object that generation put in the
        // slot. The item is fetched between the two calls, while the slot still holds it. A use
        // that destroys the object leaves the returned pointer dangling after the steps, so call
        // this only where the use is expected to succeed.
        h.slot->CmdGenItemCommand(h.viewId);
        TestItem* item = Held(*h.slot);
        h.slot->CmdUseItemCommand(angle, position);
        Steps(6); // past the shortest time between two generations
        return item;
    }
    static TestItem* LocalItem(int32_t id)
    {
        // Makes an item object that no slot has generated. Client tests hand it to SetPlayerItem
        // in place of the server's object, and the aim test uses it as an item that belongs to
        // nobody.
        Engine::SceneObject* object = Corvid::Network::CorvidNetwork::Instantiate(
            "Item" + std::to_string(id), Vector3::Zero(), Engine::Quaternion::Identity());
        return object != nullptr ? object->GetComponent<TestItem>() : nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// Server

TEST_F(PlayerItemTest, GenerationBindsTheItemToTheSlotsOwnCharacterWithTheIdentityRotation)
{
    ItemTemplate(kBomb);
    SlotCharacter h = Holder({0.0f, kStandHeight, 0.0f}, false);
    Steps(1);
    h.slot->SetItem(kBomb);
    h.slot->SetItem(-1);
    EXPECT_EQ(h.slot->ItemID(), kBomb) << "a box touched while holding keeps the held item";

    h.slot->CmdGenItemCommand(h.viewId);
    TestItem* item = Held(*h.slot);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->boundView, h.viewId);
    EXPECT_FALSE(item->boundAI);
    const Engine::Quaternion rotation = item->GetTransform()->Rotation();
    EXPECT_FLOAT_EQ(rotation.w, 1.0f) << "a valid rotation, not four zeros";
    EXPECT_EQ(item->GetTransform()->Position(), Vector3::Zero());
    EXPECT_EQ(h.slot->RefusedTotal(), 0u);
}

TEST_F(PlayerItemTest, RequestsAPhoneMayNotMakeAreRefusedAndCounted)
{
    ItemTemplate(kBomb);
    ItemTemplate(kUnLtdBomb);
    SlotCharacter h = Holder({0.0f, kStandHeight, 0.0f}, false);
    SlotCharacter other = Holder({10.0f, kStandHeight, 0.0f}, false);
    Steps(1);
    // Reads the live counter on each call, so an expectation covers all requests made so far in
    // the test, not just the last one.
    auto refused = [&](ItemRequestRefusal reason) { return h.slot->Refused(reason); };

    h.slot->CmdGenItemCommand(h.viewId);
    EXPECT_EQ(refused(ItemRequestRefusal::NoItemHeld), 1u);
    h.slot->SetItem(kBomb);
    // The slot holds a bomb by now, so the foreign view id is the one thing wrong with this
    // request. Both slots are checked, since binding to either character would be an error.
    h.slot->CmdGenItemCommand(other.viewId);
    EXPECT_EQ(refused(ItemRequestRefusal::NotOwnView), 1u);
    EXPECT_EQ(Held(*h.slot), nullptr) << "the item is never bound to a view the phone names";
    EXPECT_EQ(Held(*other.slot), nullptr);
    // The refused generation left the bomb's id in the slot but no object, so the use fails for
    // the missing object and not for an empty slot.
    h.slot->CmdUseItemCommand(0.0f, Vector3::Zero());
    EXPECT_EQ(refused(ItemRequestRefusal::NoItemObject), 1u);

    h.slot->CmdGenItemCommand(h.viewId);
    TestItem* bomb = Held(*h.slot);
    ASSERT_NE(bomb, nullptr);
    // Waits out the pacing limit, so the second generation can only be refused because the first
    // object is still unused.
    Steps(6);
    h.slot->CmdGenItemCommand(h.viewId);
    EXPECT_EQ(refused(ItemRequestRefusal::ItemPending), 1u);
    EXPECT_EQ(Held(*h.slot), bomb) << "one object per press";
    // One bad angle and one bad position give two refusals under the same reason. Neither uses up
    // the bomb, which the next valid request still needs.
    h.slot->CmdUseItemCommand(std::numeric_limits<float>::quiet_NaN(), Vector3::Zero());
    h.slot->CmdUseItemCommand(0.0f, {std::numeric_limits<float>::infinity(), 0.0f, 0.0f});
    EXPECT_EQ(refused(ItemRequestRefusal::NotANumber), 2u);
    EXPECT_EQ(bomb->used, 0);

    // Finite values that are too large are clamped, not refused. The character stands at x 0 and
    // the aim runs along x, so the shortened position's x comes out as the reach itself.
    h.slot->CmdUseItemCommand(1000.0f, {1.0e6f, 0.0f, 0.0f});
    EXPECT_EQ(bomb->used, 1);
    EXPECT_FLOAT_EQ(bomb->angle, PlayerItemBehaviour::kMaxAimAngle);
    EXPECT_NEAR(bomb->position.x, PlayerItemBehaviour::kMaxAimReach, 0.01f) << "kept within reach";
    EXPECT_EQ(h.slot->ItemID(), -1);

    // The unlimited bomb keeps its id, but each object is used once and presses come no faster than a
    // press can.
    h.slot->SetItem(kUnLtdBomb);
    // No extra wait is needed here: six steps have passed since the bomb was generated, and the
    // bomb has been used, so neither pacing nor a pending object blocks this generation.
    TestItem* first = GenerateAndUse(h);
    EXPECT_EQ(h.slot->ItemID(), kUnLtdBomb);
    // The id is still in the slot after the use, so what stops a second use is the object's own
    // used state.
    h.slot->CmdUseItemCommand(0.0f, Vector3::Zero());
    EXPECT_EQ(refused(ItemRequestRefusal::AlreadyUsed), 1u);
    EXPECT_EQ(first->used, 1);
    h.slot->CmdGenItemCommand(h.viewId);
    // The first call passed because GenerateAndUse ended with six steps; this one follows with no
    // step between. An unused object is also pending now, yet the reason counted is TooFast, so
    // pacing is judged before the pending object.
    h.slot->CmdGenItemCommand(h.viewId);
    EXPECT_EQ(refused(ItemRequestRefusal::TooFast), 1u);
    h.slot->CmdUseItemCommand(0.0f, Vector3::Zero());
    EXPECT_EQ(Held(*h.slot)->used, 1) << "a new object for the new press";
    // Two NotANumber refusals plus one each for NoItemHeld, NotOwnView, NoItemObject, ItemPending,
    // AlreadyUsed and TooFast make eight, which shows that no request was refused without being
    // expected.
    EXPECT_EQ(h.slot->RefusedTotal(), 8u);
}

TEST_F(PlayerItemTest, UseAppliesTheMixRuleToTheActiveItems)
{
    for (int32_t id : {kInvincible, kHeliCap, kSticky, kHide})
        ItemTemplate(id);
    SlotCharacter h = Holder({0.0f, kStandHeight, 0.0f}, false);
    Steps(1);

    h.slot->SetItem(kInvincible);
    // A Ref turns false once its object is destroyed, so it can be tested after the item is gone,
    // when a plain pointer would dangle.
    const Engine::Ref<Engine::Component> invincible(GenerateAndUse(h));
    h.slot->SetItem(kHide);
    TestItem* hide = GenerateAndUse(h);
    EXPECT_FALSE(invincible) << "Hide overrides an active Invincible";
    EXPECT_EQ(hide->used, 1);
    EXPECT_EQ(h.slot->currentBuff.Get(), hide);

    h.slot->SetItem(kHeliCap);
    GenerateAndUse(h);
    h.slot->SetItem(kSticky);
    // Spelled out instead of calling GenerateAndUse, whose six steps would let the refused object
    // be destroyed before its used count is read below.
    h.slot->CmdGenItemCommand(h.viewId);
    TestItem* sticky = Held(*h.slot);
    const Engine::Ref<Engine::Component> refused(sticky);
    h.slot->CmdUseItemCommand(0.0f, Vector3::Zero());
    EXPECT_EQ(sticky->used, 0) << "Sticky is refused while HeliCap is active";
    EXPECT_EQ(h.slot->ItemID(), -1) << "the human's slot still empties";
    Steps(1);
    EXPECT_FALSE(refused) << "the server removes the refused object";
    EXPECT_EQ(h.slot->currentItems.size(), 1u) << "HeliCap overrode Hide and stays listed";

    // On the server this clears the list of active items itself as well as destroying the objects.
    h.slot->DisableAllBuff();
    Steps(1);
    EXPECT_FALSE(h.slot->UsingItem());
}

TEST_F(PlayerItemTest, AnInkedCharacterUsesSeeThroughWithoutEffect)
{
    ItemTemplate(kSeeThrough);
    SlotCharacter h = Holder({0.0f, kStandHeight, 0.0f}, false);
    Steps(1);
    h.c->walker->SetInked(true);
    h.slot->SetItem(kSeeThrough);
    h.slot->CmdGenItemCommand(h.viewId);
    TestItem* item = Held(*h.slot);
    // The used count is read through the plain pointer before the step, and the removal through
    // the Ref after it.
    const Engine::Ref<Engine::Component> refused(item);
    h.slot->CmdUseItemCommand(0.0f, Vector3::Zero());
    EXPECT_EQ(item->used, 0);
    EXPECT_EQ(h.slot->ItemID(), -1);
    // A refused item is not added to the active list either, so the slot does not count as using
    // anything.
    EXPECT_FALSE(h.slot->UsingItem());
    Steps(1);
    EXPECT_FALSE(refused) << "the server removes the refused object";
}

TEST_F(PlayerItemTest, BotsUseABuffAtOnceWaitWhileKnockedDownAndKeepOtherItems)
{
    ItemTemplate(kInvincible);
    ItemTemplate(kBomb);
    // An arbitrary game time, which must turn up in the bot's record as the moment of its last
    // use.
    flow.gameTime = 12.5f;
    SlotCharacter bot = Holder({0.0f, kStandHeight, 0.0f}, true, true);
    Steps(1);
    bot.slot->OnStartServer();
    ASSERT_TRUE(bot.slot->isAI);
    // The walker's own attacks block the input for a while; they are not what this test is about.
    bot.c->walker->BlockAttack(true);

    bot.slot->SetItem(kInvincible);
    // No step runs between SetItem and this check, so the use cannot have waited for an update.
    ASSERT_EQ(bot.slot->currentItems.size(), 1u) << "used inside SetItem";
    auto* used = dynamic_cast<TestItem*>(bot.slot->currentItems[0].Get());
    EXPECT_EQ(used->used, 1);
    EXPECT_TRUE(used->boundAI);
    EXPECT_EQ(bot.slot->ItemID(), -1);
    // Held by reference, so the same name shows the count rise from 1 to 2 after the second use.
    const PlayerWrapper& record = *bot.c->object->GetComponent<PlayerBase>()->PlayerWrap();
    EXPECT_EQ(record.UseItemCount, 1);
    EXPECT_FLOAT_EQ(record.UseItemTimer, 12.5f);

    // With input disabled, the buff stays in the slot through three steps. One step after input
    // returns it is used, so the bot retries on its own without another SetItem.
    bot.c->walker->DisableInput();
    bot.slot->SetItem(kInvincible);
    Steps(3);
    EXPECT_EQ(bot.slot->ItemID(), kInvincible) << "a blocked bot waits";
    bot.c->walker->EnableInput();
    Steps(1);
    EXPECT_EQ(bot.slot->ItemID(), -1);
    EXPECT_EQ(record.UseItemCount, 2);

    bot.slot->SetItem(kBomb);
    Steps(3);
    EXPECT_EQ(bot.slot->ItemID(), kBomb) << "no buff and no trigger area: the bot keeps it";
    bot.slot->ResetSelfServer();
    Steps(1);
    // With this flag off, even a buff that could be used at once stays in the slot until
    // NpcUseItem asks for it.
    bot.slot->AiUseItemWhenGet = false;
    bot.slot->SetItem(kInvincible);
    Steps(2);
    EXPECT_EQ(bot.slot->ItemID(), kInvincible);
    EXPECT_TRUE(bot.slot->NpcUseItem(0.5f));
    EXPECT_EQ(bot.slot->ItemID(), -1);
}

TEST_F(PlayerItemTest, AimReportsCountOnlyForTheHeldItem)
{
    ItemTemplate(kBoomerang, false, true);
    ItemTemplate(kCannon, true, false, true);
    SlotCharacter h = Holder({0.0f, kStandHeight, 0.0f}, false);
    SlotCharacter target = Holder({10.0f, kStandHeight, 0.0f}, false);
    Steps(1);
    auto viewOf = [](Engine::Component* c) { return Corvid::Network::CorvidNetworkView::Get(*c)->ViewID(); };

    h.slot->SetItem(kBoomerang);
    h.slot->CmdGenItemCommand(h.viewId);
    TestItem* boomerang = Held(*h.slot);
    // Angles are clamped to the range -360 to 360, not wrapped: 500 becomes 360, where wrapping
    // would give 140, and -900 becomes -360. The 10 is in range and passes unchanged.
    h.slot->CmdSyncVarTransform(viewOf(boomerang), {10.0f, 500.0f, -900.0f}, 45.0f);
    EXPECT_EQ(boomerang->controllerEuler, Vector3(10.0f, 360.0f, -360.0f));
    EXPECT_FLOAT_EQ(boomerang->controllerYaw, 45.0f);
    // The same kind of item as the held one, so only the identity of the object can tell them
    // apart.
    TestItem* foreign = LocalItem(kBoomerang);
    h.slot->CmdSyncVarTransform(viewOf(foreign), Vector3::Zero(), 0.0f);
    h.slot->CmdSyncVarTransform(viewOf(boomerang), {std::nanf(""), 0.0f, 0.0f}, 0.0f);
    // This id belongs to no object made here. NotOwnItem stays at 1, the count from the foreign
    // boomerang, so an unknown id is dropped without being counted.
    h.slot->CmdSyncVarTransform(999999, Vector3::Zero(), 0.0f);
    EXPECT_EQ(h.slot->Refused(ItemRequestRefusal::NotOwnItem), 1u);
    EXPECT_EQ(h.slot->Refused(ItemRequestRefusal::NotANumber), 1u);
    EXPECT_EQ(foreign->controllerEuler, Vector3::Zero());

    h.slot->SetItem(kCannon);
    // Six steps take pacing out of the question, leaving the unused boomerang as the reason for
    // the refusal.
    Steps(6);
    h.slot->CmdGenItemCommand(h.viewId);
    EXPECT_EQ(h.slot->Refused(ItemRequestRefusal::ItemPending), 1u) << "the boomerang is still unused";
    // Destroying the pending object frees the slot for a new generation, although the boomerang
    // was never used.
    Corvid::Network::CorvidNetwork::Destroy(boomerang->GetSceneObject());
    Steps(6);
    h.slot->CmdGenItemCommand(h.viewId);
    TestItem* cannon = Held(*h.slot);
    ASSERT_NE(cannon, nullptr);
    // The foreign view exists but belongs to an item, so it cannot be aimed at, and the cannon's
    // aim stays unset.
    h.slot->CmdSyncVarAimTransform(viewOf(cannon), viewOf(foreign));
    EXPECT_EQ(h.slot->Refused(ItemRequestRefusal::NotACharacter), 1u);
    EXPECT_FALSE(cannon->aimSet);
    h.slot->CmdSyncVarAimTransform(viewOf(cannon), target.viewId);
    EXPECT_EQ(cannon->aimTarget, target.c->object->GetTransform());
    // A view id of -1 clears the aim, replacing the target set just before with null.
    h.slot->CmdSyncVarAimTransform(viewOf(cannon), -1);
    EXPECT_EQ(cannon->aimTarget, nullptr);
}

TEST_F(PlayerItemTest, ABananaPeelIsCleanedOnlyNearTheCharacter)
{
    SlotCharacter h = Holder({0.0f, kStandHeight, 0.0f}, false);
    auto peel = [&](Vector3 position)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("BananaPeel");
        object->GetTransform()->SetPosition(position);
        auto* view = object->AddComponent<Corvid::Network::CorvidNetworkView>();
        view->SetViewID(nextViewId++);
        return view->ViewID();
    };
    // The near peel lies at least 1.41 from the character and the far one at least 40, so the
    // reach has to fall between the two for both checks to pass.
    const int32_t near = peel({1.0f, 0.0f, 1.0f});
    const int32_t far = peel({40.0f, 0.0f, 0.0f});
    Steps(1);
    h.slot->CmdCleanBananaPeelCommand(far);
    EXPECT_EQ(h.slot->Refused(ItemRequestRefusal::OutOfReach), 1u);
    h.slot->CmdCleanBananaPeelCommand(near);
    // A count of one also shows that the refused far peel never got as far as being destroyed.
    ASSERT_EQ(world.destroyedGear.size(), 1u);
    EXPECT_EQ(world.destroyedGear[0]->GetTransform()->Position(), Vector3(1.0f, 0.0f, 1.0f));
}

TEST_F(PlayerItemTest, TheServerResetAtGameStartEmptiesTheSlot)
{
    ItemTemplate(kInvincible);
    SlotCharacter h = Holder({0.0f, kStandHeight, 0.0f}, false);
    Steps(1);
    h.slot->OnStartServer();
    h.slot->SetItem(kInvincible);
    GenerateAndUse(h);
    // Together with the use above, the slot now has an active buff, a held id and an unused
    // object. The reset has to clear all three, and each is checked separately below.
    h.slot->SetItem(kInvincible);
    h.slot->CmdGenItemCommand(h.viewId);
    const Engine::Ref<Engine::Component> pending(Held(*h.slot));
    GameEventAdapter::OnServerGameStart.Invoke();
    Steps(1);
    EXPECT_EQ(h.slot->ItemID(), -1);
    EXPECT_FALSE(pending) << "the unused item object is removed";
    EXPECT_FALSE(h.slot->UsingItem());
}

// ---------------------------------------------------------------------------------------------
// The phone that controls the character

class PlayerItemClientTest : public PlayerItemTest
{
protected:
    // The role changes to client after the base setup and before the character is made, so the
    // slot starts up as a client's. The start calls come one step later.
    void SetUp() override
    {
        PlayerItemTest::SetUp();
        As(RuntimeType::client);
        for (int32_t id : {kInvincible, kBomb, kBoomerang})
            ItemTemplate(id);
        own = Holder({0.0f, kStandHeight, 0.0f}, true);
        own.slot->getItemEffect = "GetItem";
        Steps(1);
        own.slot->OnStartClient();
        own.slot->OnStartLocalPlayer();
    }
    // Press and Release fire the input component's own events instead of calling the slot, so the
    // tests also cover the slot's subscription to them.
    void Press() { own.c->input->onItemStartPress.Invoke(); }
    void Release() { own.c->input->onItemEndPress.Invoke(); }

    SlotCharacter own;
};

TEST_F(PlayerItemClientTest, AGivenItemShowsOnTheButtonWithThePickUpEffect)
{
    own.slot->RpcSetItemClient(kBomb, true);
    EXPECT_EQ(own.slot->ItemID(), kBomb);
    EXPECT_EQ(shownItems, std::vector<ItemBase*>{TemplateToken(kBomb)});
    EXPECT_EQ(itemPresentation.calls, std::vector<std::string>{"effect GetItem"});
    EXPECT_EQ(std::count(presentation.sounds.begin(), presentation.sounds.end(), "18"), 1);

    // An id of -1 means there is nothing new to hold. The effect count rises to two while the
    // button list stays at one, so the button is not redrawn.
    own.slot->RpcSetItemClient(-1, true);
    EXPECT_EQ(own.slot->ItemID(), kBomb) << "a box touched while holding only plays the effect";
    EXPECT_EQ(itemPresentation.calls.size(), 2u);
    EXPECT_EQ(shownItems.size(), 1u);
}

TEST_F(PlayerItemClientTest, AKnockedDownCharacterMayOnlyGenerateInvincible)
{
    own.slot->RpcSetItemClient(kBomb, false);
    own.c->walker->DisableInput();
    Press();
    EXPECT_FALSE(own.slot->bItemGened());
    // Replaces the held bomb while input is still disabled, so the item is the only difference
    // between the two presses.
    own.slot->RpcSetItemClient(kInvincible, false);
    Press();
    EXPECT_TRUE(own.slot->bItemGened());
}

TEST_F(PlayerItemClientTest, AnInstantItemIsUsedAsSoonAsItArrives)
{
    own.slot->RpcSetItemClient(kInvincible, false);
    Press();
    // Stands for the server's object reaching the phone. There is no Release in this test: one
    // frame after the object arrives the item must already be used.
    own.slot->SetPlayerItem(*LocalItem(kInvincible));
    Engine::Runtime::Get().Frame(kStep);
    EXPECT_EQ(own.slot->ItemID(), -1);
    EXPECT_FALSE(own.slot->bItemGened());
    EXPECT_EQ(shownItems.back(), nullptr) << "the item button empties";
}

TEST_F(PlayerItemClientTest, ReleasingOnTheCancelSpotDestroysTheObjectAndKeepsTheItem)
{
    own.slot->RpcSetItemClient(kBomb, false);
    Press();
    TestItem* bomb = LocalItem(kBomb);
    const Engine::Ref<Engine::Component> object(bomb);
    own.slot->SetPlayerItem(*bomb);
    // Tells the slot that the finger is over the cancel spot. The release has to act on this flag
    // and also clear it, or the next release would cancel as well.
    itemPresentation.needReset = true;
    Release();
    Steps(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(own.slot->ItemID(), kBomb);
    EXPECT_FALSE(own.slot->bItemGened()) << "a new press asks for a new object";
    EXPECT_FALSE(itemPresentation.needReset);
    EXPECT_EQ(shownItems.back(), TemplateToken(kBomb));
}

TEST_F(PlayerItemClientTest, AKnockDownWhileAimingUsesTheItem)
{
    own.slot->RpcSetItemClient(kBoomerang, false);
    Press();
    own.slot->SetPlayerItem(*LocalItem(kBoomerang));
    Steps(2);
    EXPECT_EQ(own.slot->ItemID(), kBoomerang) << "still aiming";
    // Neither press event fires here, so losing control is the only thing that can end the aiming
    // and use the item.
    own.c->walker->isPlayerOutOfControl = true;
    Steps(2);
    EXPECT_EQ(own.slot->ItemID(), -1);
}

TEST_F(PlayerItemClientTest, TheLevelEndStopsAPendingUse)
{
    own.slot->RpcSetItemClient(kBomb, false);
    Press();
    // With no object to use yet, the release can only be remembered. If the level end did not
    // forget it, the boomerang given below would be used within two steps and the slot would read
    // -1.
    Release(); // before the item object arrived
    GameEventAdapter::OnClientLevelCompleted.Invoke("win");
    EXPECT_EQ(own.slot->ItemID(), -1);
    own.slot->RpcSetItemClient(kBoomerang, false);
    own.slot->SetPlayerItem(*LocalItem(kBoomerang));
    Steps(2);
    EXPECT_EQ(own.slot->ItemID(), kBoomerang) << "the next item is not used without a release";
}

TEST_F(PlayerItemClientTest, EffectRelaysNameOnlyTheirOwnCharacter)
{
    SlotCharacter other = Holder({10.0f, kStandHeight, 0.0f}, false);
    Steps(1);
    auto* skin = own.c->object->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    // Puts the renderer in the list that the walker shows and hides, so its enabled state reveals
    // whether the shock is running.
    own.c->walker->SetSkinnedMeshRendererList({Engine::Ref<Engine::Component>(skin)});

    own.slot->RpcSpawnElectricShockClient(other.viewId, 1.0f);
    own.slot->RpcSpawnIceCubeClient(other.viewId, 1.0f);
    // Names the right character, so only the infinite time can be refused. The empty call list
    // below shows that none of the three relays drew anything.
    own.slot->RpcSpawnElectricShockClient(own.viewId, std::numeric_limits<float>::infinity());
    EXPECT_EQ(own.slot->Refused(ItemRequestRefusal::NotOwnCharacter), 2u);
    EXPECT_EQ(own.slot->Refused(ItemRequestRefusal::NotANumber), 1u);
    EXPECT_TRUE(itemPresentation.calls.empty());

    own.slot->RpcSpawnElectricShockClient(own.viewId, 1.0f);
    EXPECT_FALSE(skin->Enabled());
    // The shock lasts one second: 48 steps fall just short of it, and the four below carry the
    // time past it.
    Steps(48);
    EXPECT_FALSE(skin->Enabled());
    Steps(4);
    EXPECT_TRUE(skin->Enabled()) << "shown again after the shock time";
    own.slot->RpcSpawnIceCubeClient(own.viewId, 99.0f);
    // The phone has authority over its own character, so this call draws nothing. The same relay
    // on the other character gives the single "magnet" entry.
    own.slot->RpcSpawnMagnetLineEffectClient(Vector3::Zero());
    other.slot->RpcSpawnMagnetLineEffectClient(Vector3::Zero());
    EXPECT_EQ(itemPresentation.calls,
              (std::vector<std::string>{"shock dinosaur", "-shock", "ice 30", "magnet"}))
        << "times are clamped; the phone's own character draws its own magnet line";
}

} // namespace
} // namespace Wobbly::Testing
