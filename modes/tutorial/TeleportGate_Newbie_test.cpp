// The tutorial's gate: back to the last save-point group a set number of times, then on to the next with
// the level's event each time; the guide falling in goes back on its road without counting.
#include "modes/tutorial/TeleportGate_Newbie.h"

#include "engine/physics/CapsuleCollider.h"
#include "modes/tutorial/NewbieTestSupport.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePointGroup.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{
using Corvid::Network::NetworkBehaviorAdapter;

// Adds a gate, its two save-point groups and an event counter to the tutorial fixture. The gate's
// teleportTime is left at its default of 2, on which the expected numbers below rest.
class NewbieGateTest : public NewbieFixture
{
protected:
    void SetUp() override
    {
        NewbieFixture::SetUp();
        // The gate ignores entries unless isServer() holds, so the tests run as a host.
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::host;
        gate = Engine::SceneObject::Create("Gate")->AddComponent<TeleportGate_Newbie>();
        last = Engine::SceneObject::Create("Last")->AddComponent<SavePointGroup>();
        next = Engine::SceneObject::Create("Next")->AddComponent<SavePointGroup>();
        gate->lastPointGroup = Engine::Ref<SavePointGroup>(last);
        gate->nextPointGroup = Engine::Ref<SavePointGroup>(next);
        gate->teleportEvent.AddListener([this] { ++events; });
    }
    void TearDown() override
    {
        // RuntimeType is static and would otherwise carry this fixture's value into the next test.
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        NewbieFixture::TearDown();
    }
    // Builds what the gate looks for: a view, a character, a respawn behaviour and a collider to
    // pass to OnTriggerEnter. The type C decides between player and bot, since no roster record is
    // set here and the gate then asks the character for its kind.
    template <class C> Engine::Collider* Character(const char* name, int32_t viewId)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        object->AddComponent<C>();
        object->AddComponent<ResetBehaviourBase>();
        return object->AddComponent<Engine::CapsuleCollider>();
    }
    // The group last given to the respawn behaviour, null if the gate never set one.
    static SavePointGroup* GroupOf(Engine::Collider& collider)
    {
        return collider.GetSceneObject()->GetComponent<ResetBehaviourBase>()->CurrentSaveGroup();
    }

    TeleportGate_Newbie* gate = nullptr;
    SavePointGroup* last = nullptr;
    SavePointGroup* next = nullptr;
    int events = 0;
};

TEST_F(NewbieGateTest, TwiceBackToTheLastGroupThenOnToTheNextWithTheEventEachTime)
{
    Engine::Collider* player = Character<Player>("Player", 1001);
    // Index 0 is the first entry. The counter reads 1, 2, 3, 4 after the calls, and only 3 and 4
    // exceed the limit of 2, so the event count ends at 2.
    const SavePointGroup* expected[] = {last, last, next, next};
    const int eventsAfter[] = {0, 0, 1, 2};
    for (int entry = 0; entry < 4; ++entry)
    {
        gate->OnTriggerEnter(*player);
        EXPECT_EQ(GroupOf(*player), expected[entry]) << "entry " << entry + 1;
        EXPECT_EQ(events, eventsAfter[entry]) << "entry " << entry + 1;
    }
    // The counter goes on rising after the limit is passed.
    EXPECT_EQ(gate->enterTimeCount, 4);
}

TEST_F(NewbieGateTest, TheGuideFallingInIsPutBackOnItsRoadAndNotCounted)
{
    MakeFlow(1);
    // Gives the activated flow time to run before the test enters the room by hand.
    Frames(60);
    rooms[0]->Enter(false);
    flow->SetGuideNextTarget(); // current road point: x = 10
    // The guide made by the creation hook has no view and no PlayerBase, and the gate would return
    // before its bot check. This fuller one takes its place in both of the flow's references.
    Engine::Collider* guide = Character<Player_AI>("Player_Guide", 2001);
    guide->GetSceneObject()->AddComponent<GuideCharacterInput>();
    flow->guideObject = Engine::Ref<Engine::SceneObject>(guide->GetSceneObject());
    flow->guideInput =
        Engine::Ref<GuideCharacterInput>(guide->GetSceneObject()->GetComponent<GuideCharacterInput>());
    // Off the road in height and along x, so that being put back shows in both checked
    // coordinates.
    guide->GetTransform()->SetPosition({3, -20, 3});

    gate->OnTriggerEnter(*guide);
    EXPECT_EQ(gate->enterTimeCount, 0);
    EXPECT_EQ(events, 0);
    // The road point at index 1 of room 0: 0 + 10 * 1 along x, at height 0.
    EXPECT_NEAR(guide->GetTransform()->Position().x, 10.0f, 0.01f);
    EXPECT_NEAR(guide->GetTransform()->Position().y, 0.0f, 0.01f);

    // Another bot is left alone; a player still counts from one.
    Engine::Collider* bot = Character<Player_AI>("Bot", 2002);
    // This bot differs from the guide in lacking GuideCharacterInput, so the gate returns without
    // a call to ResetGuide and the height stays at -20.
    bot->GetTransform()->SetPosition({0, -20, 0});
    gate->OnTriggerEnter(*bot);
    EXPECT_EQ(gate->enterTimeCount, 0);
    EXPECT_NEAR(bot->GetTransform()->Position().y, -20.0f, 0.01f);
    Engine::Collider* player = Character<Player>("Player", 1001);
    gate->OnTriggerEnter(*player);
    // Exactly 1, which shows that neither the guide nor the other bot was counted before.
    EXPECT_EQ(gate->enterTimeCount, 1);
    EXPECT_EQ(GroupOf(*player), last);
}

TEST_F(NewbieGateTest, AClientOrACharacterWithoutViewChangesNothing)
{
    Engine::Collider* player = Character<Player>("Player", 1001);
    // Client only for this one call; the host role is back before the second case, so there it is
    // the missing view that stops the gate.
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    gate->OnTriggerEnter(*player);
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::host;
    Engine::SceneObject* plain = Engine::SceneObject::Create("NoView");
    plain->AddComponent<Player>();
    gate->OnTriggerEnter(*plain->AddComponent<Engine::CapsuleCollider>());
    EXPECT_EQ(gate->enterTimeCount, 0);
    // Null rather than `last`: the client entry ended before any group was set.
    EXPECT_EQ(GroupOf(*player), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
