/*
 * Runs the effect components and ground painting in small scenes, with frame lengths chosen so
 * that a check falls just before and just after each time limit. Components are configured through
 * their public fields, then frames are stepped and the resulting objects, particles or material
 * values are read back. The painting cases add a physics world, a floor mesh loaded from the
 * content folder and a paint texture whose pixels are counted. Random offsets use a fixed seed, so
 * a run can be repeated.
 */
#include "engine/animation/AnimationEvent.h"
#include "engine/assets/AssetStore.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMeshAsset.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "gear/core/GearFactory.h"
#include "ui/effects/EffectComponents.h"
#include "ui/effects/GroundPaint.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace Wobbly
{
namespace
{

class EffectsTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Engine::RegisterRenderingComponents();
        // Single steps here go up to 0.6 s; a lower cap on the frame time would cut them short and
        // shift the expected moments.
        Engine::Time::SetMaximumDeltaTime(1.0f);
        // The random offsets draw from the shared generator.
        Engine::Random::SetSeed(7);
    }
};

TEST_F(EffectsTest, AutoDestroyReturnsToThePoolInTheFrameTheTimerPassesTheDuration)
{
    Engine::SceneObject* effect = Engine::SceneObject::Create("Spark(Clone)");
    auto* timer = effect->AddComponent<EffectAutoDestroy>();
    timer->duration = 2.0f;
    Frames(4, 0.5f); // 2.0 s: not past the duration yet
    EXPECT_TRUE(effect->ActiveSelf());
    Frames(1, 0.5f);
    EXPECT_FALSE(effect->ActiveSelf());
    // Going back to the pool means being hidden and parented to the factory, not destroyed, so the
    // same pointer can be used again below.
    EXPECT_EQ(effect->GetTransform()->GetParent(), GearFactory::Instance()->GetTransform());
    EXPECT_EQ(timer->durationTimer, 0.0f);
    // Handed out again, it counts from zero.
    effect->SetActive(true);
    Frames(4, 0.5f);
    EXPECT_TRUE(effect->ActiveSelf());
}

TEST_F(EffectsTest, AutoDestroyWithDestroysItselfAndTheListedObjectsThatAreLeft)
{
    Engine::SceneObject* effect = Engine::SceneObject::Create("Effect");
    Engine::SceneObject* a = Engine::SceneObject::Create("A");
    Engine::SceneObject* b = Engine::SceneObject::Create("B");
    auto* with = effect->AddComponent<EffectAutoDestroyWith>();
    // The list covers three situations: an object still present, one destroyed before the time is
    // up, and a reference that was empty from the start.
    with->destroyWith = {Engine::Ref<Engine::SceneObject>(a), Engine::Ref<Engine::SceneObject>(b),
                         Engine::Ref<Engine::SceneObject>()};
    Engine::Ref<Engine::SceneObject> refEffect(effect), refA(a);
    Engine::Object::DestroyImmediate(b);
    // The delay is left at its default of 1 s. Checking at 0.9 s and 1.1 s keeps the result
    // independent of rounding in the summed frame times.
    Frames(9, 0.1f);
    EXPECT_NE(refEffect.Get(), nullptr);
    Frames(2, 0.1f);
    EXPECT_EQ(refEffect.Get(), nullptr);
    EXPECT_EQ(refA.Get(), nullptr);
}

TEST_F(EffectsTest, PauseStandsStillBetweenTheDelayAndThePauseTimeReadAfterTheFirstWait)
{
    Engine::SceneObject* effect = Engine::SceneObject::Create("Ice");
    // Kept inactive while it is built, so that the activation further down already finds the child
    // particles and the delay.
    effect->SetActive(false);
    Engine::SceneObject* child = Engine::SceneObject::Create("Particles");
    child->GetTransform()->SetParent(effect->GetTransform(), false);
    auto* particles = child->AddComponent<Engine::ParticleSystem>();
    // The renderer starts disabled, so finding it enabled after activation shows that the pause
    // component switched it on.
    child->AddComponent<Engine::ParticleSystemRenderer>()->SetEnabled(false);
    auto* pause = effect->AddComponent<EffectPause>();
    pause->pauseDelay = 0.2f;
    effect->SetActive(true);
    pause->pauseTime = 3.0f; // set by the spawner right after enabling
    EXPECT_TRUE(particles->GetRenderer()->Enabled());
    particles->Play();
    Frames(1, 0.1f);
    EXPECT_TRUE(particles->IsPlaying());
    Frames(2, 0.1f); // 0.3 s
    EXPECT_TRUE(particles->IsPaused());
    // The pause time counts from activation, not from the start of the pause. Three full seconds
    // after a pause that began at 0.2 s or later would still be running at 3.1 s, where the
    // particles are expected to play again.
    Frames(26, 0.1f); // 2.9 s
    EXPECT_TRUE(particles->IsPaused());
    Frames(2, 0.1f); // 3.1 s
    EXPECT_TRUE(particles->IsPlaying());
}

// The remaining wait would be 0.1 - 0.25, which is below zero, so it is skipped. The pause itself
// still happens and lasts one frame.
TEST_F(EffectsTest, APauseTimeNotAboveTheDelayPlaysRightAfterPausing)
{
    Engine::SceneObject* effect = Engine::SceneObject::Create("Ice");
    effect->SetActive(false);
    auto* particles = effect->AddComponent<Engine::ParticleSystem>();
    auto* pause = effect->AddComponent<EffectPause>();
    pause->pauseDelay = 0.25f;
    pause->pauseTime = 0.1f;
    effect->SetActive(true);
    particles->Play();
    Frames(2, 0.1f);
    EXPECT_TRUE(particles->IsPlaying());
    Frames(1, 0.1f); // 0.3 s: paused
    EXPECT_TRUE(particles->IsPaused());
    Frames(1, 0.1f); // and played again with the next pass, not after a wait
    EXPECT_TRUE(particles->IsPlaying());
}

TEST_F(EffectsTest, AutoDelayShowsAfterItsTimeOrAtOnceWhenSwitchedOnMeanwhile)
{
    // A negative time means that nobody interferes. The other case switches the object on at 0.4
    // s, while the delay is still running.
    struct Case
    {
        float switchedOnAt; // < 0: left alone
        bool shownAtHalfTime;
    };
    for (const Case& c : {Case{-1.0f, false}, Case{0.4f, true}})
    {
        SCOPED_TRACE(c.switchedOnAt);
        Engine::SceneObject* object = Engine::SceneObject::Create("Warning");
        auto* delay = object->AddComponent<AutoDelay>();
        delay->time = 1.0f;
        // Switching off and on produces the activation under test once the time has been set.
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_FALSE(object->ActiveSelf()) << "hidden as it is switched on";
        EXPECT_TRUE(delay->DelayRunning());
        Frames(4, 0.1f);
        // This activation finds the delay running and therefore does not hide the object again, so
        // it is visible at the next check, at 0.6 s.
        if (c.switchedOnAt >= 0.0f)
            object->SetActive(true);
        Frames(2, 0.1f);
        EXPECT_EQ(object->ActiveSelf(), c.shownAtHalfTime);
        Frames(5, 0.1f); // 1.1 s: shown, though its own routines stopped while hidden
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_FALSE(delay->DelayRunning());
        // Switched on again later: hidden again for its time.
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_FALSE(object->ActiveSelf());
        // Destroyed with the second delay still pending. The 1.2 s that follow take the runner
        // past the callback's time, where it has to find its reference empty.
        Engine::Object::DestroyImmediate(object);
        Frames(12, 0.1f); // a delay outliving its object does nothing
    }
}

TEST_F(EffectsTest, DelayDestroyObjectGoesAfterItsDelay)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Puff");
    object->AddComponent<FrameWork::DelayDestroyObject>()->_delay = 0.5f;
    Engine::Ref<Engine::SceneObject> ref(object);
    // The checks at 0.4 s and 0.6 s enclose the delay of 0.5 s.
    Frames(4, 0.1f);
    EXPECT_NE(ref.Get(), nullptr);
    Frames(2, 0.1f);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(EffectsTest, TheAnimationAdapterKeepsNoSubscriberPastADisable)
{
    Engine::SceneObject* model = Engine::SceneObject::Create("Model");
    auto* adapter = model->AddComponent<ComAniEventAdapter>();
    int first = 0, second = 0, third = 0;
    adapter->EventAction1.Add([&] { ++first; });
    adapter->EventAction3.Add([&] { ++third; });
    Engine::AnimationEvent event;
    EXPECT_TRUE(adapter->OnAnimationEvent("AniEventFunc1", event));
    EXPECT_TRUE(adapter->OnAnimationEvent("AniEventFunc2", event)); // no subscriber: nothing
    EXPECT_TRUE(adapter->OnAnimationEvent("AniEventFunc3", event));
    EXPECT_FALSE(adapter->OnAnimationEvent("Other", event));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 1);
    // Disabling drops the listeners added above. The second counter is attached only after
    // enabling again, so it alone moves in the next round while the other two stay at 1.
    adapter->SetEnabled(false);
    adapter->SetEnabled(true);
    adapter->EventAction2.Add([&] { ++second; });
    for (const char* name : {"AniEventFunc1", "AniEventFunc2", "AniEventFunc3"})
        adapter->OnAnimationEvent(name, event);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(EffectsTest, BillboardsDecalsAndRandomOffsetsWriteTheirOwnValues)
{
    Engine::SceneObject* billboard = Engine::SceneObject::Create("Name");
    billboard->AddComponent<ObjectLookAtCamera>();
    // The failed search leaves the reference empty, so the billboard looks again in the next frame
    // and finds the camera created in between.
    Frames(1); // no camera yet: nothing
    Engine::SceneObject* camera = Engine::SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetRotation(Engine::Quaternion::Euler(20.0f, 90.0f, 0.0f));
    Frames(1);
    EXPECT_LT(
        Engine::Quaternion::Angle(billboard->GetTransform()->Rotation(), camera->GetTransform()->Rotation()),
        0.01f);

    // Decal and fish bodies start from this one material. It has to stay without the written
    // properties, or one object's animation would show on the others that use it.
    auto shared = std::make_shared<Engine::Material>("Decal");
    Engine::SceneObject* decal = Engine::SceneObject::Create("Decal");
    decal->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
    auto* render = decal->AddComponent<DecalRender>();
    render->tex00rotationSpeed = 90.0f;
    render->tex00ScaleSpeed = 2.0f;
    render->duration = 2.0f;
    render->tex00colorstart = Engine::Color(0, 0, 0, 1);
    render->tex00colorend = Engine::Color(1, 1, 1, 1);
    Frames(5, 0.1f); // the copy is taken before its first frame
    std::shared_ptr<Engine::Material> own = decal->GetComponent<Engine::MeshRenderer>()->GetSharedMaterial();
    ASSERT_NE(own, shared) << "its own copy";
    EXPECT_FALSE(shared->HasProperty("_MainRotation"));
    // Five frames of 0.1 s at 90 degrees per second make 45 degrees; the material gets them in
    // radians, about 0.785.
    EXPECT_NEAR(own->GetFloat("_MainRotation"), 5 * 0.1f * 90.0f * 0.017453292f, 1e-4f);
    EXPECT_NEAR(own->GetFloat("_MainScale"), 1.0f + render->tex00scale, 1e-6f);
    // The third layer's scale is 1.04 only at phase 0, so a larger value shows that the pulse has
    // moved on.
    EXPECT_GT(own->GetFloat("_Tex02Scale"), 1.04f);

    for (int i = 0; i < 8; ++i)
    {
        Engine::SceneObject* fish = Engine::SceneObject::Create("Fish");
        Engine::SceneObject* body = Engine::SceneObject::Create("Body");
        body->GetTransform()->SetParent(fish->GetTransform(), false);
        body->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMaterial(shared);
        // The offset is written while the component is being created, so it can be read below
        // without running a frame.
        fish->AddComponent<MaterialRandomOffset>();
        const Engine::Vector4 offset =
            body->GetComponent<Engine::SkinnedMeshRenderer>()->GetSharedMaterial()->GetVector("_Offset");
        EXPECT_TRUE(offset.x == 0.0f || offset.x == 0.5f);
        EXPECT_TRUE(offset.y == 0.0f || offset.y == 0.5f);
        EXPECT_EQ(offset.z, 0.0f);
    }
    EXPECT_FALSE(shared->HasProperty("_Offset"));
}

TEST_F(EffectsTest, PlayerSpawnsUnderItselfAndReleaseDetachesToTheRoot)
{
    Engine::SceneObject* spawner = Engine::SceneObject::Create("Emitter");
    spawner->GetTransform()->SetPosition({5, 0, 0});
    auto* player = spawner->AddComponent<EffectPlayer>();
    player->Play(); // no template: nothing
    EXPECT_EQ(spawner->GetTransform()->ChildCount(), 0);

    Engine::SceneObject* effect = Engine::SceneObject::Create("Trail");
    effect->GetTransform()->SetParent(spawner->GetTransform(), false);
    effect->GetTransform()->SetLocalPosition({1, 0, 0});
    effect->AddComponent<EffectRelease>();
    Frames(1);
    EXPECT_EQ(effect->GetTransform()->GetParent(), nullptr);
    // The local offset of 1 is added to the spawner's 5, and detaching must keep that world
    // position.
    EXPECT_EQ(effect->GetTransform()->Position(), Engine::Vector3(6, 0, 0));
}

// Sets up one left foot half a unit above a textured floor, so that the expected paint coordinates
// can be worked out from its x and z.
class GroundPaintTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        Engine::RegisterPhysicsComponents();
        world = std::make_unique<Engine::PhysicsWorld>();
        // The content folder is found through an environment variable, with the working directory
        // as the fallback.
        const char* root = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(root != nullptr ? root : ".") + "/content");
        // A 10 x 10 tile with texture coordinates 0..1: u = (x + 5) / 10, v = (z + 5) / 10.
        Engine::SceneObject* floor = Engine::SceneObject::Create("Snow");
        floor->AddComponent<Engine::MeshCollider>()->SetSharedMesh(
            Engine::TriangleMeshAsset::Load(*store, "engine_physics_test/floor_tile"));
        Engine::SceneObject* painter = Engine::SceneObject::Create("Character");
        foot = Engine::SceneObject::Create("LeftFoot");
        foot->GetTransform()->SetPosition({0, 0.5f, 0});
        paint = painter->AddComponent<GroundPaint>();
        paint->rendText = std::make_shared<Engine::RenderTexture>("snow", 512, 512);
        auto stamp = std::make_shared<Engine::Texture2D>("step", 64, 64);
        // The stamp is fully opaque black, which lets a painted pixel be recognised by its alpha
        // alone.
        for (Engine::Color32& c : stamp->Pixels())
            c = {0, 0, 0, 255};
        paint->leftFootSplash = stamp;
        paint->leftFootPrintTransform = foot->GetTransform();
        paint->enableFootPrint = true;
        Frames(1);
        Engine::Time::SetMaximumDeltaTime(1.0f);
    }
    void TearDown() override
    {
        // The runtime is reset while the physics world still exists, as the scene holds a
        // collider; the world is freed after that.
        Engine::Runtime::Reset();
        world.reset();
        EffectsTest::TearDown();
    }
    // Painted (black) pixels of the paint texture.
    int Painted() const
    {
        int n = 0;
        for (const Engine::Color32& c : paint->rendText->Pixels())
            n += c.a == 255 ? 1 : 0;
        return n;
    }
    std::unique_ptr<Engine::PhysicsWorld> world;
    std::unique_ptr<Engine::AssetStore> store;
    Engine::SceneObject* foot = nullptr;
    GroundPaint* paint = nullptr;
};

TEST_F(GroundPaintTest, AFootPrintsAtMostEveryHalfSecondAndNeverTwiceOnOneCoordinate)
{
    // More than half a second passes first, so the interval cannot hold back the first print.
    Frames(1, 0.6f);
    paint->TriggerFootPrintLeft();
    const int first = Painted();
    // The stamp of 64 by 64 pixels is drawn at twice its size.
    EXPECT_EQ(first, 128 * 128);
    // Moving the foot makes the coordinate new, so that only the short interval can be the reason
    // for the refusal.
    foot->GetTransform()->SetPosition({2, 0.5f, 0});
    Frames(1, 0.4f);
    paint->TriggerFootPrintLeft(); // 0.4 s later: too soon
    EXPECT_EQ(Painted(), first);
    foot->GetTransform()->SetPosition({0, 0.5f, 0});
    Frames(1, 0.2f);
    paint->TriggerFootPrintLeft(); // 0.6 s later but on the same coordinate
    EXPECT_EQ(Painted(), first);
    // At x 0 the coordinate is (0 + 5) / 10 = 0.5, the value stored by the first print.
    EXPECT_NEAR(paint->LeftFootBuffer.x, 0.5f, 1e-5f);
    // No frame runs before the next call, so its success shows that a print refused for its
    // coordinate does not restart the interval.
    foot->GetTransform()->SetPosition({2, 0.5f, 0});
    paint->TriggerFootPrintLeft();
    // The new centre is 0.2 * 512, about 102 pixels, away from the first. Stamps 128 wide overlap
    // there, so the count grows by less than a full stamp.
    EXPECT_GT(Painted(), first);
    EXPECT_NEAR(paint->LeftFootBuffer.x, 0.7f, 1e-5f);
}

TEST_F(GroundPaintTest, AStampCoversTwiceItsSizeCentredOnTheHitAndTurnsWithTheFoot)
{
    paint->DrawFootPrint(256.0f, 128.0f, true);
    // Centred on (256, 512 - 128) of the top-down pixel matrix: texture rows 64..191 from the bottom.
    const Engine::Texture2D& rt = *paint->rendText;
    EXPECT_EQ(Painted(), 128 * 128);
    // Half of 128 on either side of the centre gives columns 192 to 319 and rows 64 to 191. Two
    // opposite corners are painted, and the pixels just beyond the edges are not.
    EXPECT_EQ(rt.GetPixel(192, 64).a, 255);
    EXPECT_EQ(rt.GetPixel(319, 191).a, 255);
    EXPECT_EQ(rt.GetPixel(191, 64).a, 0);
    EXPECT_EQ(rt.GetPixel(320, 191).a, 0);
    EXPECT_EQ(rt.GetPixel(256, 192).a, 0);

    // A foot turned by 45 degrees stamps a diamond: the rectangle's corner stays bare, its centre line
    // reaches further.
    for (Engine::Color32& c : paint->rendText->Pixels())
        c = {};
    foot->GetTransform()->SetRotation(Engine::Quaternion::Euler(0, 225, 0));
    paint->DrawFootPrint(256.0f, 256.0f, true);
    // This pixel lies 62 off the centre in both directions, inside an unturned stamp but outside
    // the diamond, whose offsets add up to at most about 90.
    EXPECT_EQ(paint->rendText->GetPixel(194, 194).a, 0);
    // The diamond's tip reaches 64 * 1.414, about 90 pixels, from the centre, so 85 is covered; an
    // unturned stamp would end at 64.
    EXPECT_EQ(paint->rendText->GetPixel(256, 256 + 85).a, 255);
    EXPECT_EQ(paint->rendText->GetPixel(256, 256).a, 255);
}

} // namespace
} // namespace Wobbly
