/*
 * Runs the two physics companions on an object with one body and two colliders, over a fake
 * network whose local player is set per case. Make builds the object and returns the companion,
 * whose lists are then already filled. The first test checks who simulates; the second drives a
 * correction through the master's callbacks and checks freeze, lock and restore.
 */
#include "net/objects/commands/CommandPhysicsController.h"

#include "engine/loop/EngineTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "net/objects/sync/TickTestDoubles.h"

#include <gtest/gtest.h>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

namespace
{

class CommandPhysicsControllerTest : public Engine::EngineTest
{
protected:
    void TearDown() override
    {
        EngineTest::TearDown();
        // The peer goes before the physics world, the reverse of the order in which they are made.
        peer.reset();
        world.reset();
    }
    // A body with a collider on the object and another on a child.
    template <class Companion> Companion* Make(bool mine)
    {
        Companion* companion = nullptr;
        peer->MakeObject("Body", 2001, 2, mine,
                         [&](Engine::SceneObject& o)
                         {
                             o.AddComponent<Engine::Rigidbody>();
                             o.AddComponent<Engine::BoxCollider>();
                             Engine::SceneObject* child = Engine::SceneObject::Create("Child");
                             child->GetTransform()->SetParent(o.GetTransform());
                             child->AddComponent<Engine::BoxCollider>();
                             // Added last, when the body and both colliders are already there for
                             // the first enable to find.
                             companion = o.AddComponent<Companion>();
                         });
        return companion;
    }

    std::unique_ptr<Engine::PhysicsWorld> world = std::make_unique<Engine::PhysicsWorld>();
    FakeNetwork network;
    std::unique_ptr<TickPeer> peer;
};

TEST_F(CommandPhysicsControllerTest, OnlyTheOwnerAndTheServerSimulateTheBodies)
{
    struct Case
    {
        int32_t local;
        bool mine;
        bool simulated;
    };
    // The second case is not the owner and passes by the server half of Refresh alone; the third
    // has neither and must end kinematic with its colliders off.
    for (const Case c : {Case{2, true, true}, Case{1, false, true}, Case{3, false, false}})
    {
        network.local = c.local;
        peer = std::make_unique<TickPeer>(network);
        CommandPhysicsController* controller = Make<CommandPhysicsController>(c.mine);
        ASSERT_EQ(controller->observedRigidBodies.size(), 1u);
        ASSERT_EQ(controller->observedColliders.size(), 2u);
        EXPECT_EQ(controller->AmControllerOrSupervisor(), c.simulated) << c.local;
        EXPECT_EQ(controller->observedRigidBodies[0]->IsKinematic(), !c.simulated) << c.local;
        for (const auto& collider : controller->observedColliders)
            EXPECT_EQ(collider->Enabled(), c.simulated) << c.local;
    }
}

TEST_F(CommandPhysicsControllerTest, ACorrectionFreezesTheBodiesAndLocksTheLists)
{
    peer = std::make_unique<TickPeer>(network);
    CommandCorrectionCallback* callback = Make<CommandCorrectionCallback>(true);
    Engine::Rigidbody* body = callback->observedRigidBodies[0].Get();
    Engine::Collider* child = callback->observedColliders[1].Get();
    // Disabled beforehand so that a true restore differs from simply enabling everything: the root
    // collider must come back on and this one must stay off.
    child->SetEnabled(false);

    peer->master->Callbacks().OnCorrectionStartCallbacks();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(callback->observedColliders[0]->Enabled());
    // Both calls must fail without touching the lists, hence the size check after them.
    EXPECT_FALSE(callback->AddObservedRigidBody(*body));
    EXPECT_FALSE(callback->ClearObservedCollider());
    EXPECT_EQ(callback->observedColliders.size(), 2u);

    peer->master->Callbacks().OnCorrectionEndCallbacks();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(callback->observedColliders[0]->Enabled());
    EXPECT_FALSE(child->Enabled()) << "restored as it was";
    EXPECT_TRUE(callback->ClearObservedCollider());
}

} // namespace
