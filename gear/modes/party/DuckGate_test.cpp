// The duck gate: a duck taken once and pulled to the aim point, its points to the warned players and the
// team with only humans logged, and the phones' plates, door states and gold effect.
#include "engine/animation/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/ParticleSystem.h"
#include "gear/core/EventLogTestSupport.h"
#include "gear/modes/party/DuckGate.h"
#include "gear/modes/party/PartyTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Builds a complete gate in code: a door with three states, an aim point 5 units along z, an
// inactive gold effect and three digit plates. The gate belongs to team 2, so its points are
// expected at team index 1.
class DuckGateTest : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        flow = Flow<TeamFlowDouble>();
        Engine::SceneObject* object = Engine::SceneObject::Create("DuckGate");
        object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(950);
        auto child = [object](const char* name)
        {
            Engine::SceneObject* c = Engine::SceneObject::Create(name);
            c->GetTransform()->SetParent(object->GetTransform());
            return c;
        };
        Engine::SceneObject* door = child("Door");
        door->AddComponent<Engine::Animator>()->SetController(
            StatesController({"Door_ani_01", "Door_ani_02", "Door_ani_03"}));
        Engine::SceneObject* aim = child("Aim");
        aim->GetTransform()->SetPosition({0, 0, 5});
        gold = child("Gold");
        child("Sparks")->GetTransform()->SetParent(gold->GetTransform());
        // Placed below the gold object, so the gate's search through the effect's children has
        // exactly one particle system to find.
        gold->GetTransform()->Find("Sparks")->GetSceneObject()->AddComponent<Engine::ParticleSystem>();
        // Starts inactive, so that the first gold effect takes the activating branch and only a
        // later one replays particles.
        gold->SetActive(false);
        gate = object->AddComponent<DuckGate>();
        gate->teamId = 2;
        gate->doorAnimator = door->GetComponent<Engine::Animator>();
        gate->duckAimTransform = aim->GetTransform();
        gate->goldChickenEffect = gold;
        gate->numberMaterial = Engine::MaterialLibrary::Get("duck_digits");
        gate->baiWei = child("Bai")->AddComponent<Engine::MeshRenderer>();
        gate->shiWei = child("Shi")->AddComponent<Engine::MeshRenderer>();
        gate->geWei = child("Ge")->AddComponent<Engine::MeshRenderer>();
        // The step comes last because the gate copies the materials in OnStartInit, which needs
        // the plates and numberMaterial to be assigned.
        Steps(1);
    }
    // Every duck takes a fresh view id. The gate tells ducks apart by that id alone, so two ducks
    // sharing one would score as a single duck.
    DuckDouble* Duck(const std::string& name, int32_t score, std::vector<PlayerBase*> warned = {})
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->AddComponent<Engine::SphereCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
        auto* duck = object->AddComponent<DuckDouble>();
        duck->score = score;
        duck->warned = std::move(warned);
        return duck;
    }
    // Calls the trigger directly instead of moving the duck, so a test decides the exact order of
    // entries and can repeat one.
    void Enter(DuckDouble* duck) { gate->TriggerEnter(*duck->GetComponent<Engine::Collider>()); }
    // Reverses GetNumberIndex4Material for each plate: index 9 reads as 0 and index 4 as 5, so
    // indexes 0, 9, 4 read as 105. All three material copies must exist, as they are dereferenced
    // untested.
    std::string Plates() const
    {
        std::string shown;
        for (const auto& plate : {gate->_baiWeiShow, gate->_shiWeiShow, gate->_geWeiShow})
        {
            const int index = static_cast<int>(plate->GetFloat("_Number"));
            shown += std::to_string(index == 9 ? 0 : index + 1);
        }
        return shown;
    }
    std::string DoorState() const { return gate->doorAnimator->GetCurrentStateName(0); }

    TeamFlowDouble* flow = nullptr;
    DuckGate* gate = nullptr;
    Engine::SceneObject* gold = nullptr;
};

TEST_F(DuckGateTest, ThePlatesShowTheHundredsTensAndUnitsOfTheTeamsScore)
{
    EXPECT_EQ(Plates(), "000");
    EXPECT_NE(gate->_geWeiShow, gate->numberMaterial) << "each plate has its own copy";
    // The cases cover leading zeros, a zero in the middle and three different digits; 123 would
    // expose plates in the wrong order.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "000"}, {7, "007"}, {40, "040"}, {105, "105"}, {123, "123"}};
    for (const auto& [score, shown] : cases)
    {
        gate->_currentScore = score;
        gate->SetDoorScoreShow();
        EXPECT_EQ(Plates(), shown) << score;
    }
    // If the plates wrote to the shared material, the last case, 123, would have left the index of
    // digit 3 there, which is 2.
    EXPECT_EQ(gate->numberMaterial->GetFloat("_Number"), 0.0f) << "the shared digit material is untouched";
}

TEST_F(DuckGateTest, ADuckWorthOneOpensTheDoorAndOneWorthTwoAddsTheGoldEffect)
{
    As(RuntimeType::client);
    gate->ShowGateEffect(1);
    EXPECT_EQ(DoorState(), "Door_ani_02");
    EXPECT_FALSE(gold->ActiveSelf());
    EXPECT_EQ(Plates(), "001");
    // The call passes the points of this duck alone; the plates must show 003 because the gate
    // adds them to the 1 from before.
    gate->ShowGateEffect(2);
    EXPECT_EQ(DoorState(), "Door_ani_03");
    EXPECT_TRUE(gold->ActiveSelf());
    EXPECT_EQ(Plates(), "003");
    // The gold effect is still active from the second call, so this one has to collect the
    // particle systems and play them.
    gate->ShowGateEffect(3);
    EXPECT_EQ(gate->_particleSystems4Door.size(), 1u) << "an active effect plays its particles again";
    EXPECT_TRUE(gate->_particleSystems4Door[0]->IsPlaying());
}

// Follows one duck from entry to removal. The 2 points are not split: both warned players receive
// 2, and so does the team.
TEST_F(DuckGateTest, EveryWarnedPlayerGetsTheDucksPointsAndTheTeamItsGroupPoint)
{
    CallLog sent;
    GearCharacter human = Member("Human", 1, 1);
    GearCharacter bot = Member("Bot", 1, 2, Who::Bot);
    DuckDouble* duck = Duck("Duck", 2, {&Character(human), &Character(bot)});
    const int32_t duckView = duck->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID();
    Enter(duck);
    EXPECT_TRUE(gate->Taken(duckView));
    EXPECT_EQ(flow->personal[1], 2);
    EXPECT_EQ(flow->personal[2], 2) << "bots are scored personally too";
    EXPECT_EQ(flow->teamScore[1], 2) << "teamId 2 is team index 1";
    ASSERT_EQ(sent.Count("ShowGateEffect"), 1);
    EXPECT_EQ(IntArgument(sent.calls.back().arguments, 0), 2);
    // Turns false once the duck is removed, so the raw pointer is not read after that.
    const Engine::Ref<Engine::Component> duckAlive(duck);
    // Slightly longer than kPullSeconds, so the pull has run its full length.
    Seconds(1.1f);
    // The pull may already have ended with the duck's removal.
    if (duckAlive)
    {
        EXPECT_EQ(duck->GetTransform()->Position(), Engine::Vector3(0, 0, 5)) << "pulled to the aim point";
    }
    Steps(1);
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<DuckDouble>().empty()) << "removed after the pull";
    EXPECT_FALSE(gate->Taken(duckView)) << "forgotten once gone";
}

// The order A, B, A matters: a gate that remembered only the last duck would score A again after
// B.
TEST_F(DuckGateTest, EachDuckScoresOnceEvenWhenTwoDucksComeAndGoWithinThePull)
{
    CallLog sent;
    DuckDouble* a = Duck("A", 1);
    DuckDouble* b = Duck("B", 1);
    Enter(a);
    Enter(b);
    Enter(a);
    // These steps must stay shorter than the pull, because the next Enter still uses duck A.
    Steps(10);
    Enter(a);
    EXPECT_EQ(flow->teamScore[1], 2) << "A, B, A scores two ducks";
    EXPECT_EQ(sent.Count("ShowGateEffect"), 2);
    // Neither a character nor an object without the duck's input counts; nothing outside play.
    Engine::SceneObject* ball = Engine::SceneObject::Create("Ball");
    // The ball has a collider and a network view like a duck, so only the missing duck input can
    // turn it away.
    ball->AddComponent<Engine::SphereCollider>();
    ball->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
    gate->TriggerEnter(*ball->GetComponent<Engine::Collider>());
    // The late duck is valid in every other respect, so the unchanged count shows that the game
    // state alone refuses it.
    flow->Play(GameState::Ending);
    Enter(Duck("Late", 1));
    EXPECT_EQ(sent.Count("ShowGateEffect"), 2);
}

// The object carries both a character's parts and a duck's input. It must score its 4 points
// through OtherEnter, while GetCharacter hides it from the base class's character list.
TEST_F(DuckGateTest, ADuckBuiltAsACharacterIsStillTakenAsADuck)
{
    GearCharacter body = MakeCharacter("RunningDuck", Who::Bot);
    auto* duck = body.object->AddComponent<DuckDouble>();
    duck->score = 4;
    gate->TriggerEnter(*body.collider);
    EXPECT_EQ(flow->teamScore[1], 4);
    EXPECT_TRUE(gate->characters.empty()) << "no character record for a duck";
}

// Adds event log capture to the gate fixture. It starts after the base set-up and stops before the
// base tear-down, so it lies wholly within the fixture's lifetime.
class DuckGateLogTest : public DuckGateTest
{
protected:
    void SetUp() override
    {
        DuckGateTest::SetUp();
        eventLog.Start();
    }
    void TearDown() override
    {
        eventLog.Stop();
        DuckGateTest::TearDown();
    }
    std::vector<std::string> Records() { return eventLog.Records("Level23_score"); }

    EventLogCapture eventLog{"duck"};
};

// Both warned players are scored, but a single record may appear.
TEST_F(DuckGateLogTest, OnlyTheWarnedHumansAreLogged)
{
    GearCharacter human = Member("Human", 1, 1);
    GearCharacter bot = Member("Bot", 1, 2, Who::Bot);
    Enter(Duck("Duck", 3, {&Character(human), &Character(bot)}));
    const std::vector<std::string> records = Records();
    // Has to be an assertion that ends the test, since the next line reads the first record and an
    // empty list has none.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("5001"), std::string::npos) << records[0];
}

} // namespace
} // namespace Wobbly::Testing
