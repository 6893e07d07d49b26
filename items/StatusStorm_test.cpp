// The placed storm items on a dedicated server: the thunder cloud's waves and columns, the ice's and the
// cloud's aim points from a phone (clamped, snapped, refused) and the owner's turn to the aim yaw that
// the slot's aim call brought.
#include "items/IceItem.h"
#include "items/StatusItemTestSupport.h"
#include "items/ThunderCloud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Wobbly::Testing
{
namespace
{

using StatusStormTest = StatusItemsTest;

TEST_F(StatusStormTest, TheCloudSendsThreeWavesAndGoesAtTwoPointSix)
{
    Floor();
    Holder owner = Character("Owner", Who::Bot, {0, 0, 30});
    Steps(1);
    ThunderCloud* cloud = Spawn<ThunderCloud>("ThunderCloud", {0, 10, 0}, owner.c.view->ViewID());
    ASSERT_NE(cloud, nullptr);
    // Layer 10 is the ground layer in these tests, so the columns find the floor.
    cloud->layerMask = 1 << 10;
    Engine::Ref<Engine::Component> alive(cloud);
    struct Check
    {
        // Seconds since the cloud appeared, not since the previous check.
        float at;
        int waves;
    };
    float now = 0.0f;
    // The checks stand in pairs around each wave: between 0.76 and 0.86 s, 1.56 and 1.66 s, and
    // 2.36 and 2.46 s, so the waves come about 0.8 s apart. The last one shows that no fourth
    // follows before the end.
    for (const Check& c : {Check{0.76f, 0}, Check{0.86f, 1}, Check{1.56f, 1}, Check{1.66f, 2},
                           Check{2.36f, 2}, Check{2.46f, 3}, Check{2.56f, 3}})
    {
        SCOPED_TRACE(c.at);
        // Rounded, not cut: 0.86 - 0.76 over a 0.02 s step is 5, but as floats it may come out
        // just below, and a lost step would shift the later checks too.
        Steps(static_cast<int>(std::lround((c.at - now) / kStep)));
        now = c.at;
        ASSERT_TRUE(alive);
        EXPECT_EQ(cloud->WavesSent(), c.waves);
    }
    // From 2.56 s to 2.66 s, past the end at 2.6 s.
    Steps(5);
    EXPECT_FALSE(alive) << "gone at 2.6 s";
}

TEST_F(StatusStormTest, AColumnThatHitsNothingIsTwoRadiiLongAndAShortOneKeepsHalfAUnit)
{
    Floor();
    Holder owner = Character("Owner", Who::Bot, {0, 0, 30});
    Steps(1);
    ThunderCloud* high = Spawn<ThunderCloud>("ThunderCloud", {0, 50, 0}, owner.c.view->ViewID());
    ASSERT_NE(high, nullptr);
    high->layerMask = 1 << 12; // nothing on that layer
    // Called directly, so one column can be measured without waiting for a wave.
    ThunderBall* open = high->Strike();
    ASSERT_NE(open, nullptr);
    EXPECT_FLOAT_EQ(open->length, 2.0f * high->thunderRadius);
    // The scale is half the length: a column of two radii gets a scale of one radius.
    EXPECT_FLOAT_EQ(open->ColumnScale().y, high->thunderRadius);
    EXPECT_EQ(open->OwnerId(), owner.c.view->ViewID());
    EXPECT_EQ(open->ItemType, kThunderCloudId);

    ThunderCloud* low = Spawn<ThunderCloud>("ThunderCloud", {0, 0.3f, 0}, owner.c.view->ViewID());
    ASSERT_NE(low, nullptr);
    low->layerMask = 1 << 10;
    // Small radii keep the column short enough to reach the lower limit of the scale.
    low->thunderRadius = 0.2f;
    low->triggerRadius = 0.2f;
    ThunderBall* shortOne = low->Strike();
    ASSERT_NE(shortOne, nullptr);
    // With its middle at 0.25, a column of 0.5 runs from the floor at 0 up to 0.5. Half of that
    // length would be a scale of 0.25, which the limit raises to 0.5.
    EXPECT_NEAR(shortOne->length, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(shortOne->ColumnScale().y, 0.5f) << "never below half a unit";
    EXPECT_NEAR(shortOne->GetTransform()->Position().y, 0.25f, 1e-3f) << "halfway down the column";
}

TEST_F(StatusStormTest, APhonesAimIsClampedToTheItemsReachRefusedWhenNotFiniteAndTheYawTurnsItsOwner)
{
    Floor();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        int32_t item;
        Engine::Vector3 aim;
        Engine::Vector3 expected; // where the ice lands, or the cloud's aim point under it
        // Count stands for no refusal expected here, and likewise in slotRefusal.
        StatusItemRefusal counted;
        ItemRequestRefusal slotRefusal;
    };
    // The reach is 20 along the ground and 10 up, and the direction is kept: 500 along x becomes
    // 20, and a height of 50 becomes 10 while x stays 3. The aim at (4, 0, 3) is 5 away and passes
    // unchanged. The NaN aim is counted by the slot, not among the status items' refusals.
    const Case cases[] = {
        {"ice 500 m away",
         kIceId,
         {500, 0, 0},
         {20, 0, 0},
         StatusItemRefusal::AimClamped,
         ItemRequestRefusal::Count},
        {"ice 50 m up",
         kIceId,
         {3, 50, 0},
         {3, 10, 0},
         StatusItemRefusal::AimClamped,
         ItemRequestRefusal::Count},
        {"ice at NaN", kIceId, {nan, 0, 0}, {}, StatusItemRefusal::Count, ItemRequestRefusal::NotANumber},
        {"cloud 500 m away",
         kThunderCloudId,
         {0, 0, -500},
         {0, 0, -20},
         StatusItemRefusal::AimClamped,
         ItemRequestRefusal::Count},
        {"ice within reach",
         kIceId,
         {4, 0, 3},
         {4, 0, 3},
         StatusItemRefusal::Count,
         ItemRequestRefusal::Count},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Holder h = Character("Hostile", Who::Command);
        Steps(1);
        h.slot->SetItem(c.item);
        // The order matters: the item has to exist before its view id can be sent with the yaw,
        // and the yaw has to arrive before the use that turns the owner to it.
        h.slot->CmdGenItemCommand(h.c.view->ViewID());
        ItemBase* item = h.slot->Item.Get() != nullptr ? h.slot->Item->AsItemBase() : nullptr;
        ASSERT_NE(item, nullptr);
        h.slot->CmdSyncVarTransform(item->corvidView()->ViewID(), {0, 90, 0}, 90.0f);
        // The counters may hold earlier refusals, so the growth is checked, not the total. Count
        // names no refusal and is never looked up.
        const uint32_t before = c.counted != StatusItemRefusal::Count ? StatusHits::Refused(c.counted) : 0;
        const uint32_t slotBefore =
            c.slotRefusal != ItemRequestRefusal::Count ? h.slot->Refused(c.slotRefusal) : 0;
        h.slot->CmdUseItemCommand(0.0f, c.aim);
        Steps(1);
        if (c.slotRefusal != ItemRequestRefusal::Count)
        {
            EXPECT_EQ(h.slot->Refused(c.slotRefusal), slotBefore + 1);
            EXPECT_EQ(Find<IceCycle>(), nullptr) << "nothing placed";
        }
        else
        {
            if (c.counted != StatusItemRefusal::Count)
            {
                EXPECT_EQ(StatusHits::Refused(c.counted), before + 1);
            }
            Engine::Vector3 at;
            if (c.item == kIceId)
            {
                IceCycle* ice = Find<IceCycle>();
                ASSERT_NE(ice, nullptr);
                at = ice->GetTransform()->Position();
            }
            else
            {
                ThunderCloud* cloud = Find<ThunderCloud>();
                ASSERT_NE(cloud, nullptr);
                // The cloud hangs 10 above its aim point, so this gives back the point to compare.
                at = cloud->GetTransform()->Position() - Engine::Vector3(0, 10, 0); // CloudHeight
            }
            EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
            EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
            EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
            EXPECT_NEAR(h.c.walker->GetTransform()->EulerAngles().y, 90.0f, 0.5f)
                << "turned to the aim yaw the server received";
        }
        // Walks a copy, since destroying an item can change the live list. Anything left over
        // would be found by the next case's search, and the NaN case expects to find no ice at
        // all.
        for (ItemObjectBase* placed : std::vector<ItemObjectBase*>(ItemObjectBase::LiveObjects()))
            Engine::Object::Destroy(placed->GetSceneObject());
        Engine::Object::Destroy(h.c.object);
        Steps(2);
    }
}

TEST_F(StatusStormTest, TheAimSnapsOnlyUpOntoGroundWithinItsRadius)
{
    Floor();
    Engine::SceneObject* ledge = Engine::SceneObject::Create("Ledge");
    ledge->SetLayer(10);
    // Centred at height 1 and 2 high, so its top is at 2; along x it covers 8 to 12, which takes
    // in the aim at 9.
    ledge->GetTransform()->SetPosition({10, 1, 0});
    ledge->AddComponent<Engine::BoxCollider>()->SetSize({4, 2, 4});
    Steps(1);
    const int32_t floorMask = 1 << 10;
    EXPECT_NEAR(StatusHits::SnapToGround({9, 0, 0}, 5, floorMask, 10, 20, -1000).y, 2.0f, 1e-3f)
        << "onto the ledge 2 m up";
    // The ledge begins 8 away, outside the radius of 5, so the floor's height stays.
    EXPECT_NEAR(StatusHits::SnapToGround({0, 0, 0}, 5, floorMask, 10, 20, -1000).y, 0.0f, 1e-3f);
    EXPECT_NEAR(StatusHits::SnapToGround({0, 5, 30}, 5, 1 << 12, 10, 20, -1000).y, 5.0f, 1e-3f)
        << "no ground: the raw point";
    // The floor lies at 0, but the last argument sets the lowest height allowed, here 3. The -1000
    // above keeps that limit out of play.
    EXPECT_NEAR(StatusHits::SnapToGround({0, 3, 0}, 5, floorMask, 10, 10, 3).y, 3.0f, 1e-3f)
        << "a bot's point never drops below its floor";
}

} // namespace
} // namespace Wobbly::Testing
