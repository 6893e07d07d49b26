#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/loop/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace Engine;

namespace
{
class AudioTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AudioListener::Reset();
        source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = twoSeconds;
    }
    void TearDown() override
    {
        AudioListener::Reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<const AudioClip> twoSeconds = std::make_shared<AudioClip>("bell", 2.0f);
    AudioSource* source = nullptr;
};
} // namespace

TEST_F(AudioTest, AClipPlaysItsLengthOfUnscaledTimeAndStopsAlsoWhenGameTimeStands)
{
    for (float scale : {1.0f, 0.0f})
    {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        source->Play();
        Frames(3, 0.5f);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->PlaybackTime(), 1.5f);
        Frames(1, 0.5f);
        EXPECT_FALSE(source->IsPlaying()) << "stopped after 2 s";
        EXPECT_TRUE(AudioSource::Playing().empty());
    }
}

TEST_F(AudioTest, ALoopGoesOnAndPauseHoldsThePosition)
{
    source->loop = true;
    source->Play();
    Frames(5, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.5f);
    source->Pause();
    Frames(2, 0.5f);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.5f);
    source->UnPause();
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 1.0f);
    source->SetPitch(2.0f);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f) << "twice as fast, wrapped";
    source->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "a disabled source stops";
}

TEST_F(AudioTest, ThePlayingQueryShowsClipsOneShotsAndTheirLoudness)
{
    auto click = std::make_shared<AudioClip>("click", 0.5f);
    source->GetTransform()->SetPosition({1, 2, 3});
    source->SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(click, 2.0f);
    Frames(1, 0.25f);
    std::vector<PlayingSound> playing = AudioSource::Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].clip, twoSeconds);
    EXPECT_FLOAT_EQ(playing[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(playing[0].time, 0.25f);
    EXPECT_EQ(playing[0].position, Vector3(1, 2, 3));
    EXPECT_TRUE(playing[1].oneShot);
    EXPECT_FLOAT_EQ(playing[1].volume, 0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(AudioSource::Playing().size(), 1u) << "the one-shot ended";

    source->mute = true;
    EXPECT_FLOAT_EQ(AudioSource::Playing()[0].volume, 0.0f);
    source->SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f) << "refused";
    source->SetVolume(4.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);

    AudioListener::SetPause(true);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.5f) << "held by the listener's pause";
}

TEST_F(AudioTest, ClipsLoadByAddressAndPlayOnAwake)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvid_audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "sounds");
    std::ofstream(folder / "sounds" / "horn.json") << R"({"name": "horn", "length": 1.25})";
    AssetStore store(folder.string());
    auto clip = store.LoadSettings<AudioClip>("sounds/horn");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "horn");
    EXPECT_FLOAT_EQ(clip->Length(), 1.25f);

    SceneObject* o = SceneObject::Create("Horn");
    o->SetActive(false);
    auto* horn = o->AddComponent<AudioSource>();
    horn->clip = clip;
    o->SetActive(true);
    EXPECT_TRUE(horn->IsPlaying());
    std::filesystem::remove_all(folder);
}
