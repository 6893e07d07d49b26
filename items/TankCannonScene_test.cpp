// The hunt's test level: two tanks, a team wall, a duckling and a wall on layer 10. A hunter touching a
// tank in the count-down rides it; its cannon's fire check sees the wall; a shot past the duckling's
// side removes the duckling and hits nobody.
#include "engine/assets/SceneLoader.h"
#include "engine/math/Mathf.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/tank/EnterTank.h"
#include "gear/modes/tank/TeamOnlyArea.h"
#include "items/HuntTestSupport.h"
#include "items/TankCannon.h"
#include "items/ThrownItemTestSupport.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

class TankCannonSceneTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        // The level's own components are registered before the test loads the scene that contains
        // them.
        RegisterItemSlotAndRespawnComponents();
        RegisterGearModesComponents();
        // The refusal counts are static and outlive a test; without the reset, the exact count of
        // one Occluded below would depend on which tests ran before.
        UnLimitedCannonballTransmitter::ResetRefusals();
        for (const char* name : {"Item_UnLimitedCannonballTransmitter", "LaserCannonBullet"})
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, ContentTemplate(name));
        // Without CORVID_SOURCE_DIR the content is looked up from the working directory.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") +
                                                     "/content/items_test");
        hunt = Engine::SceneObject::Create("LevelFlow")->AddComponent<CannonHuntFlowDouble>();
        // The test loads its level after this: the rule object stays, as the battle's does.
        Engine::Object::KeepAcrossLoads(hunt->GetSceneObject());
        // The flow is installed by hand, and in the Gaming state, since the shot's hits are
        // counted through this instance.
        CorvidGameFlowManager::instance = hunt;
        hunt->Play(GameState::Gaming);
    }
    std::unique_ptr<Engine::AssetStore> store;
    CannonHuntFlowDouble* hunt = nullptr;
};

// Returns the first tank whose object has this exact name, or null when the level has none.
EnterTank* TankNamed(const std::string& name)
{
    for (EnterTank* tank : Engine::Object::FindObjectsOfType<EnterTank>())
        if (tank->GetSceneObject()->GetName() == name)
            return tank;
    return nullptr;
}

TEST_F(TankCannonSceneTest, AHunterRidesItsTankAndTheCannonSeesTheWallAndTheDuckling)
{
    Engine::SceneLoader loader(*store);
    ASSERT_NE(loader.LoadScene("itembattle_hunt"), nullptr);
    // Problems logged during the load are reported one by one as failures, yet the test goes on,
    // so one run shows them together.
    for (const std::string& line : log.Problems())
        ADD_FAILURE() << line;
    EXPECT_EQ(Engine::Object::FindObjectsOfType<EnterTank>().size(), 2u);
    EXPECT_EQ(TeamOnlyArea::LiveWalls(), 1);
    ItemBase* cannonItem = ItemManager::instance()->GetItem(1020);
    ASSERT_NE(cannonItem, nullptr);
    EXPECT_TRUE(cannonItem->UnLimited());
    Engine::SceneObject* duckling = Engine::SceneObject::Find("duckling_01");
    ASSERT_NE(duckling, nullptr);
    EnterTank* tank = TankNamed("Tank_B");
    ASSERT_NE(tank, nullptr);

    // The touch binds a rider during the count-down, so the state is set back first and returns to
    // Gaming once the hunter is bound.
    level.state = GameState::Counting;
    Holder hunter = Character("Hunter", Who::Remote, {6.0f, 0.5f, -20.0f});
    hunter.c.object->GetComponent<PlayerBase>()->groupId = 1;
    // The body is dynamic just for the steps in which it has to touch the tank. Made kinematic
    // again, it is no longer moved by physics while the shots are fired.
    hunter.c.body->SetIsKinematic(false);
    Steps(3);
    ASSERT_EQ(tank->player.Get(), hunter.c.object->GetComponent<PlayerBase>()) << "bound by its touch";
    EXPECT_EQ(tank->SetParentSent(), 1u);
    hunter.c.body->SetIsKinematic(true);
    level.state = GameState::Gaming;

    Holder hidden = Character("BehindTheWall", Who::Remote, {-6.0f, 0.0f, 10.0f});
    hidden.c.object->GetComponent<PlayerBase>()->groupId = 0;
    Holder runner = Character("Runner", Who::Remote, {6.0f, 0.0f, 10.0f});
    runner.c.object->GetComponent<PlayerBase>()->groupId = 0;
    const Vector3 barrel = tank->Barrel()->Position();
    auto fireAt = [&](Holder& target)
    {
        const Vector3 to = target.c.object->GetTransform()->Position() - barrel;
        // The yaw is measured from +z towards +x. An offset of (-10, 0, 10) gives -45 degrees,
        // sent as 315 in the euler angles and as -45 in the separate yaw argument.
        const float yaw = std::atan2(to.x, to.z) * Engine::Mathf::Rad2Deg;
        hunter.slot->SetItem(1020);
        hunter.slot->CmdGenItemCommand(hunter.c.view->ViewID());
        Steps(3);
        IPlayerItem* item = hunter.slot->Item.Get();
        // A fatal assertion inside a lambda leaves the lambda, not the test; the expectations
        // after the call still run.
        ASSERT_NE(item, nullptr);
        const int32_t itemView = Corvid::Network::CorvidNetworkView::Get(item->ItemComponent())->ViewID();
        // The order matters: the aim goes first, two steps let the server work with it, and then
        // the target is proposed and the item used. The fire check compares the target with the
        // aim received before it.
        hunter.slot->CmdSyncVarTransform(itemView, {0.0f, yaw < 0.0f ? yaw + 360.0f : yaw, 0.0f}, yaw);
        Steps(2);
        hunter.slot->CmdSyncVarAimTransform(itemView, target.c.view->ViewID());
        hunter.slot->CmdUseItemCommand(0.0f, hunter.c.object->GetTransform()->Position());
    };
    fireAt(hidden);
    // The enemy is aimed at directly, so the wall between is what must refuse it. A refusal starts
    // no cool-down, which is why the next shot can follow after ten steps.
    EXPECT_EQ(UnLimitedCannonballTransmitter::Refused(CannonRefusal::Occluded), 1u);
    Steps(10);
    fireAt(runner);
    EXPECT_NE(Find<LaserCannonBullet>(), nullptr);
    // Forty steps outlast the shot's aiming time, so its single sweep has run when the duckling is
    // checked.
    Steps(40);
    EXPECT_FALSE(duckling->ActiveSelf()) << "the laser's sweep is wider than the aim's ray";
    // The duckling was first in the sweep and used up the shot's one hit, so the runner behind it
    // is not reported.
    EXPECT_TRUE(hunt->attacks.empty());
}

} // namespace
} // namespace Wobbly::Testing
