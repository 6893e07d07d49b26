// Gates, gate centres and the warning floor, driven by trigger entries as the physics reports them.
#include "gear/modes/bump/BumpTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Gives the tests a warning floor of three tiles, one alarm effect on the gear layer, and gates 0
// and 6, which are opposites. Tests call OnTriggerEnter themselves, so the tile or gate under test
// and the moment of entry are exact.
class BumpperGatesTest : public BumpTest
{
protected:
    void SetUp() override
    {
        BumpTest::SetUp();
        // The three tiles are given this one shared material, so its glow of -2 is the dark level
        // the tests compare against.
        Engine::MaterialLibrary::Get("bump_tile")->SetFloat(BullWarningGrid::kGlowProperty, -2.0f);
        manager = Engine::SceneObject::Create("WarningFloor");
        // The floor stays inactive until its tiles and the BullWarningManager are all attached.
        // Switching it on earlier would start it with an incomplete set of children, while the
        // tests count on three entries in bullWarningList.
        manager->SetActive(false);
        for (int i = 0; i < 3; ++i)
        {
            Engine::SceneObject* tile = Engine::SceneObject::Create("Tile" + std::to_string(i));
            tile->GetTransform()->SetParent(manager->GetTransform(), false);
            tile->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
                Engine::MaterialLibrary::Get("bump_tile"));
            tile->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
            tile->AddComponent<BullWarningGrid>();
        }
        floor = manager->AddComponent<BullWarningManager>();
        manager->SetActive(true);
        effect = Engine::SceneObject::Create("AlarmEffect");
        // The layer is what makes a tile count this collider; the collider of a plain object
        // leaves the count at 0.
        effect->SetLayer(Engine::PhysicsLayers::NameToLayer("Gear"));
        effectCollider = effect->AddComponent<Engine::BoxCollider>();
        effectCollider->SetIsTrigger(true);
        first = MakeGate(0, {0, 0, 0}, {0, 0, 40});
        second = MakeGate(6, {0, 0, 40}, {0, 0, -40});
        Steps(1);
    }
    BullWarningGrid* Tile(size_t i) const { return floor->bullWarningList[i].Get(); }
    // Dereferences the bull and its collider without a check, so it is only for gates built with
    // both.
    static Engine::Collider& BullCollider(const BumpGate& g) { return *g.bull->collider.Get(); }

    Engine::SceneObject* manager = nullptr;
    BullWarningManager* floor = nullptr;
    Engine::SceneObject* effect = nullptr;
    Engine::BoxCollider* effectCollider = nullptr;
    BumpGate first;
    BumpGate second;
};

TEST_F(BumpperGatesTest, TwoWarningsAndOneBullLeaveATileLitAndTheSecondBullDarkensIt)
{
    ASSERT_EQ(BullWarningManager::instance, floor);
    ASSERT_EQ(floor->bullWarningList.size(), 3u);
    BullWarningGrid* tile = Tile(1);
    EXPECT_FLOAT_EQ(tile->Glow(), -2.0f);
    // Count traced through the test: the two effect entries raise it to 2, the first bull lowers
    // it to 1 and the second bull to 0. The tile stays lit until that last step.
    tile->OnTriggerEnter(*effectCollider);
    Seconds(0.5f);
    tile->OnTriggerEnter(*effectCollider);
    Seconds(0.7f);
    EXPECT_EQ(tile->percentage, 1.0f);
    EXPECT_FLOAT_EQ(tile->Glow(), 2.0f);
    tile->OnTriggerEnter(BullCollider(first));
    Seconds(1.2f);
    EXPECT_EQ(tile->count, 1);
    EXPECT_TRUE(tile->isWarning);
    EXPECT_FLOAT_EQ(tile->Glow(), 2.0f) << "still lit: another bull is coming";
    tile->OnTriggerEnter(BullCollider(second));
    // The flag drops within the call, while the glow needs time: it is still between the two
    // levels after 0.5 s and back at -2 after 1.1 s.
    EXPECT_FALSE(tile->isWarning);
    Seconds(0.5f);
    EXPECT_GT(tile->Glow(), -2.0f);
    EXPECT_LT(tile->Glow(), 2.0f);
    Seconds(0.6f);
    EXPECT_EQ(tile->percentage, 0.0f);
    EXPECT_FLOAT_EQ(tile->Glow(), -2.0f);
    // The tiles were given the same material, so this would fail if lighting tile 1 wrote its glow
    // into the shared one.
    EXPECT_FLOAT_EQ(Tile(0)->Glow(), -2.0f) << "other tiles untouched";
}

TEST_F(BumpperGatesTest, OnlyGearObjectsCountAndAResetWhileLightingIsDarkAtOnce)
{
    BullWarningGrid* tile = Tile(0);
    Engine::SceneObject* stranger = Engine::SceneObject::Create("Stranger");
    tile->OnTriggerEnter(*stranger->AddComponent<Engine::BoxCollider>());
    EXPECT_EQ(tile->count, 0) << "not on the gear layer";
    tile->OnTriggerEnter(*effectCollider);
    // Stops partway through the fade, so that the reset below meets a tile that is still
    // brightening.
    Seconds(0.4f);
    EXPECT_GT(tile->percentage, 0.2f);
    floor->PutBackToNormal();
    EXPECT_EQ(tile->count, 0);
    EXPECT_EQ(tile->percentage, 0.0f);
    EXPECT_FLOAT_EQ(tile->Glow(), -2.0f);
    // A fade that outlived the reset would lift the glow again during this wait.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(tile->Glow(), -2.0f) << "the fade stopped";
    tile->OnTriggerEnter(*effectCollider);
    EXPECT_EQ(tile->count, 1) << "counting from 0 again";
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(tile->Glow(), 2.0f);
}

TEST_F(BumpperGatesTest, AForeignBullLeapsAtAGateAndVanishesAtItsCentreButAGatesOwnBullDoesNot)
{
    Engine::Animator* door = first.door->alarmDoorAnimator.Get();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(first.door->selfBull.Get(), first.bull->collider.Get());
    // Its own bull passing out of the gate.
    first.door->OnTriggerEnter(BullCollider(first));
    // The own bull enters both triggers, door and centre, and neither may react: the door stays
    // closed, the bull idle and its model shown.
    first.center->OnTriggerEnter(BullCollider(first));
    Steps(2);
    EXPECT_EQ(door->GetCurrentStateName(0), "Bumpper_Vertical_Close");
    EXPECT_EQ(first.bull->bullAnimator->GetCurrentStateName(0), "Idle");
    EXPECT_TRUE(first.bull->bullModel->ActiveSelf());
    // The bull of the opposite gate arriving.
    first.door->OnTriggerEnter(BullCollider(second));
    // The jump is visible straight after the call, whereas the door's state is read only after one
    // more step.
    EXPECT_EQ(second.bull->bullAnimator->GetCurrentStateName(0), "Jump");
    Steps(1);
    EXPECT_EQ(door->GetCurrentStateName(0), "Bumpper_Vertical_Open");
    Seconds(2.05f);
    EXPECT_EQ(door->GetCurrentStateName(0), "Bumpper_Vertical_Close");
    first.center->OnTriggerEnter(BullCollider(second));
    // Model and collider are both switched off at the centre. StartMove has to bring the collider
    // back, or the bull's next dash would touch nothing.
    EXPECT_FALSE(second.bull->bullModel->ActiveSelf());
    EXPECT_FALSE(second.bull->collider->Enabled());
    second.bull->StartMove(0.2f);
    EXPECT_TRUE(second.bull->collider->Enabled()) << "the next dash enables it again";
    // An object named otherwise is no bull.
    Engine::SceneObject* crate = Engine::SceneObject::Create("Crate");
    // Nothing is asserted afterwards; the test passes if the call copes with a collider that has
    // no bull behind it.
    first.center->OnTriggerEnter(*crate->AddComponent<Engine::BoxCollider>());
}

} // namespace
} // namespace Wobbly::Testing
