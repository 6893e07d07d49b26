// The life of an item on a dedicated server: the slot generates the template's item, the mix rule and
// the use, the buffs' lifetimes and undo, the server's share of a buff for the characters it simulates,
// the unlimited shoe's return, world objects' server-side hits and the refusals of a hostile phone.
#include "engine/physics/Physics.h"
#include "items/AcceleratedShoe.h"
#include "items/Invincible.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace Wobbly::Testing
{
namespace
{

// A world object that counts the hits the server applies here.
class TestWorldObject : public ItemObjectBase
{
public:
    int applied = 0;
    int32_t lastDraw = -1;
    // A fixed draw, so that `lastDraw` can prove the value reaches `ApplyHit` unchanged.
    int32_t DrawHit(PlayerBase&) override { return 42; }
    void ApplyHit(PlayerBase&, int32_t draw) override
    {
        ++applied;
        lastDraw = draw;
    }
};

// Steps are 0.02 s here as well, which turns the waits below into seconds: 50 steps make one.
class ItemBuffsTest : public ItemsTest
{
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        Manager({kInvincibleId, kShoeId, kUnLtdShoeId});
    }
    // What a phone's press and release ask of the server.
    static ItemBase* GenerateAndUse(Holder& h, float angle = 0.0f)
    {
        h.slot->CmdGenItemCommand(h.c.view->ViewID());
        // Read between the two commands, while the slot still refers to the generated object. The
        // result is null when generation was refused, so callers that need the item assert on it.
        ItemBase* item = h.slot->Item.Get() != nullptr ? h.slot->Item->AsItemBase() : nullptr;
        h.slot->CmdUseItemCommand(angle, Engine::Vector3::Zero());
        return item;
    }
    static float Speed(const Holder& h) { return h.c.walker->speedUpScale; }
};

// Runs the same shoe for three kinds of owner. The server must change the walkers of the bot and
// the command-driven human and leave the phone-driven one at 1.0, while the item's life and
// clean-up are the same for all.
TEST_F(ItemBuffsTest, TheServerSpeedsUpTheCharactersItSimulatesAndUndoesItOnce)
{
    struct Case
    {
        Who who;
        bool spedUp;
    };
    for (const Case& c : {Case{Who::Bot, true}, Case{Who::Command, true}, Case{Who::Remote, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.who));
        Holder h = Character("Runner", c.who, {}, true);
        Steps(1);
        h.slot->SetItem(kShoeId); // a bot uses a buff at once
        // The bot's slot has already used the shoe inside `SetItem`, so asking again would be a
        // second request.
        if (c.who != Who::Bot)
            GenerateAndUse(h);
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(h.slot->currentItems.size(), 1u) << "generated from the template and used";
        // The reference turns false on destruction, which lets the test watch the shoe's end
        // without touching a dead pointer.
        Engine::Ref<Engine::Component> shoe(&h.slot->currentItems[0]->ItemComponent());
        EXPECT_FLOAT_EQ(Speed(h), 1.0f) << "a frame after the use";
        // The walker part waits for the next frame, hence no change on the line above and 1.6
        // after this step.
        Steps(1);
        EXPECT_FLOAT_EQ(Speed(h), c.spedUp ? 1.6f : 1.0f);
        EXPECT_FLOAT_EQ(h.c.walker->movementScale, c.spedUp ? 1.4f : 1.0f);
        Steps(200); // the 4 s lifetime
        EXPECT_FALSE(shoe) << "destroyed at the end of its lifetime";
        EXPECT_FLOAT_EQ(Speed(h), 1.0f);
        EXPECT_FLOAT_EQ(h.c.walker->movementScale, 1.0f);
        EXPECT_EQ(itemPresentation.Count("-speed Runner"), 1) << "the undo ran once";
        // The next case uses the name "Runner" again, so leftover calls would spoil its count of
        // one.
        itemPresentation.calls.clear();
        h.c.object->SetActive(false);
    }
    EXPECT_TRUE(relay.messages.empty()) << "a buff that reached nobody reports nothing";
}

TEST_F(ItemBuffsTest, ASecondInvincibleOverridesTheFirstAndTheServerWalkerStaysInvincible)
{
    Holder h = Character("Runner", Who::Remote);
    Steps(1);
    // Inked beforehand, so that the later check shows the buff removing the state and not just
    // finding it absent.
    h.c.walker->SetInked(true);
    h.slot->SetItem(kInvincibleId);
    auto* first = dynamic_cast<Invincible*>(GenerateAndUse(h));
    ASSERT_NE(first, nullptr);
    Engine::Ref<Engine::Component> firstAlive(first);
    // Checked without a step in between: unlike the shoe's speed, this state is set during the use
    // itself and also for a phone's human.
    EXPECT_TRUE(h.c.walker->IsInvincible()) << "set by the server's use, for every owner";
    EXPECT_FALSE(h.c.walker->IsInked());
    ASSERT_TRUE(first->cc);
    EXPECT_EQ(first->GetTransform()->GetParent(), h.c.object->GetTransform()) << "the shield rides the owner";
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*first->cc, *h.c.collider));
    Steps(6);

    h.slot->SetItem(kInvincibleId);
    auto* second = dynamic_cast<Invincible*>(GenerateAndUse(h));
    ASSERT_NE(second, nullptr);
    Steps(1);
    // From here on `first` is dangling, so only the reference is asked.
    EXPECT_FALSE(firstAlive) << "the first one is overridden";
    // The dangerous order is the new buff starting before the old one is undone; a plain reset in
    // the old one's clean-up would strip the new shield.
    EXPECT_TRUE(h.c.walker->IsInvincible()) << "the first one's undo leaves the second one's state";
    EXPECT_TRUE(h.slot->UsingItem());
    EXPECT_EQ(h.slot->currentItems.size(), 1u);
    // 260 steps are 5.2 s, enough for the second buff to run out.
    Steps(260);
    EXPECT_FALSE(h.c.walker->IsInvincible()) << "cleared when the second one ends";
}

TEST_F(ItemBuffsTest, TheUnlimitedShoeComesBackAtOnceToAHumanAndAfterItsCoolDownToABot)
{
    Holder human = Character("Human", Who::Command);
    Holder bot = Character("Bot", Who::Bot, {3, 0, 0}, true);
    Steps(1);
    human.slot->SetItem(kUnLtdShoeId);
    ItemBase* shoe = GenerateAndUse(human);
    ASSERT_NE(shoe, nullptr);
    EXPECT_EQ(human.slot->ItemID(), kUnLtdShoeId) << "held again at once";
    Steps(2);
    EXPECT_FLOAT_EQ(Speed(human), 1.6f);

    bot.slot->SetItem(kUnLtdShoeId);
    ASSERT_TRUE(bot.slot->NpcUseItem(0.0f));
    EXPECT_EQ(bot.slot->ItemID(), -1) << "back only after the cool-down";
    Steps(2);
    EXPECT_FLOAT_EQ(Speed(bot), 1.6f);
    // With the 2 steps before, 142 steps or 2.84 s have passed, still short of the 3 s cool-down.
    // The 12 below make it 3.08 s.
    Steps(140);
    EXPECT_EQ(bot.slot->ItemID(), -1);
    Steps(12); // 3 s
    EXPECT_EQ(bot.slot->ItemID(), kUnLtdShoeId);
}

// Sends a chain of bad requests from one character and checks that each raises its own counter by
// exactly one. The cases depend on their order, as each starts from the slot state the one before
// left behind.
TEST_F(ItemBuffsTest, AHostilePhonesRequestsAreRefusedCountedAndCostOthersNothing)
{
    Holder h = Character("Hostile", Who::Command);
    Holder other = Character("Other", Who::Command, {5, 0, 0});
    Steps(1);
    auto refused = [&](ItemRequestRefusal r) { return h.slot->Refused(r); };
    const int32_t view = h.c.view->ViewID();
    // A bystander with an item in its slot, to show afterwards that another character's refusals
    // do not touch it.
    other.slot->SetItem(kShoeId);

    struct Case
    {
        const char* what;
        std::function<void()> act;
        ItemRequestRefusal reason;
    };
    const Case cases[] = {
        {"generation with nothing held", [&] { h.slot->CmdGenItemCommand(view); },
         ItemRequestRefusal::NoItemHeld},
        {"use without an item", [&] { h.slot->CmdUseItemCommand(0.0f, {}); },
         ItemRequestRefusal::NoItemObject},
        {"generation twice before a use",
         [&]
         {
             // Leaves a generated but unused shoe in the slot, which the next two cases need.
             h.slot->SetItem(kShoeId);
             h.slot->CmdGenItemCommand(view);
             Steps(6);
             h.slot->CmdGenItemCommand(view);
         },
         ItemRequestRefusal::ItemPending},
        {"use with NaN", [&] { h.slot->CmdUseItemCommand(std::numeric_limits<float>::quiet_NaN(), {}); },
         ItemRequestRefusal::NotANumber},
        {"the unlimited shoe faster than its cool-down",
         [&]
         {
             // Uses the pending shoe properly, which also shows that the NaN refusal did not
             // consume it. The unlimited shoe is then accepted once, returns to the slot at once
             // and is refused on the second try 6 steps later.
             h.slot->CmdUseItemCommand(0.0f, {});
             Steps(6);
             h.slot->SetItem(kUnLtdShoeId);
             GenerateAndUse(h);
             Steps(6);
             GenerateAndUse(h);
         },
         ItemRequestRefusal::CoolingDown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Taken per case, so a case is judged by the change and not by the running total.
        const uint32_t before = refused(c.reason);
        c.act();
        EXPECT_EQ(refused(c.reason), before + 1);
    }
    Steps(1);
    EXPECT_EQ(h.slot->ItemID(), kUnLtdShoeId) << "a cooled-down refusal keeps the id";
    EXPECT_EQ(h.slot->Item.Get(), nullptr) << "and removes the early object";
    EXPECT_EQ(h.slot->currentItems.size(), 2u) << "the shoe and the unlimited shoe of the accepted uses";
    EXPECT_EQ(other.slot->ItemID(), kShoeId) << "the others lose nothing";
    EXPECT_EQ(other.slot->Refused(ItemRequestRefusal::NotOwnView), 0u);
    // One refusal per case and none from the accepted requests in between.
    EXPECT_EQ(h.slot->RefusedTotal(), 5u);

    // After the cool-down the next use is taken.
    Steps(150);
    GenerateAndUse(h);
    EXPECT_EQ(refused(ItemRequestRefusal::CoolingDown), 1u);
}

TEST_F(ItemBuffsTest, WorldObjectsHitOnTheServerOncePerCharacterAndReportWhomTheyHit)
{
    Engine::ComponentRegistry::Register<TestWorldObject>("TestWorldObject");
    Holder owner = Character("Owner", Who::Remote);
    Holder bot = Character("Bot", Who::Bot, {2, 0, 0});
    Holder human = Character("Human", Who::Remote, {4, 0, 0});
    Steps(1);
    Engine::SceneObject* object = Engine::SceneObject::Create("Peel");
    GiveView(*object);
    object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    auto* peel = object->AddComponent<TestWorldObject>();
    // Far longer than the few steps of this test, so the object goes only when it is destroyed
    // below.
    peel->liveTime = 10.0f;
    Steps(1);
    // The owner is named by view id, and must be known before the touches for the protection to
    // apply.
    peel->SetOwnerId(owner.c.view->ViewID());
    peel->selfProtecting = true;

    // The bot comes twice on purpose: four touches must give two hits, one for the bot and one for
    // the human.
    for (Holder* h : {&owner, &bot, &human, &bot})
        peel->TriggerEnter(*h->c.collider);
    EXPECT_EQ(peel->HitPlayers().size(), 2u) << "the protected owner is not hit, nobody twice";
    EXPECT_EQ(peel->applied, 1)
        << "the server applies the hit to the bot it simulates, not to a phone's human";
    EXPECT_EQ(peel->lastDraw, 42);

    // Emptied so that the single message counted below can only come from the removal.
    relay.messages.clear();
    Corvid::Network::CorvidNetwork::Destroy(object);
    Steps(1);
    ASSERT_EQ(relay.messages.size(), 1u) << "one report when the object goes";
    EXPECT_FALSE(relay.messages[0].TargetPlayerInfoList.empty());
}

} // namespace
} // namespace Wobbly::Testing
