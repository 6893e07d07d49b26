/*
 * Tests the grab feature and the random spawner on the character fixture. The first test feeds
 * trigger events and server commands in by hand, without physics or key presses; the second goes
 * through Behave; the third lets a spawner run for one step and inspects the copies.
 */
#include "player/character/GrabBehaviour.h"

#include "engine/physics/SphereCollider.h"
#include "engine/services/Random.h"
#include "player/character/CharacterTestSupport.h"
#include "player/character/CollideWithOtherPlayer.h"
#include "player/character/GrabArea.h"
#include "player/character/Grabable.h"
#include "player/character/RandomCreatePlayer.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

// Counts the calls in place of the egg's own reaction, which these overrides do not invoke.
class CountingEgg : public GrabableEgg
{
public:
    int grabbed = 0;
    int released = 0;
    void OnGrabed(Engine::SceneObject*) override { ++grabbed; }
    void OnRelease() override { ++released; }
};

class GrabTest : public Testing::CharacterTest
{
protected:
    CountingEgg* Egg(const char* name)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        // The trigger callbacks take a collider and find the egg through its object, so each egg
        // needs one.
        o->AddComponent<Engine::SphereCollider>();
        return o->AddComponent<CountingEgg>();
    }
};

TEST_F(GrabTest, TheFirstEggInsideIsGrabbedAndReleasedAndAnEmptyAreaChangesNothing)
{
    Engine::SceneObject* character = Engine::SceneObject::Create("C");
    GrabArea* area = character->AddComponent<GrabArea>();
    GrabBehaviour* grab = character->AddComponent<GrabBehaviour>();
    grab->area = area;
    CountingEgg* first = Egg("first");
    CountingEgg* second = Egg("second");

    // Nothing is inside yet: the grab finds no object and leaves the flag false, and the release
    // returns early because nothing is held.
    grab->CmdGrab();
    EXPECT_FALSE(grab->isGrabing);
    grab->CmdRelease();
    EXPECT_FALSE(grab->isGrabing);

    area->OnTriggerEnter(*first->GetComponent<Engine::Collider>());
    area->OnTriggerEnter(*second->GetComponent<Engine::Collider>());
    // The first egg enters twice but is listed once, so the single exit below removes it
    // completely and the second egg moves to the front.
    area->OnTriggerEnter(*first->GetComponent<Engine::Collider>());
    EXPECT_EQ(area->grabables.size(), 2u) << "no duplicates";
    area->OnTriggerExit(*first->GetComponent<Engine::Collider>());
    grab->CmdGrab();
    EXPECT_TRUE(grab->isGrabing);
    EXPECT_EQ(second->grabbed, 1) << "the first one left before the press";
    EXPECT_EQ(first->grabbed, 0);
    grab->CmdRelease();
    EXPECT_EQ(second->released, 1);
    EXPECT_FALSE(grab->isGrabing);
    EXPECT_FALSE(grab->grabable);
}

TEST_F(GrabTest, PressingTwiceTogglesBetweenGrabAndRelease)
{
    Engine::SceneObject* character = Engine::SceneObject::Create("C");
    GrabBehaviour* grab = character->AddComponent<GrabBehaviour>();
    // No area is assigned, so there is nothing to grab; the flag changes through the toggle in
    // Behave alone.
    grab->Behave();
    EXPECT_TRUE(grab->isGrabing);
    grab->Behave();
    EXPECT_FALSE(grab->isGrabing);
}

TEST_F(GrabTest, TheTestSpawnerMakes59PlainCopiesWithinThirtyUnits)
{
    // A fixed seed gives the same positions on each run, so the distance checks cannot pass one
    // time and fail the next.
    Engine::Random::SetSeed(71);
    Engine::SceneObject* o = Engine::SceneObject::Create("Spawner");
    RandomCreatePlayer* spawner = o->AddComponent<RandomCreatePlayer>();
    spawner->playerNC = kHumanCharacterTemplate;
    Steps(1);
    const auto copies = Engine::Object::FindObjectsOfType<Player>();
    ASSERT_EQ(copies.size(), 59u);
    // Copies placed near the edge can be pushed a little by their neighbours in the first step.
    const float reach = 30.0f + 0.5f;
    for (Player* p : copies)
    {
        // The limit applies to x and z separately, a square rather than a circle: a copy at (29,
        // 29) passes although it is about 41 units from the centre.
        const Engine::Vector3 at = p->GetTransform()->Position();
        EXPECT_LE(std::abs(at.x), reach);
        EXPECT_LE(std::abs(at.z), reach);
        EXPECT_EQ(p->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID(), 0) << "not networked";
    }
}

} // namespace
} // namespace Wobbly
