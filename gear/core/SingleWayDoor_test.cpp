// The one-way door between two stages: who it blocks after a pass, on which peer, and what a pass
// reveals and counts.
#include "gear/core/SingleWayDoor.h"

#include "engine/physics/Physics.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/DoorTestSupport.h"
#include "gear/core/GearModeLinks.h"
#include "player/character/PlayerBase.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// The survive stages as the door finds them: "Stage1" leads to "Stage2", a wood-log stage.
class TestStages : public IHotstageLinks
{
public:
    // Climbs from the gate to its stage. The type 1 set here is the number that returns in the
    // expected "log:First:1" entries.
    Engine::SceneObject* Stage(const Engine::Transform& from, int32_t& type) override
    {
        for (const Engine::Transform* t = &from; t != nullptr; t = t->GetParent())
            if (t->GetSceneObject()->GetName() == "Stage1")
            {
                type = 1;
                return t->GetSceneObject();
            }
        return nullptr;
    }
    Engine::SceneObject* NextStage(Engine::SceneObject&, int32_t& nextType) override
    {
        // Equals `kWoodLogStage`, so a reveal must also call `ShowWoodLogs`.
        nextType = 2;
        return Engine::SceneObject::Find("Stage2");
    }
    void ShowWoodLogs(Engine::SceneObject& stage) override { shown.push_back(stage.GetName()); }
    std::vector<std::string> shown;
};

// All three calls go into one list as text, which lets a test check their order as well as their
// number.
class TestStatistics : public INumberOfStatistics
{
public:
    void FirstPass(PlayerBase& p) override { calls.push_back("first:" + p.GetSceneObject()->GetName()); }
    void PeoplePassSingleWayDoor(PlayerBase& p) override
    {
        calls.push_back("pass:" + p.GetSceneObject()->GetName());
    }
    void LogSavePoint(PlayerBase& p, int32_t type) override
    {
        calls.push_back("log:" + p.GetSceneObject()->GetName() + ":" + std::to_string(type));
    }
    std::vector<std::string> calls;
};

class SingleWayDoorTest : public GearTest
{
protected:
    void Load(RuntimeType role, bool oneWay = true)
    {
        As(role);
        RegisterDoorSceneComponents();
        IHotstageLinks::SetInstance(&stages);
        INumberOfStatistics::SetInstance(&statistics);
        ASSERT_NE(LoadDoorScene("doors_oneway"), nullptr);
        door = Find<SingleWayDoor>("Stage1/OneWayDoor");
        ASSERT_NE(door, nullptr);
        // Must be set before the step below, in which the door's start copies the flag to the
        // trigger.
        door->openSingleDoorTrigger = oneWay;
        Steps(1);
        gate = door->GetComponentInChildren<SingleWayDoorTrigger>(true);
        ASSERT_NE(gate, nullptr);
        solid = gate->collider.Get();
    }
    void TearDown() override
    {
        // Both instances point at members of this fixture, so they are cleared before those
        // members go away.
        IHotstageLinks::SetInstance(nullptr);
        INumberOfStatistics::SetInstance(nullptr);
        GearTest::TearDown();
    }
    // Into the volume, then out on the far (or near) side.
    void Pass(GearCharacter& c, bool forward = true)
    {
        c.object->GetTransform()->SetPosition({0, 0, 10});
        // The handlers are called directly, so an ignored pair does not keep a second pass from
        // reaching them.
        gate->OnTriggerEnter(*c.collider);
        // 11.5 and 8.5 lie on either side of the gate's z. Only the larger one counts as passing.
        c.object->GetTransform()->SetPosition({0, 0, forward ? 11.5f : 8.5f});
        gate->OnTriggerExit(*c.collider);
    }
    // Tells only whether the pair is ignored. An inactive solid collider can still report true
    // here, which is why the tests check `ActiveSelf` separately.
    bool Blocks(Engine::Collider& other) const { return !Engine::Physics::GetIgnoreCollision(*solid, other); }
    Engine::Contact Hit(Engine::Collider& other) const
    {
        Engine::Contact contact;
        contact.collider = &other;
        // Without this the gate would discard the contact, as it accepts only those of its solid
        // collider.
        contact.thisCollider = solid;
        contact.rigidbody = other.AttachedRigidbody();
        return contact;
    }
    Engine::Renderer* Block() const { return Find<Engine::Renderer>("Stage2/Block"); }

    TestStages stages;
    TestStatistics statistics;
    SingleWayDoor* door = nullptr;
    SingleWayDoorTrigger* gate = nullptr;
    Engine::Collider* solid = nullptr;
};

// Backs out first and then passes, so the same character shows that only the forward exit changes
// anything.
TEST_F(SingleWayDoorTest, TheOwnPlayerPassingForwardRevealsTheNextStageAndIsBlockedOnTheWayBack)
{
    Load(RuntimeType::client);
    GearCharacter own = MakeCharacter("Own", Who::Own);
    // Its ragdoll: parts on layer 12 under a kit whose target root is the character.
    Engine::SceneObject* kit = Engine::SceneObject::Create("Ragdoll");
    auto* master = kit->AddComponent<Engine::RagdollMaster>();
    master->targetRoot = own.object->GetTransform();
    Engine::SceneObject* part = Engine::SceneObject::Create("Hand");
    part->SetLayer(12);
    part->GetTransform()->SetParent(kit->GetTransform(), false);
    Engine::Collider* hand = part->AddComponent<Engine::BoxCollider>();
    // The gate finds the ragdoll through the walker, so the link has to exist before the pass.
    own.walker->SetRagdollMaster(master);

    Pass(own, false);
    EXPECT_FALSE(gate->personThroughStage(own.object->GetComponent<PlayerBase>())) << "backed out";
    EXPECT_FALSE(solid->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Block()->Enabled());

    Pass(own);
    EXPECT_TRUE(gate->personThroughStage(own.object->GetComponent<PlayerBase>()));
    EXPECT_TRUE(solid->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Blocks(*own.collider));
    EXPECT_TRUE(Blocks(*hand)) << "the ragdoll is blocked like the character";
    // The hand has to be traced back to its character, which is already listed as passed. If that
    // failed, this contact would set the pair to ignored and the next check would fail.
    gate->OnContactEnter(Hit(*hand));
    EXPECT_TRUE(Blocks(*hand));
    EXPECT_TRUE(Block()->Enabled()) << "the next stage's blocks show";
    EXPECT_EQ(stages.shown, std::vector<std::string>{"Stage2"}) << "and its wood logs";
    EXPECT_TRUE(statistics.calls.empty()) << "a phone counts nothing";
}

// Neither character is this phone's to decide, so their exits leave no entry and do not activate
// the solid collider.
TEST_F(SingleWayDoorTest, OnAPhoneOtherPlayersAndBotsPassBothWays)
{
    Load(RuntimeType::client);
    GearCharacter remote = MakeCharacter("Remote", Who::Remote);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    for (GearCharacter* c : {&remote, &bot})
        Pass(*c);
    EXPECT_FALSE(solid->GetSceneObject()->ActiveSelf()) << "only the own player's pass switches it on";
    EXPECT_TRUE(gate->enterPlayers.empty());
    GearCharacter own = MakeCharacter("Own", Who::Own);
    // Activates the solid collider, so that the contacts below test the exceptions made for the
    // others.
    Pass(own);
    ASSERT_TRUE(solid->GetSceneObject()->ActiveSelf());
    for (GearCharacter* c : {&remote, &bot})
    {
        // This contact is what opens the door to the character: it marks the pair as ignored.
        gate->OnContactEnter(Hit(*c->collider));
        EXPECT_FALSE(Blocks(*c->collider)) << c->object->GetName();
    }
    EXPECT_TRUE(Blocks(*own.collider));
}

// Remote humans and a bot take different branches on the server: humans are counted, the bot is
// blocked.
TEST_F(SingleWayDoorTest, TheServerCountsTheFirstHumanOnceAndBlocksItsBots)
{
    Load(RuntimeType::server);
    GearCharacter first = MakeCharacter("First", Who::Remote);
    GearCharacter second = MakeCharacter("Second", Who::Remote);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    Pass(first);
    // The repeated pass finds the player already listed and returns before the statistics.
    Pass(first);
    Pass(second);
    Pass(bot);
    // First gives three entries and Second two, because the first-pass mark is used up. The second
    // pass of First and the bot's pass add none.
    EXPECT_EQ(statistics.calls, (std::vector<std::string>{"first:First", "pass:First", "log:First:1",
                                                          "pass:Second", "log:Second:1"}));
    EXPECT_TRUE(Blocks(*bot.collider));
    // First is listed as passed, yet the server does not handle remote humans, so the contact
    // still sets the pair to ignored.
    gate->OnContactEnter(Hit(*first.collider));
    EXPECT_FALSE(Blocks(*first.collider)) << "humans move on their phones";
    // The bot's pass did this, since the humans' branch returns before the activation.
    EXPECT_TRUE(solid->GetSceneObject()->ActiveSelf());
}

// The flag guards only the activation: the bot's pass is still processed, but there is no active
// collider to stop it.
TEST_F(SingleWayDoorTest, WithoutTheOneWayFlagAPassLeavesTheSolidColliderOff)
{
    Load(RuntimeType::server, false);
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    Pass(bot);
    EXPECT_FALSE(gate->isOneWay);
    EXPECT_FALSE(solid->GetSceneObject()->ActiveSelf());
}

} // namespace
} // namespace Wobbly::Testing
