/*
 * Runs AudioManager and the sound components against small JSON clips in a temporary folder, with
 * Step and Steps advancing the frames. The expectations follow that order: a load completes during
 * a step, the clip starts, and a later update releases it. Preference keys are read and deleted
 * directly to show what the manager wrote.
 */
#include "framework/audio/AudioComponents.h"
#include "framework/audio/AudioTestSupport.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/storage/PreferenceKeys.h"

#include "engine/assets/AssetStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Wobbly;
using Wobbly::Testing::AudioTest;

namespace
{

// Adds an asset store to the shared audio fixture. Clip lengths are in seconds: click 1.5, tap
// 0.25, race 90.
class AudioManagerTest : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        // Process id and test name keep parallel runs from sharing or deleting each other's files.
        _folder = std::filesystem::temp_directory_path() /
                  ("corvid_audio_manager_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder / "ui");
        std::ofstream(_folder / "ui" / "click.json") << R"({"name": "click", "length": 1.5})";
        std::ofstream(_folder / "ui" / "tap.json") << R"({"name": "tap", "length": 0.25})";
        std::ofstream(_folder / "ui" / "race.json") << R"({"name": "race", "length": 90})";
        _store = std::make_unique<Engine::AssetStore>(_folder.string());
        FrameWork::ResourceLoader::SetAssetStore(_store.get());
    }
    void TearDown() override
    {
        AudioTest::TearDown();
        // The loader was given a bare pointer to the store, so it is detached before the store is
        // destroyed.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        _store.reset();
        std::error_code ec;
        // The error_code overload reports a failed delete without throwing out of the tear-down.
        std::filesystem::remove_all(_folder, ec);
    }
    std::filesystem::path _folder;
    std::unique_ptr<Engine::AssetStore> _store;
};

TEST_F(AudioManagerTest, OneNameIsOneSoundReleasedAfterItsClipAndAMargin)
{
    const int32_t id = AudioManager::PlaySound2D("ui/click");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(AudioManager::PlaySound2D("ui/click"), id) << "the same name gives the same sound";
    EXPECT_EQ(AudioManager::Count(), 1);
    EXPECT_EQ(AudioManager::PlaySound2D(""), 0);
    Audio* click = AudioManager::Find("ui/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Object()->GetTransform()->GetParent(), AudioManager::Root()->GetTransform());
    EXPECT_EQ(AudioManager::Root()->GetName(), "Audio");

    // 1.5 s clip + 100 ms: released at the first update past 1600 ms of frame time.
    Step(0.2f); // the load completes
    EXPECT_EQ(click->Duration(), 1600);
    EXPECT_TRUE(click->Source()->IsPlaying());
    // The step that finished the load adds nothing, as the count starts from 0 with playback.
    // Eight steps of 200 ms then equal the duration, and release needs more.
    Steps(8, 0.2f); // 1600 ms counted: not past it yet
    EXPECT_EQ(AudioManager::Count(), 1);
    Step(0.2f); // 1800 ms
    EXPECT_EQ(AudioManager::Count(), 0);
    EXPECT_EQ(AudioManager::Find("ui/click"), nullptr);
    EXPECT_EQ(AudioManager::PlaySound2D("ui/click"), 2) << "ids only grow";
}

TEST_F(AudioManagerTest, SoundVolumeIgnoresSmallChangesAndAppliesToEverySound)
{
    AudioManager::SetSoundVolume(0.5f);
    AudioManager::PlaySound3D("ui/tap", {1, 2, 3});
    // The source gets its volume when playback starts, so the load has to finish before the check.
    Step();
    Audio* tap = AudioManager::Find("ui/tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->Object()->GetTransform()->LocalPosition(), (Engine::Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(tap->Source()->Volume(), 0.5f);
    // With the key deleted, a write by the next call would bring it back and show.
    FrameWork::LocalStorage::Delete(FrameWork::PreferenceKeys::SoundVolume);
    AudioManager::SetSoundVolume(0.505f);
    EXPECT_FLOAT_EQ(AudioManager::SoundVolume(), 0.5f);
    EXPECT_FALSE(FrameWork::LocalStorage::Contains(FrameWork::PreferenceKeys::SoundVolume))
        << "nothing written";
    // Measured from the 0.5 still held, a change of 0.02 passes the 0.01 threshold.
    AudioManager::SetSoundVolume(0.52f);
    EXPECT_FLOAT_EQ(FrameWork::LocalStorage::GetFloat(FrameWork::PreferenceKeys::SoundVolume, 0), 0.52f);
    EXPECT_FLOAT_EQ(tap->Source()->Volume(), 0.52f);

    AudioManager::SetEnableSound(false);
    EXPECT_FLOAT_EQ(tap->Source()->Volume(), 0.0f);
    // The fallback of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(FrameWork::LocalStorage::GetInt(FrameWork::PreferenceKeys::EnableSound, 9), 0);
    AudioManager::SetEnableSound(true);
    EXPECT_FLOAT_EQ(tap->Source()->Volume(), 0.52f);
}

TEST_F(AudioManagerTest, SwitchesAreOnOnlyWhenStoredAsOne)
{
    // Written before the first manager call, as set-up reads the preferences once and keeps them.
    FrameWork::LocalStorage::SetInt(FrameWork::PreferenceKeys::EnableSound, 2);
    FrameWork::LocalStorage::SetFloat(FrameWork::PreferenceKeys::MusicVolume, 0.3f);
    EXPECT_FALSE(AudioManager::EnableSound());
    EXPECT_TRUE(AudioManager::EnableMusic());
    EXPECT_FLOAT_EQ(AudioManager::FinalSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::FinalMusicVolume(), 0.3f);
}

TEST_F(AudioManagerTest, FailedLoadAndStoppedSoundsGoAtTheNextUpdate)
{
    AudioManager::PlaySound2D("ui/missing");
    AudioManager::PlaySound2D("ui/tap");
    Step(); // loads: the missing one counts as finished
    // Still findable: the load failed after this step's update had run, so the release waits for
    // the next one.
    EXPECT_EQ(AudioManager::Find("ui/missing")->IsPlaying(), false);
    AudioManager::StopSound("ui/tap");
    // No sound has this name; the update skips it.
    AudioManager::StopSound("ui/never");
    Step();
    EXPECT_EQ(AudioManager::Count(), 0);
}

TEST_F(AudioManagerTest, MusicCrossFadesOnTheSoundService)
{
    SoundManager* sound = MakeManager([](SoundManager&) {});
    AudioManager::PlayMusic("ui/race");
    // Returns before any load, so the request for race stands.
    AudioManager::PlayMusic("");
    Step();
    ASSERT_NE(SoundManager::CurrentMusicClip(), nullptr) << "no current clip: at once";
    EXPECT_EQ(SoundManager::CurrentMusicClip()->name, "race");
    // Puts a clip in place first, so the next request has something to fade from.
    sound->PlayBGM(Clip("lobby", 30));
    AudioManager::PlayMusic("ui/click");
    Step();
    EXPECT_EQ(SoundManager::Music().MusicTransition, MusicTransition::CrossFade);
    EXPECT_FLOAT_EQ(SoundManager::Music().TransitionDuration, 0.5f);
    // The failed load arrives as a null clip, and PlayBGM is not called.
    AudioManager::PlayMusic("ui/missing"); // does nothing
    Steps(5);
    EXPECT_EQ(SoundManager::CurrentMusicClip()->name, "click");
}

TEST_F(AudioManagerTest, ComponentsPlayWhenEnabledClickedOrSwitchedOn)
{
    SoundManager* sound =
        MakeManager([](SoundManager& m) { m._playlist = {Entity(SoundType::Victory, Clip("win", 1))}; });
    Engine::SceneObject* o = Engine::SceneObject::Create("Cheer");
    // Inactive while it is set up, because OnActivated reads _soundType at once.
    o->SetActive(false);
    auto* active = o->AddComponent<ActivePlaySound>();
    active->_soundType = SoundType::Victory;
    o->SetActive(true);
    EXPECT_EQ(sound->FreePlayerCount(), 9) << "no delay: plays when enabled";

    Engine::SceneObject* button = Engine::SceneObject::Create("Ok");
    // The button comes first: UIButtonClickAudio looks for it once, in OnCreated.
    auto* b = button->AddComponent<Engine::Button>();
    button->SetActive(false);
    button->AddComponent<UIButtonClickAudio>()->_audioClip = "ui/tap";
    button->SetActive(true);
    b->Press();
    EXPECT_NE(AudioManager::Find("ui/tap"), nullptr);

    Engine::SceneObject* toggle = Engine::SceneObject::Create("Switch");
    auto* t = toggle->AddComponent<Engine::Toggle>();
    toggle->SetActive(false);
    toggle->AddComponent<UIButtonClickAudio>()->_audioClip = "ui/click";
    toggle->SetActive(true);
    t->SetIsOn(true);
    EXPECT_NE(AudioManager::Find("ui/click"), nullptr);
    // The sound from switching on must be gone, or the check after switching off would find it.
    AudioManager::StopSound("ui/click");
    Step();
    t->SetIsOn(false);
    EXPECT_EQ(AudioManager::Find("ui/click"), nullptr) << "turning off is silent";

    Engine::SceneObject* later = Engine::SceneObject::Create("Later");
    later->SetActive(false);
    auto* opener = later->AddComponent<OnActivateAudioPlayer>();
    opener->_audioClip = "ui/race";
    opener->_delay = 0.25f;
    later->SetActive(true);
    // The 0.25 s delay has not passed, so no handle exists yet.
    EXPECT_EQ(AudioManager::Find("ui/race"), nullptr);
    Steps(3);
    EXPECT_NE(AudioManager::Find("ui/race"), nullptr);
}

} // namespace
