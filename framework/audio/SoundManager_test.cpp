/*
 * Drives a SoundManager through frames of 0.125 s and checks its effect players, volumes, stored
 * preferences and music transitions. Expected times are step counts: a 1 s effect clip is held for
 * 1.05 s, so its player is still busy after 8 steps and free after 9. Effect tests also rely on
 * the free stack, where the last player made is the first handed out and a stopped player is the
 * next one used. Manager state is process-wide, so a test that needs a second manager resets both
 * the manager and the runtime first.
 */
#include "framework/audio/AudioTestSupport.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <set>

using namespace Wobbly;
using Wobbly::Testing::AudioTest;

namespace
{

class SoundManagerTest : public AudioTest
{
protected:
    // The fields are set inside the callback because the manager reads its configuration at
    // initialisation. Of the three entries only Trap can be played: None is refused as an id and
    // Bombard has no clip. The clip length sets how long a player stays busy.
    SoundManager* Manager(bool grow, float seconds = 1.0f)
    {
        _clip = Clip("trap", seconds);
        return MakeManager(
            [&](SoundManager& m)
            {
                m._canGrowPool = grow;
                m._playlist = {Entity(SoundType::Trap, _clip), Entity(SoundType::None, _clip),
                               Entity(SoundType::Bombard, nullptr)};
            });
    }
    // Made anew by each Manager call and shared by the Trap and None entries.
    std::shared_ptr<const Engine::AudioClip> _clip;
};

TEST_F(SoundManagerTest, FullPoolRefusesUnlessItMayGrow)
{
    // The pool size is left at its default of 10, which the loops and counts below depend on.
    SoundManager* m = Manager(false);
    ASSERT_EQ(SoundManager::Instance(), m);
    EXPECT_EQ(m->GetSceneObject()->GetName(), "SoundManager");
    std::vector<Engine::AudioSource*> sources;
    for (int i = 0; i < 10; ++i)
        sources.push_back(m->Play(SoundType::Trap));
    // A set drops repeated pointers, so a size of 10 proves that no source was handed out twice.
    EXPECT_EQ(std::set<Engine::AudioSource*>(sources.begin(), sources.end()).size(), 10u);
    EXPECT_EQ(m->Play(SoundType::Trap), nullptr) << "no free player, no growth";
    EXPECT_EQ(m->Play(SoundType::None), nullptr);
    EXPECT_EQ(m->Play(SoundType::Bombard), nullptr) << "an entry without clip is not in the map";

    // Stop the last one: it is free again and is the next one used.
    SoundManager::SoundPlayer* last = m->Players().front().get();
    // Players() lists players in the order they were made, not by use, so the one behind the last
    // source has to be searched for.
    for (const auto& p : m->Players())
        if (p->Source() == sources.back())
            last = p.get();
    last->StopImmediate({});
    EXPECT_EQ(m->Play(SoundType::Trap), sources.back());

    // Both resets are needed before another manager is made. The old manager and the sources
    // collected above are not used after this point.
    SoundManager::Reset();
    Engine::Runtime::Reset();
    SoundManager* grows = Manager(true);
    for (int i = 0; i < 10; ++i)
        grows->Play(SoundType::Trap);
    Engine::AudioSource* eleventh = grows->Play(SoundType::Trap);
    ASSERT_NE(eleventh, nullptr);
    // The number in the name keeps counting over all players made, so the first one grown after
    // the initial ten gets 11.
    EXPECT_EQ(eleventh->GetSceneObject()->GetName(), "SoundPlayer11");
    EXPECT_EQ(eleventh->GetTransform()->GetParent(), grows->GetTransform());
}

TEST_F(SoundManagerTest, ChoosesEveryEntryOfAnId)
{
    auto a = Clip("a", 1.0f), b = Clip("b", 1.0f), c = Clip("c", 1.0f);
    SoundManager* m = MakeManager(
        [&](SoundManager& s) {
            s._playlist = {Entity(SoundType::Jump, a), Entity(SoundType::Jump, b),
                           Entity(SoundType::Jump, c)};
        });
    std::set<std::string> played;
    // The entry is drawn at random. With uniform, independent draws, the chance that 30 of them
    // miss one given clip is (2/3)^30, about 5 in a million.
    for (int i = 0; i < 30; ++i)
    {
        Engine::AudioSource* s = m->Play(SoundType::Jump);
        ASSERT_NE(s, nullptr);
        played.insert(s->clip->name);
        // Frees the player after each draw, so 30 plays need only one player at a time.
        m->StopAllSFX();
    }
    EXPECT_EQ(played, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(SoundManagerTest, PositionedPlayerStaysForTheClipThenWhileItsSourcePlays)
{
    SoundManager* m = Manager(false, 1.0f);
    SoundManager::SoundPlayer* player = m->Players().back().get(); // the top of the stack
    // Taken before the playback moves the player, to check later that it is put back exactly here.
    const Engine::Vector3 home = player->AudioTransform()->Position();
    const Engine::Vector3 at{5, 0, 3};
    std::vector<SoundType> calls;
    // Stays -1 if the callback never runs, which no real pool count can equal.
    int freeAtCall = -1;
    // Half speed: the clip sounds for 2 s, past the 1.05 s wait, so the 0.1 s checks run.
    Engine::AudioSource* s = m->Play(SoundType::Trap, 1.0f, 0.5f, at,
                                     [&](SoundType t)
                                     {
                                         calls.push_back(t);
                                         freeAtCall = m->FreePlayerCount();
                                     });
    ASSERT_EQ(s, player->Source());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->CurrentSoundType(), SoundType::Trap);
    // 1.875 s lies after the 1.05 s wait but before the sound ends at 2 s, so only the check on
    // the still playing source keeps the player busy here.
    Steps(15); // 1.875 s
    EXPECT_EQ(player->AudioTransform()->Position(), at);
    EXPECT_TRUE(player->IsPlaying());
    Steps(3); // 2.25 s: the source ended at 2 s, the next check frees it
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->AudioTransform()->Position(), home);
    EXPECT_EQ(calls, std::vector<SoundType>{SoundType::Trap});
    // This order lets a callback start another sound even when the pool was otherwise empty.
    EXPECT_EQ(freeAtCall, 10) << "the player is back on the stack before the callback";
    EXPECT_EQ(player->CurrentSoundType(), SoundType::None);

    // At full speed the player is freed by the real-time wait of clip + 0.05 s.
    m->Play(SoundType::Trap, at);
    // The two checks bracket the release time: 1 s is still short of 1.05 s and 1.125 s is past
    // it.
    Steps(8); // 1 s
    EXPECT_TRUE(player->IsPlaying());
    Steps(1); // 1.125 s
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(SoundManagerTest, TrackingFollowsItsTargetUntilDone)
{
    SoundManager* m = Manager(false, 1.0f);
    SoundManager::SoundPlayer* player = m->Players().back().get();
    Engine::SceneObject* target = Engine::SceneObject::Create("Runner");
    target->GetTransform()->SetPosition({1, 0, 0});
    m->Play(SoundType::Trap, target->GetTransform());
    // The player follows from its waiter routine, so a target's move shows only after a frame has
    // run.
    Step();
    target->GetTransform()->SetPosition({2, 0, 0});
    Step();
    EXPECT_EQ(player->AudioTransform()->Position(), (Engine::Vector3{2, 0, 0}));
    // Losing the target must not end the playback: the player stops following but remains busy
    // until its clip is over.
    Engine::Object::DestroyImmediate(target);
    Step();
    EXPECT_EQ(player->AudioTransform()->Position(), (Engine::Vector3{2, 0, 0})) << "stays where last seen";
    // With the three steps above this makes 11 steps, or 1.375 s, past the 1.05 s release.
    Steps(8);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->AudioTransform()->Position(), (Engine::Vector3{0, 0, 0}));
}

TEST_F(SoundManagerTest, InvalidOperationsThrow)
{
    SoundManager* m = Manager(false);
    try
    {
        // 7 lies outside the three modes, so the cast produces a value that no branch handles.
        m->PlaySound(SoundType::Trap, static_cast<SoundManager::PlayMode>(7), 1, 1, {}, nullptr, {});
        FAIL();
    }
    catch (const InvalidOperationException& e)
    {
        EXPECT_STREQ(e.what(), "Cannot process unknown PlayMode '7'.");
    }
    // A refused mode must not cost a player, so all ten are still free after the throw.
    EXPECT_EQ(m->FreePlayerCount(), 10);
    SoundManager::SoundPlayer* player = m->Players().back().get();
    // The two misuses mirror each other: a free player cannot be stopped, and a busy one cannot be
    // completed.
    EXPECT_THROW(player->StopImmediate({}), InvalidOperationException);
    m->Play(SoundType::Trap);
    EXPECT_THROW(player->CompletePlayback(), InvalidOperationException);
    player->StopImmediate({});
    EXPECT_EQ(m->FreePlayerCount(), 10);
    // 12 steps are 1.5 s, past the moment the stopped playback would have ended. If its waiter
    // still ran, the player could be pushed on the stack twice and the count would reach 11.
    Steps(12);
    EXPECT_EQ(m->FreePlayerCount(), 10) << "the stopped routines never complete a second time";
}

TEST_F(SoundManagerTest, EffectsOffLeaveTheBusyPlayerAudibleAndMuteTheNext)
{
    SoundManager* m = Manager(false);
    Engine::AudioSource* playing = m->Play(SoundType::Trap);
    // The argument is the on flag, so false switches effects off. The flag is applied when a
    // playback starts, which is why the busy source stays audible.
    m->ToggleSFXMute(false);
    EXPECT_FALSE(playing->mute);
    Engine::AudioSource* next = m->Play(SoundType::Trap);
    EXPECT_TRUE(next->mute);
    m->SetIsMasterMute(true);
    EXPECT_TRUE(m->IsMasterMute());
    EXPECT_FALSE(m->IsMusicOn());
    EXPECT_TRUE(SoundManager::MusicSource()->mute);
}

TEST_F(SoundManagerTest, VolumeAndPitchCombineFactorsAndBounds)
{
    struct Case
    {
        float sfx, volumeMul, pitchMul, minVolume, maxVolume, minPitch, maxPitch;
    };
    // Each range is the entry's 0.5 to 1 times the factors. In the second case volume is 0.8 × 0.5
    // = 0.4, giving 0.2 to 0.4, and pitch is doubled to 1 to 2. In the third, pitch would span 2.5
    // to 5 but is cut at 3.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f},
        {0.8f, 0.5f, 2.0f, 0.2f, 0.4f, 1.0f, 2.0f},
        {1.0f, 1.0f, 5.0f, 0.5f, 1.0f, 2.5f, 3.0f}, // pitch clamped to 3
    };
    auto clip = Clip("hit", 1.0f);
    SoundManager* m = MakeManager(
        [&](SoundManager& s)
        {
            SoundManager::SoundEntity e = Entity(SoundType::Hit_Gentle, clip);
            e.volumeLow = e.pitchLow = 0.5f;
            s._playlist = {e};
        });
    for (const Case& c : cases)
    {
        m->SetSoundVolume(c.sfx);
        // The start values lie outside every expected range, so the first draw replaces them all.
        float lowV = 9, highV = 0, lowP = 9, highP = 0;
        for (int i = 0; i < 200; ++i)
        {
            Engine::AudioSource* s = m->Play(SoundType::Hit_Gentle, c.volumeMul, c.pitchMul);
            lowV = std::min(lowV, s->Volume());
            highV = std::max(highV, s->Volume());
            lowP = std::min(lowP, s->Pitch());
            highP = std::max(highP, s->Pitch());
            m->StopAllSFX();
        }
        // The small tolerance absorbs float rounding. The 0.05 margins below check the opposite:
        // that the draws really come close to the ends of the range instead of clustering inside
        // it.
        EXPECT_GE(lowV, c.minVolume - 1e-5f);
        EXPECT_LE(highV, c.maxVolume + 1e-5f);
        EXPECT_LT(lowV, c.minVolume + 0.05f);
        EXPECT_GT(highV, c.maxVolume - 0.05f);
        EXPECT_GE(lowP, c.minPitch - 1e-5f);
        EXPECT_LE(highP, c.maxPitch + 1e-5f);
        EXPECT_GT(highP, c.maxPitch - 0.05f);
    }
}

TEST_F(SoundManagerTest, WatchAdoptsTheConfiguredFlagAndNeverFlipsIt)
{
    SoundManager* m = Manager(false);
    Steps(2);
    EXPECT_TRUE(m->IsMusicOn());
    // Written straight to the fields, bypassing the setters, so only the per-frame watch can
    // notice the difference and apply it.
    m->_musicVolume = 0.3f; // only a volume differs
    m->_soundFxVolume = 0.6f;
    Step();
    EXPECT_TRUE(m->IsMusicOn());
    EXPECT_TRUE(m->IsSoundOn());
    EXPECT_FALSE(SoundManager::MusicSource()->mute);
    EXPECT_FLOAT_EQ(SoundManager::CurrentMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(SoundManager::MusicSource()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(SoundManager::CurrentSfxVolume(), 0.6f);
    // A second frame catches a watch that would toggle the flag each time it runs instead of
    // adopting it.
    Step();
    EXPECT_TRUE(m->IsMusicOn()) << "nothing flips on the next frame either";

    m->_musicOn = false; // the configured flag changed behind the setters
    Step();
    EXPECT_TRUE(SoundManager::MusicSource()->mute);
    EXPECT_FALSE(m->IsMusicOn());
}

TEST_F(SoundManagerTest, MixerParameterTakesDecibelsAndTheWatchReadsItBack)
{
    auto mixer = std::make_shared<Engine::AudioMixer>();
    // The name must match _volumeOfMusicMixer below, since the manager reaches the parameter by
    // that string.
    mixer->ExposeParameter("MusicVol", 0.0f);
    auto group = std::make_shared<Engine::AudioMixerGroup>(Engine::AudioMixerGroup{"Music", mixer});
    SoundManager* m = MakeManager(
        [&](SoundManager& s)
        {
            s._musicMixerGroup = group;
            s._volumeOfMusicMixer = "MusicVol";
        });
    m->SetMusicVolume(0.5f);
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat("MusicVol", db));
    // The mapping is linear in decibels: volume × 100 − 80, so 0.5 gives -30 and, read back, 0 dB
    // gives 0.8.
    EXPECT_FLOAT_EQ(db, -30.0f);
    mixer->SetFloat("MusicVol", 0.0f); // 0.8 from outside
    Steps(2);
    EXPECT_FLOAT_EQ(SoundManager::CurrentMusicVolume(), 0.8f);
    EXPECT_TRUE(m->IsMusicOn());
}

TEST_F(SoundManagerTest, PreferencesHoldTheOnFlagsAndAreReadAtStart)
{
    // Stored before the manager is made, because preferences are read only at its start.
    FrameWork::LocalStorage::SetInt("BGMMute", 0);
    FrameWork::LocalStorage::SetFloat("SFXVol", 0.25f);
    SoundManager* m = Manager(false);
    EXPECT_FALSE(m->IsMusicOn()) << "\"BGMMute\" 0 means music off";
    EXPECT_FLOAT_EQ(m->SoundVolume(), 0.25f);
    m->SetIsSoundOn(false);
    m->SaveAllPreferences();
    // The fallback 7 is neither 0 nor 1, so a key that was never saved cannot pass for a stored
    // flag.
    EXPECT_EQ(FrameWork::LocalStorage::GetInt("SFXMute", 7), 0);
    EXPECT_EQ(FrameWork::LocalStorage::GetInt("BGMMute", 7), 0);
    m->SetIsMusicOn(true);
    m->SaveBGMPreferences();
    EXPECT_EQ(FrameWork::LocalStorage::GetInt("BGMMute", 7), 1);
    m->ClearAllPreferences();
    EXPECT_FALSE(FrameWork::LocalStorage::Contains("SFXVol"));
}

TEST_F(SoundManagerTest, GameSoundPlayerPlaysThroughTheManager)
{
    SoundManager* m = Manager(false);
    EXPECT_EQ(GameSoundPlayer::Output(), m);
    int finished = 0;
    GameSoundPlayer::Play(SoundType::Trap, Engine::Vector3{1, 2, 3}, [&] { ++finished; });
    EXPECT_EQ(m->FreePlayerCount(), 9);
    // Wind has no entry in the fixture's playlist, so there is nothing to play and no player is
    // taken.
    EXPECT_EQ(GameSoundPlayer::Play(SoundType::Wind), nullptr);
    // 10 steps are 1.25 s, enough for the 1.05 s release that triggers the finished callback.
    Steps(10);
    EXPECT_EQ(finished, 1);
    SoundManager::OnApplicationExit();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(SoundManagerTest, UpdateSoundEntityReplacesTheFirstClipOrAddsOne)
{
    SoundManager* m = Manager(false);
    auto fresh = Clip("dino_jump", 0.5f);
    // Jump_dinosaur is not in the playlist, so the call adds an entry and the given blend is used.
    m->UpdateSoundEntity(SoundType::Jump_dinosaur, fresh, 1.0f);
    Engine::AudioSource* s = m->Play(SoundType::Jump_dinosaur);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, fresh);
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    // Trap already has an entry, so only its clip changes and the blend of 1 passed here is
    // ignored.
    m->UpdateSoundEntity(SoundType::Trap, fresh, 1.0f);
    s = m->Play(SoundType::Trap);
    EXPECT_EQ(s->clip, fresh);
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.0f) << "the other fields stay";
}

// --- music ---

class MusicTest : public SoundManagerTest
{
protected:
    void SetUp() override
    {
        SoundManagerTest::SetUp();
        m = Manager(false);
        // A full volume of 0.8 makes the fade steps easy to read: half is 0.4 and three quarters
        // 0.6.
        m->SetMusicVolume(0.8f);
        // 60 s is far longer than any test here runs, so no track ends by itself during a
        // transition.
        a = Clip("lobby", 60.0f);
        b = Clip("race", 60.0f);
    }
    SoundManager* m = nullptr;
    std::shared_ptr<const Engine::AudioClip> a, b;
};

TEST_F(MusicTest, ImmediateSwitches)
{
    struct Case
    {
        const char* what;
        bool withCurrent;
        MusicTransition transition;
        float duration;
    };
    // Each row gives one reason to switch at once: nothing to fade from, the Swift mode, or a zero
    // duration even though a fade was asked for.
    const Case cases[] = {
        {"no current clip", false, MusicTransition::CrossFade, 1.0f},
        {"swift", true, MusicTransition::Swift, 1.0f},
        {"duration 0", true, MusicTransition::LinearFade, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Replaces the manager from SetUp, so each case starts without a current clip. The clips
        // survive because the fixture shares their ownership.
        SoundManager::Reset();
        Engine::Runtime::Reset();
        m = Manager(false);
        if (c.withCurrent)
            m->PlayBGM(a);
        m->PlayBGM(b, c.transition, c.duration, 0.4f, 1.0f, 2.0f);
        EXPECT_EQ(SoundManager::CurrentMusicClip(), b);
        EXPECT_EQ(SoundManager::Music().NextClip, nullptr);
        EXPECT_EQ(SoundManager::MusicSource()->clip, b);
        // No frame runs after PlayBGM, so the position is still exactly the requested 2 s.
        EXPECT_FLOAT_EQ(SoundManager::MusicSource()->PlaybackTime(), 2.0f);
        EXPECT_FLOAT_EQ(SoundManager::MusicSource()->Volume(), 0.4f);
        EXPECT_FLOAT_EQ(m->MusicVolume(), 0.4f);
        EXPECT_TRUE(SoundManager::IsMusicPlaying());
    }
}

TEST_F(MusicTest, CurrentClipAndRequestsDuringATransitionAreIgnored)
{
    m->PlayBGM(a);
    // Asking for the current clip returns before the volume is applied, so the 0.1 is dropped with
    // the rest of the request.
    m->PlayBGM(a, MusicTransition::Swift, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(m->MusicVolume(), 0.8f) << "the current clip does nothing";
    m->PlayBGM(b, MusicTransition::CrossFade, 0.5f);
    auto c = Clip("boss", 30.0f);
    // Requests made during a transition are dropped, not queued, whichever transition they ask
    // for: b stays the next clip.
    m->PlayBGM(c, MusicTransition::CrossFade, 0.5f);
    m->PlayBGM(c, MusicTransition::LinearFade, 0.5f);
    EXPECT_EQ(SoundManager::Music().NextClip, b);
    EXPECT_EQ(SoundManager::CrossfadeSource()->clip, b);
}

TEST_F(MusicTest, CrossFadeEndsOnTheSecondSourcesPosition)
{
    m->PlayBGM(a);
    Steps(2);
    m->PlayBGM(b, MusicTransition::CrossFade, 0.5f);
    Engine::AudioSource* second = SoundManager::CrossfadeSource();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->priority, 0);
    // 2 of the 4 steps in 0.5 s are half the fade, so both sources stand at 0.8 × 0.5 = 0.4.
    Steps(2);
    EXPECT_FLOAT_EQ(SoundManager::MusicSource()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(second->Volume(), 0.4f);
    Step();
    // Read one step before the end, because the second source is gone once the fade finishes.
    const float reached = second->PlaybackTime();
    Step(); // 0.5 s: the music source is silent and takes the new clip
    EXPECT_EQ(SoundManager::CrossfadeSource(), nullptr);
    EXPECT_EQ(SoundManager::CurrentMusicClip(), b);
    EXPECT_EQ(SoundManager::Music().NextClip, nullptr);
    Engine::AudioSource* music = SoundManager::MusicSource();
    EXPECT_EQ(music->clip, b);
    // The music source continues from where the second source had got to, one 0.125 s step further
    // on, so the new track does not jump back to its start.
    EXPECT_FLOAT_EQ(music->PlaybackTime(), reached + 0.125f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
}

TEST_F(MusicTest, LinearFadeTakesTwiceItsDuration)
{
    m->PlayBGM(a);
    Step();
    m->PlayBGM(b, MusicTransition::LinearFade, 0.5f);
    // The duration applies to each half: 4 steps fade the old clip to silence, where the clips are
    // swapped, and 4 more bring the new one up. NextClip stays set through both halves.
    Steps(4); // out
    EXPECT_EQ(SoundManager::MusicSource()->clip, b);
    EXPECT_FLOAT_EQ(SoundManager::MusicSource()->Volume(), 0.0f);
    EXPECT_EQ(SoundManager::Music().NextClip, b);
    Steps(3);
    EXPECT_NE(SoundManager::Music().NextClip, nullptr) << "still fading in";
    // 3 of the 4 steps in give 0.8 × 0.75 = 0.6.
    EXPECT_FLOAT_EQ(SoundManager::MusicSource()->Volume(), 0.6f);
    Step(); // 1 s
    EXPECT_EQ(SoundManager::Music().NextClip, nullptr);
    EXPECT_EQ(SoundManager::CurrentMusicClip(), b);
    EXPECT_FLOAT_EQ(SoundManager::MusicSource()->Volume(), 0.8f);
}

} // namespace

namespace
{

TEST_F(SoundManagerTest, ShippedPlaylistHasAClipForEverySoundTheGamePlays)
{
    const auto playlist =
        Engine::AssetStore::Main().LoadSettings<SoundManager::Playlist>(SoundManager::kPlaylistAddress);
    ASSERT_NE(playlist, nullptr);
    SoundManager* m = Manager(false);
    // Replaces the fixture's three entries and rebuilds the sound map, so the plays below use the
    // shipped content.
    m->UsePlaylist(playlist->entities);
    for (const SoundManager::SoundEntity& e : playlist->entities)
        EXPECT_NE(e.audioClip, nullptr) << e.audioClipAddress;
    // This list is kept by hand; an id missing from it is not checked for a playable clip.
    const SoundType played[] = {SoundType::Trap,           SoundType::Button_Push,
                                SoundType::Collide,        SoundType::Bombard,
                                SoundType::Wind,           SoundType::Victory,
                                SoundType::Refresh,        SoundType::Bomb_Throw,
                                SoundType::Bomb_Explode,   SoundType::Sticky,
                                SoundType::Prop,           SoundType::Pipeline,
                                SoundType::LightUp,        SoundType::Invincible,
                                SoundType::Catapult_Throw, SoundType::Catapult_Charge,
                                SoundType::Cake,           SoundType::Boomerang,
                                SoundType::BananaPeel01,   SoundType::BananaPeel02};
    for (SoundType type : played)
    {
        EXPECT_NE(m->Play(type), nullptr) << static_cast<int>(type);
        // The pool holds ten players and may not grow, while the list has twenty ids. Without
        // freeing the player each time, the eleventh play would return null for lack of a player.
        m->StopAllSFX();
    }
}

} // namespace
