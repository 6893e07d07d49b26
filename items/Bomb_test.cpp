// The bomb's scripted flight, its two hand-overs to physics and its blast, released wherever the bomb is
// when its fuse ends; the blast's push over its radius, whom it spares, and its timing for releasers.
#include "engine/physics/Rigidbody.h"
#include "framework/audio/SoundTestSupport.h"
#include "items/Bomb.h"
#include "items/ThrownItemTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// FlyUntilExplosion reads the position before each step, so the value it returns is where the bomb
// was at the start of its last frame, one step behind the blast. The Ref is tested ahead of each
// use of the raw pointer, because the step that ends the fuse also removes the bomb. The default
// limit of 400 frames only stops a bomb that never explodes from hanging the test.
class BombTest : public ThrownItemsTest
{
protected:
    // Frames until the bomb is gone, recording where its physics root last was.
    Vector3 FlyUntilExplosion(Bomb* bomb, int limit = 400)
    {
        Vector3 last = bomb->PY_root->GetTransform()->Position();
        const Engine::Ref<Bomb> alive(bomb);
        for (int i = 0; i < limit && alive && !alive->IsDestroyed(); ++i)
        {
            last = bomb->PY_root->GetTransform()->Position();
            Steps(1);
        }
        return last;
    }
};

TEST_F(BombTest, TheFlightParameterOvershootsTheLastControlPoint)
{
    EXPECT_FLOAT_EQ(ThrownItems::BombCurveParameter(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ThrownItems::BombCurveParameter(0.5f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ThrownItems::BombCurveParameter(1.0f, 1.0f), 1.5f);
    // The second argument is the fly time, so one second of two gives τ = 0.5 and the same u =
    // 1.25 − 0.25 = 1 as half a second of one.
    EXPECT_FLOAT_EQ(ThrownItems::BombCurveParameter(1.0f, 2.0f), 1.0f);

    Holder owner = Character("Owner", Who::Bot, {0.0f, 20.0f, -5.0f});
    Bomb* bomb = Spawn<Bomb>("Bomb", {0.0f, 20.0f, 0.0f}, owner.c.view->ViewID());
    // Control points (0, 0, 0), (0, 3, 5), (0, 0, 10); flyTime 1.
    Steps(10);
    // τ = 0.2: u = 0.46.
    Vector3 at = bomb->PY_root->GetTransform()->Position();
    // The curve is a quadratic Bézier starting at zero, so a coordinate is 2(1 − u)u·P1 + u²·P2.
    // Ten steps of 0.02 s give u = 0.5 − 0.04 = 0.46, hence y about 20 + 1.49 and z about 2.48 +
    // 2.12 = 4.6.
    EXPECT_NEAR(at.y, 20.0f + 2.0f * 0.54f * 0.46f * 3.0f, 0.05f);
    EXPECT_NEAR(at.z, 2.0f * 0.54f * 0.46f * 5.0f + 0.46f * 0.46f * 10.0f, 0.1f);
    Steps(15);
    // τ = 0.5: u = 1, the last control point.
    at = bomb->PY_root->GetTransform()->Position();
    EXPECT_NEAR(at.y, 20.0f, 0.05f);
    EXPECT_NEAR(at.z, 10.0f, 0.1f);
    // This makes 49 steps in all, τ = 0.98 and u about 1.49. One more step would reach flyTime and
    // hand the bomb to physics, and the check on scripted flight below would fail.
    Steps(24);
    // τ just below 1: u near 1.5, past the last point towards (0, −4.5, 15).
    at = bomb->PY_root->GetTransform()->Position();
    EXPECT_NEAR(at.y, 20.0f - 4.5f, 0.3f);
    EXPECT_NEAR(at.z, 15.0f, 0.3f);
    EXPECT_TRUE(bomb->InScriptedFlight());
}

// With nothing to touch, the flight can end only by time. The launch velocity is then taken from
// the second leg, P2 − P1, whereas a contact in flight uses the first one.
TEST_F(BombTest, AnUntouchedBombLeavesTheCurveAtFlyTimeAlongItsLastLeg)
{
    Holder owner = Character("Owner", Who::Bot, {0.0f, 20.0f, -5.0f});
    Bomb* bomb = Spawn<Bomb>("Bomb", {0.0f, 20.0f, 0.0f}, owner.c.view->ViewID());
    // Turned a quarter about up: the legs of the curve turn with the body.
    bomb->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    int frames = 0;
    // The cap of 100 frames is twice the one-second flight, so a bomb that never leaves the curve
    // fails the assertion below instead of looping forever.
    while (bomb->InScriptedFlight() && frames++ < 100)
        Steps(1);
    ASSERT_FALSE(bomb->InScriptedFlight());
    Steps(1);
    const Vector3 velocity = bomb->rigid->Velocity();
    // (P2 − P1) / flyTime = (0, −3, 5) turned: (5, −3, 0), gravity aside.
    EXPECT_NEAR(velocity.x, 5.0f, 0.05f);
    EXPECT_NEAR(velocity.z, 0.0f, 0.05f);
    // Gravity has already acted for a step, so the fall must be a little faster than the leg's −3;
    // the next line bounds how much faster.
    EXPECT_LT(velocity.y, -3.0f);
    EXPECT_NEAR(velocity.y, -3.0f, 0.5f);
}

// Spawned only 0.3 above the floor, the bomb touches it at once, long before flyTime. It still
// gets the upward launch leg as its velocity, so it hops forwards instead of stopping dead.
TEST_F(BombTest, TheFirstSolidContactInFlightDropsItWithTheLaunchLeg)
{
    Floor();
    Holder owner = Character("Owner", Who::Bot, {0.0f, 1.0f, -8.0f});
    Bomb* bomb = Spawn<Bomb>("Bomb", {0.0f, 0.3f, 0.0f}, owner.c.view->ViewID());
    Steps(2);
    ASSERT_FALSE(bomb->InScriptedFlight()) << "the floor touched its trigger";
    Steps(1);
    const Vector3 velocity = bomb->rigid->Velocity();
    // (P1 − P0) / flyTime = (0, 3, 5).
    EXPECT_NEAR(velocity.z, 5.0f, 0.3f);
    // The leg gives 3 upwards; the lower bound leaves room for gravity and for the contact itself.
    EXPECT_GT(velocity.y, 2.0f);
}

TEST_F(BombTest, TheBlastComesWhereTheBombIsWhenTheFuseEnds)
{
    Floor();
    Holder owner = Character("Owner", Who::Bot, {0.0f, 1.0f, -8.0f});
    struct Case
    {
        const char* what;
        Vector3 spawn;
        float liveTime;
    };
    // With a flyTime of 1, a fuse of 0.4 ends on the curve and one of 1.5 ends half a second into
    // the fall. The third bomb starts low enough to be dropped by the floor contact and spends its
    // fuse under physics.
    for (const Case& c :
         {Case{"in flight", {0.0f, 10.0f, 0.0f}, 0.4f}, Case{"falling", {0.0f, 30.0f, 0.0f}, 1.5f},
          Case{"after the drop", {0.0f, 0.3f, 0.0f}, 1.0f}})
    {
        SCOPED_TRACE(c.what);
        Bomb* bomb = Spawn<Bomb>("Bomb", c.spawn, owner.c.view->ViewID());
        bomb->liveTime = c.liveTime;
        const Vector3 last = FlyUntilExplosion(bomb);
        BoomArea* area = Find<BoomArea>();
        ASSERT_NE(area, nullptr);
        // The tolerance covers the single step of travel between the recorded position and the
        // explosion.
        EXPECT_LT(Vector3::Distance(area->GetTransform()->Position(), last), 0.5f);
        EXPECT_EQ(area->OwnerId(), owner.c.view->ViewID());
        // The area has to be gone before the next case, or Find could return the earlier blast
        // instead of the new one.
        Steps(40);
        EXPECT_EQ(Find<BoomArea>(), nullptr) << "the blast removes itself after its life";
    }
}

TEST_F(BombTest, TheBlastPushesOutwardsAndUpHarderAtTheCentre)
{
    BoomArea* area = Spawn<BoomArea>("BoomArea", {0.0f, 0.0f, 0.0f}, 0);
    struct Case
    {
        const char* where;
        Vector3 at;
        Vector3 push;
    };
    // Radius 4, HorizonForceMax 12, HorizonForceMin 4, VerticalForce 6.
    for (const Case& c : {Case{"at the centre", {0.001f, 1.0f, 0.0f}, {24.0f, 12.0f, 0.0f}},
                          Case{"half way", {0.0f, 0.0f, 2.0f}, {0.0f, 12.0f, 16.0f}},
                          Case{"on the rim", {-4.0f, 0.0f, 0.0f}, {-8.0f, 12.0f, 0.0f}},
                          Case{"beyond the rim", {0.0f, 0.0f, -9.0f}, {0.0f, 12.0f, -8.0f}},
                          Case{"straight above", {0.0f, 3.0f, 0.0f}, {0.0f, 12.0f, 0.0f}}})
    {
        SCOPED_TRACE(c.where);
        // The horizontal force falls from 12 at the centre to 4 on the rim and is doubled: half
        // way it is 8, so the push is 16. Beyond the rim it stays at 4, giving 8. Distance ignores
        // height, which is why the first case still gets the full 24 although it stands 1 higher.
        // Straight above there is no horizontal direction, so only the upward 2 × 6 = 12 remains.
        const Vector3 push = area->PushOf(c.at);
        EXPECT_NEAR(push.x, c.push.x, 0.01f);
        EXPECT_NEAR(push.y, c.push.y, 0.01f);
        EXPECT_NEAR(push.z, c.push.z, 0.01f);
    }
}

// Owner and other stand 2 away, half the radius, so each expects a horizontal push of 16. The
// invincible character is just as near and the far one is well outside, which separates the two
// reasons for being spared.
TEST_F(BombTest, TheBlastLaunchesItsOwnerAndOthersOnceSparesTheInvincibleAndReportsOnce)
{
    Holder owner = Character("Owner", Who::Bot, {2.0f, 0.0f, 0.0f});
    Holder other = Character("Other", Who::Bot, {0.0f, 0.0f, -2.0f});
    Holder immune = Character("Immune", Who::Bot, {-2.0f, 0.0f, 0.0f});
    Holder far = Character("Far", Who::Bot, {12.0f, 0.0f, 0.0f});
    immune.c.walker->isInvincible = true;
    Steps(1);
    Spawn<BoomArea>("BoomArea", Vector3::Zero(), owner.c.view->ViewID());
    Queued pushes;
    StepsRecording(5, {&owner, &other, &immune, &far}, pushes);
    BoomArea* area = Find<BoomArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->HitPlayers(), (std::vector<int32_t>{owner.c.view->ViewID(), other.c.view->ViewID()}));
    // Running on through the rest of the area's life shows that staying inside it brings no second
    // push.
    StepsRecording(35, {&owner, &other, &immune, &far}, pushes);
    ASSERT_EQ(pushes.Of(owner).size(), 1u) << "the thrower is launched like anybody else, once";
    EXPECT_NEAR(pushes.Of(owner)[0].x, 16.0f, 0.01f);
    ASSERT_EQ(pushes.Of(other).size(), 1u);
    EXPECT_NEAR(pushes.Of(other)[0].z, -16.0f, 0.01f);
    EXPECT_TRUE(pushes.Of(immune).empty());
    EXPECT_TRUE(pushes.Of(far).empty());
    EXPECT_EQ(Find<BoomArea>(), nullptr);
    // Two characters were hit, yet a single message is expected for the whole blast.
    ASSERT_EQ(relay.messages.size(), 1u);
    EXPECT_EQ(relay.messages[0].EffectValue, 1003);
    EXPECT_FALSE(relay.messages[0].TargetPlayerInfoList.empty());
}

TEST_F(BombTest, AReleasersAreaActsFromItsDelayUntilItGoes)
{
    Holder bot = Character("Bot", Who::Bot, {1.0f, 0.0f, 0.0f});
    BoomArea* area = Spawn<BoomArea>("BoomArea", Vector3::Zero(), 0);
    IBoomArea* released = area;
    released->SetStartDelay(0.3f);
    // The releaser must add the delay to the life itself, otherwise the area could be removed
    // before its colliders wake.
    area->liveTime = 0.3f + released->EffectTime();
    const Engine::Ref<BoomArea> alive(area);
    Queued pushes;
    // Ten steps are 0.2 s, short of the 0.3 s delay; the seven that follow reach 0.34 s, just past
    // it. The last ten reach 0.54 s, beyond the 0.4 s life that the default effectTime of 0.1
    // gives.
    StepsRecording(10, {&bot}, pushes);
    EXPECT_FALSE(area->canBeTriggered);
    EXPECT_FALSE(area->Effecting());
    EXPECT_TRUE(pushes.Of(bot).empty()) << "nothing before the delay";
    StepsRecording(7, {&bot}, pushes);
    EXPECT_TRUE(area->Effecting());
    EXPECT_TRUE(area->canBeTriggered);
    EXPECT_EQ(pushes.Of(bot).size(), 1u);
    StepsRecording(10, {&bot}, pushes);
    EXPECT_FALSE(alive && !alive->IsDestroyed()) << "gone after startDelay + effectTime";
}

// The contacts and the server's message are fed in by direct calls, so one process can play the
// phone. Layer 11 must leave the bomb on its curve, while layer 10 drops it without waiting for
// the server.
TEST_F(BombTest, APhonePredictsTheDropOnTheFloorLayersTakesTheServersStateAndSoundsOneExplosion)
{
    RecordingSoundOutput sounds;
    Holder owner = Character("Owner", Who::Bot, {0.0f, 1.0f, -8.0f});
    Bomb* bomb = Spawn<Bomb>("Bomb", {0.0f, 10.0f, 0.0f}, owner.c.view->ViewID());
    Steps(1);
    As(RuntimeType::client);
    Engine::SceneObject* wall = Engine::SceneObject::Create("Wall");
    wall->SetLayer(11);
    wall->AddComponent<Engine::BoxCollider>();
    bomb->OtherEnter(*wall);
    EXPECT_TRUE(bomb->InScriptedFlight()) << "a phone predicts no drop off the floor layers";
    Engine::SceneObject* tile = Engine::SceneObject::Create("Tile");
    tile->SetLayer(10);
    tile->AddComponent<Engine::BoxCollider>();
    bomb->OtherEnter(*tile);
    EXPECT_FALSE(bomb->InScriptedFlight());

    bomb->RpcSetCollisionClient({3.0f, 2.0f, 1.0f}, {0.0f, 0.0f, 4.0f}, Vector3::Zero());
    Steps(1);
    // One step at speed 4 moves the bomb about 0.08, so the tolerance accepts that travel but not
    // the predicted position near height 10.
    EXPECT_LT(Vector3::Distance(bomb->PY_root->GetTransform()->Position(), {3.0f, 2.0f, 1.0f}), 0.2f)
        << "the server's drop, a physics step later";
    EXPECT_NEAR(bomb->rigid->Velocity().z, 4.0f, 0.05f);

    // Setting the life to the time already elapsed ends the fuse at once. The phone does not
    // remove the bomb itself, so it stays past its end for ten frames, and only the exploded flag
    // keeps the sound from repeating.
    bomb->liveTime = bomb->TickTime();
    Steps(10);
    EXPECT_TRUE(bomb->Exploded());
    EXPECT_EQ(sounds.Count(SoundType::Bomb_Explode), 1u) << "once, not every frame until the removal arrives";
    EXPECT_EQ(Find<BoomArea>(), nullptr) << "only the server releases the blast";
    As(RuntimeType::server);
}

TEST_F(BombTest, AThrowWhoseOwnerIsGoneMakesNothingAndStillRemovesTheTransmitter)
{
    Holder owner = Character("Owner", Who::Bot, {0.0f, 1.0f, 0.0f});
    BombTransmitter* item = Transmitter<BombTransmitter>("Item_Bomb", owner);
    ASSERT_NE(item, nullptr);
    const Engine::Ref<BombTransmitter> alive(item);
    item->OnUsed();
    // The walker is disabled after the use but before the delayed throw, so the owner is lost
    // while the throw is pending.
    owner.c.walker->SetEnabled(false);
    Steps(20);
    EXPECT_FALSE(alive && !alive->IsDestroyed());
    EXPECT_EQ(Find<Bomb>(), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
