/*
 * Builds a small fan from level-style JSON and checks that plain fields, lists, enums and
 * references reach the live components. The path is the one a level object takes: register the
 * types, parse the document into a template, instantiate it, then read the components.
 * Registration has to come first because the document names its types only by string.
 */
#include "gear/core/GearComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/PhysicsComponents.h"
#include "gear/core/CorvidGearTriggerArea.h"
#include "gear/core/ForceArea.h"
#include "gear/core/GearTestSupport.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/TriggerComponent.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

class GearComponentsTest : public GearTest
{
};

TEST_F(GearComponentsTest, LevelFilesBuildGearWithTheLevelDesignersFields)
{
    // Supplies BoxCollider, which RegisterGearComponents does not register.
    Engine::RegisterPhysicsComponents();
    RegisterGearComponents();
    Engine::ComponentRegistry::Register<RecordingGear>("RecordingGear");
    // Objects and components share one set of ids. References run both ways through the tree: the
    // root's components point forward to 8, 9 and 11 on the child, and the child's trigger area
    // points back to 2.
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "Fan"},
          {"components",
           {{{"type", "RecordingGear"},
             {"id", 2},
             {"fields",
              {{"canBeTriggered", true},
               {"OutofBalance", true},
               {"OutofBalanceRate", 0.25},
               {"liveTime", 3.0},
               {"disableColliderList", {{{"ref", 9}}}}}}},
            {{"type", "ForceArea"}, {"id", 3}, {"fields", {{"force", 0.3}, {"fanEffect", {{"ref", 11}}}}}},
            {{"type", "MoveBehaviour"},
             {"id", 4},
             {"fields",
              {{"isLoop", true},
               {"moveMode", 0},
               {"startDelay", 0.5},
               {"wayPointList",
                {{{"targetV3", {0, 2, 0}}, {"ease", 1}, {"stayTime", 1}, {"moveDuration", 2}}}}}}},
            {{"type", "TriggerComponent"},
             {"id", 5},
             {"fields",
              {{"triggerEnter", {{"listeners", {{{"target", {{"ref", 8}}}, {"method", "Open"}}}}}}}}}}},
          {"children",
           {{{"id", 8},
             {"name", "Blade"},
             {"components",
              {{{"type", "BoxCollider"}, {"id", 9}},
               {{"type", "CorvidGearTriggerArea"}, {"id", 10}, {"fields", {{"gear", {{"ref", 2}}}}}},
               {{"type", "MeshRenderer"}, {"id", 11}, {"fields", {{"materials", {"fan_blade"}}}}}}}}}}}}};
    Engine::LoadErrors errors("Fan");
    auto fan = Engine::ObjectTemplate::Parse(document, "Fan", errors);
    ASSERT_NE(fan, nullptr);
    Engine::SceneObject* object = fan->Instantiate();
    ASSERT_NE(object, nullptr);

    auto* gear = object->GetComponent<RecordingGear>();
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->canBeTriggered);
    EXPECT_TRUE(gear->OutofBalance);
    EXPECT_EQ(gear->OutofBalanceRate, 0.25f);
    EXPECT_EQ(gear->liveTime, 3.0f);
    Engine::SceneObject* blade = object->GetTransform()->Find("Blade")->GetSceneObject();
    ASSERT_EQ(gear->disableColliderList.size(), 1u);
    // Id 9 was written as a BoxCollider and is read here through the base type Collider.
    EXPECT_EQ(gear->disableColliderList[0].Get(), blade->GetComponent<Engine::Collider>());
    EXPECT_EQ(blade->GetComponent<CorvidGearTriggerArea>()->gear.Get(), gear);

    auto* area = object->GetComponent<ForceArea>();
    // 0.3 has no exact binary form; the comparison holds because narrowing the parsed number to
    // float gives the same value as the literal.
    EXPECT_EQ(area->force, 0.3f);
    EXPECT_EQ(area->fanEffect.Get(), blade->GetComponent<Engine::MeshRenderer>());
    ASSERT_NE(area->fanEffect->GetSharedMaterial(), nullptr);
    EXPECT_EQ(area->fanEffect->GetSharedMaterial()->name, "fan_blade");

    auto* mover = object->GetComponent<MoveBehaviour>();
    EXPECT_TRUE(mover->isLoop);
    // Enums are stored as numbers, here 0 for Local and 1 for Linear below, so reordering the
    // enumerators would change what existing data means.
    EXPECT_EQ(mover->moveMode, MoveMode::Local);
    ASSERT_EQ(mover->wayPointList.size(), 1u);
    EXPECT_EQ(mover->wayPointList[0].targetV3, Engine::Vector3(0, 2, 0));
    EXPECT_EQ(mover->wayPointList[0].ease, Engine::Ease::Linear);
    EXPECT_EQ(mover->wayPointList[0].moveDuration, 2.0f);

    auto* trigger = object->GetComponent<TriggerComponent>();
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(trigger->triggerEnter.listeners.size(), 1u);
    EXPECT_EQ(trigger->triggerEnter.listeners[0].target.Get(), blade);
    // The method stays a plain name; the event is not fired in this test.
    EXPECT_EQ(trigger->triggerEnter.listeners[0].method, "Open");
}

} // namespace
} // namespace Wobbly::Testing
