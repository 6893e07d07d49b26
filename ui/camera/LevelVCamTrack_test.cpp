// The level timelines' shot track: the base camera's layers while it plays, the choice of the incoming
// shot, a lone shot fading to the normal view, and the release at the end.
#include "ui/camera/LevelVCamTrack.h"

#include "engine/animation/TimelinePlayer.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/camera/CameraStacking.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using Wobbly::LevelVCamMixer;
using Wobbly::LevelVCamTrack;

namespace
{
// The normal view sits at x = 0 with priority 10, and the shots stand further along x with
// priority 0. Without an override the normal view wins, and the output's x shows how far a blend
// has gone.
class LevelVCamTrackTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Players look the mixer up by type name, so this must come before Play; TearDown takes
        // the entry out again.
        LevelVCamTrack::Register();
        SceneObject* base = SceneObject::Create("Base");
        base->SetActive(false);
        camera = base->AddComponent<Camera>();
        camera->cullingMask = 0b0111;
        brain = base->AddComponent<CameraBrain>();
        // Cuts keep the brain's own blending out of the expected positions.
        brain->defaultBlend.style = CameraBlendStyle::Cut;
        base->AddComponent<FrameWork::CameraStackingManager>();
        base->SetActive(true);
        normal = Shot("Normal", {0, 0, 0});
        normal->SetPriority(10);
        player = SceneObject::Create("Director")->AddComponent<TimelinePlayer>();
    }
    void TearDown() override
    {
        TimelinePlayer::UnregisterShotTrackType(LevelVCamTrack::kType);
        ToolkitTest::TearDown();
    }
    VirtualCamera* Shot(const char* name, Vector3 position)
    {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        auto* shot = o->AddComponent<VirtualCamera>();
        shot->SetPriority(0);
        return shot;
    }
    void Play(std::vector<TimelineShotClip> clips, int32_t mask = 0b0100)
    {
        auto asset = std::make_shared<TimelineAsset>();
        TimelineShotTrack track;
        track.name = "Intro";
        track.type = LevelVCamTrack::kType;
        track.cullingMask = mask;
        track.clips = std::move(clips);
        asset->shotTracks.push_back(track);
        asset->Prepare();
        player->SetAsset(asset);
        player->Play();
    }
    // Whole frames of 0.05 s (a frame's game time is capped well above that).
    static void Advance(float seconds) { Frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }
    // Usable only while a playback runs, as the mixers are gone after its end. The cast relies on
    // Play giving its single track the type kType.
    LevelVCamMixer* Mixer() { return static_cast<LevelVCamMixer*>(player->Mixer(0)); }
    float OutputX() const { return brain->CurrentState().position.x; }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* normal = nullptr;
    TimelinePlayer* player = nullptr;
};

TimelineShotClip Clip(float start, float duration, float easeIn, float easeOut, const char* camera)
{
    TimelineShotClip c;
    c.start = start;
    c.duration = duration;
    c.easeIn = easeIn;
    c.easeOut = easeOut;
    c.camera = camera;
    return c;
}
} // namespace

TEST_F(LevelVCamTrackTest, TheTrackRendersItsLayersAndRestoresTheCamerasExactlyAtItsEnd)
{
    player->SetBinding("Shot1", Shot("Shot1", {10, 0, 0})->GetSceneObject());
    Play({Clip(0, 1, 0, 0, "Shot1")}, 0b1000);
    ASSERT_EQ(player->MixerCount(), 1u);
    EXPECT_EQ(camera->cullingMask, 0b1000);
    Advance(0.5f);
    EXPECT_NEAR(OutputX(), 10.0f, 1e-4f);
    EXPECT_EQ(brain->OverrideCount(), 1u);
    // 14 more frames bring the time to 1.2 s, past the clip's 1 s. The mask and the override are
    // checked before another frame runs, so the end of playback itself must have restored them.
    Advance(0.7f); // past the end
    EXPECT_EQ(player->MixerCount(), 0u);
    EXPECT_EQ(camera->cullingMask, 0b0111);
    EXPECT_EQ(brain->OverrideCount(), 0u);
    // The output is read after one more frame, which the brain works out without the override.
    Frames(1);
    EXPECT_NEAR(OutputX(), 0.0f, 1e-4f); // back to the normal view
}

TEST_F(LevelVCamTrackTest, OfTwoShotsAtEqualLocalTimesTheShorterComesIn)
{
    VirtualCamera* longShot = Shot("Long", {10, 0, 0});
    VirtualCamera* shortShot = Shot("Short", {20, 0, 0});
    player->SetBinding("Long", longShot->GetSceneObject());
    player->SetBinding("Short", shortShot->GetSceneObject());
    struct Case
    {
        const char* first;
        const char* second;
    };
    // Either order of the inputs: the shorter clip is B.
    for (const Case& c : {Case{"Long", "Short"}, Case{"Short", "Long"}})
    {
        // Both clips start at 0 and are 0.5 s in, so only the durations, 4 s and 2 s, can decide.
        // With Short first the mixer has to swap the views and turn 0.5 into 1 - 0.5, hence the
        // same weight.
        const bool longFirst = std::string(c.first) == "Long";
        Play({Clip(0, longFirst ? 4.0f : 2.0f, 1, 0, c.first),
              Clip(0, longFirst ? 2.0f : 4.0f, 1, 0, c.second)});
        Advance(0.5f); // both half eased in
        ASSERT_NE(Mixer(), nullptr);
        EXPECT_EQ(Mixer()->LastA(), longShot) << c.first;
        EXPECT_EQ(Mixer()->LastB(), shortShot) << c.first;
        EXPECT_NEAR(Mixer()->LastWeight(), 0.5f, 1e-3f);
        player->Stop();
    }

    // Otherwise the clip further into its own time is B, whatever the lengths; the pose is the same
    // either way round.
    Play({Clip(0, 2.0f, 0, 0, "Short"), Clip(0.5f, 4.0f, 1, 0, "Long")});
    // Short is now 0.75 s in at full weight, and Long 0.25 s in at weight 0.25. Long is the second
    // input but not the incoming one, so the views swap and the weight becomes 1 - 0.25 = 0.75,
    // giving x = 10 + 0.75 * 10 = 17.5.
    Advance(0.75f);
    EXPECT_EQ(Mixer()->LastA(), longShot);
    EXPECT_EQ(Mixer()->LastB(), shortShot);
    EXPECT_NEAR(Mixer()->LastWeight(), 0.75f, 1e-3f);
    EXPECT_NEAR(OutputX(), 17.5f, 2e-2f);
}

TEST_F(LevelVCamTrackTest, ALoneShotEasesInFromAndFadesOutToTheNormalView)
{
    VirtualCamera* shot = Shot("Shot1", {10, 0, 0});
    player->SetBinding("Shot1", shot->GetSceneObject());
    Play({Clip(0, 4, 2, 2, "Shot1")});
    struct Step
    {
        float advance;
        VirtualCameraBase* a;
        VirtualCameraBase* b;
        float weight, x;
    };
    // At 3.5 s the clip's weight is (4 - 3.5) / 2 = 0.25, the same as at 0.5 s. Being past the
    // middle makes it a fade, with the shot as A and weight 0.75, so x = 10 * 0.25 = 2.5 again.
    const Step steps[] = {
        {0.5f, nullptr, shot, 0.25f, 2.5f}, // easing in: normal view towards the shot
        {1.5f, shot, shot, 1.0f, 10.0f},    // 2.0 s: full weight, not fading
        {1.5f, shot, nullptr, 0.75f, 2.5f}, // 3.5 s: past the middle, fading to the normal view
    };
    for (const Step& s : steps)
    {
        Advance(s.advance);
        ASSERT_NE(Mixer(), nullptr);
        if (s.weight < 1.0f)
        {
            EXPECT_EQ(Mixer()->LastA(), s.a);
            EXPECT_EQ(Mixer()->LastB(), s.b);
        }
        else
        {
            // At full weight B alone decides the picture, so A is left unchecked.
            EXPECT_EQ(Mixer()->LastB(), shot);
        }
        EXPECT_NEAR(Mixer()->LastWeight(), s.weight, 1e-3f);
        EXPECT_NEAR(OutputX(), s.x, 2e-2f);
    }
}

TEST_F(LevelVCamTrackTest, WithoutTheStackTheFoundBrainsCameraGetsItsLayersBack)
{
    // Only the manager component is destroyed; the brain and the camera remain for the mixer to
    // find by type.
    Object::DestroyImmediate(FrameWork::CameraStackingManager::Instance());
    ASSERT_EQ(FrameWork::CameraStackingManager::Instance(), nullptr);
    Play({Clip(0, 0.5f, 0, 0, "Missing")}, 0b1000);
    EXPECT_EQ(camera->cullingMask, 0b1000);
    Advance(0.3f);
    EXPECT_EQ(brain->OverrideCount(), 0u); // nothing drives a brain without the stack
    // 0.8 s in all, past the 0.5 s clip. With no stack to lead it to the camera, the mixer must
    // restore the mask through the reference it kept from the start.
    Advance(0.5f);
    EXPECT_EQ(camera->cullingMask, 0b0111);
}
