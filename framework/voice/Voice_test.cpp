#include "framework/audio/AudioTestSupport.h"
#include "framework/audio/SoundSettings.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/sdk/AnalyticsManager.h"
#include "framework/sdk/SdkTestSupport.h"
#include "framework/storage/PreferenceKeys.h"
#include "framework/voice/GamePlayVoice.h"
#include "framework/voice/GameVoiceManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/loop/LogCapture.h"
#include "engine/picture/PictureWriter.h"
#include "engine/services/Screen.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITesting.h"

#include <gtest/gtest.h>

using namespace Game;
using FrameWork::LocalStorage;
using FrameWork::Analytics::AnalyticsAgent;
using FrameWork::Analytics::AnalyticsManager;
namespace Keys = FrameWork::PreferenceKeys;

namespace
{

struct Event
{
    std::string id;
    AnalyticsAgent::Parameters parameters;
};

// Analytics agent that keeps events in memory. The list is static because the analytics manager
// gets the agent by its registered name, so tests hold no instance to ask.
class EventRecorder : public AnalyticsAgent
{
public:
    static inline std::vector<Event> events;

protected:
    bool InitImpl() override { return true; }
    void DestroyImpl() override {}
    void SetUserIdImpl(const std::string&) override {}
    // An event without parameters is stored with an empty map, so looking up a parameter in it
    // with at() throws and fails the test.
    void LogEventImpl(const std::string& id) override { events.push_back({id, {}}); }
    void LogEventImpl(const std::string& id, const Parameters& p) override { events.push_back({id, p}); }
};

class VoiceTest : public Wobbly::Testing::AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        // The voice state is static and outlives a test, so it is cleared on both sides of each
        // one.
        GameVoiceManager::Reset();
        FrameWork::ReflectUtility::Register<EventRecorder>("Tests.EventRecorder");
        FrameWork::SdkSettings::Analytics entry;
        entry.AgentName = "Tests.EventRecorder";
        entry.AppKey = "key";
        const std::vector<FrameWork::SdkSettings::Analytics> settings = {entry};
        ASSERT_TRUE(AnalyticsManager::Inst().Init(&settings, "1"));
        // Cleared after Init, so that a test counts only events logged from here on.
        EventRecorder::events.clear();
        links = std::make_unique<FrameWork::Testing::RecordingBackendLinks>();
        bridge = std::make_unique<FrameWork::Testing::RecordingAndroidBridge>();
    }
    void TearDown() override
    {
        AnalyticsManager::Inst().Dispose();
        // Drops the callbacks, which may capture locals of the finished test, and the panel
        // pointer before the runtime is reset. The recorders are released after that.
        GameVoiceManager::Reset();
        Engine::Runtime::Reset();
        links.reset();
        bridge.reset();
        AudioTest::TearDown();
    }

    // The battle screen's voice panel from its template, in the bottom left corner of a canvas.
    GamePlayVoice* MakePanel()
    {
        Engine::RegisterUIComponents();
        Game::RegisterVoiceComponents();
        Engine::SceneObject* canvas = Engine::UITesting::MakeCanvas("BattleScreen");
        Engine::SceneObject* root =
            Engine::AssetStore::Main().Instantiate("templates/VoicePanel", canvas->GetTransform());
        // A missing template is recorded as a failure here and gives null.
        EXPECT_NE(root, nullptr);
        return root ? root->GetComponent<GamePlayVoice>() : nullptr;
    }
    // Looks only at the object's own active flag, not at its parents. A null reference counts as
    // hidden, so a negative check also passes when the reference is missing.
    static bool Shown(const Engine::Ref<Engine::SceneObject>& o) { return o && o->ActiveSelf(); }
    static bool Shown(Engine::Component* c) { return c && c->GetSceneObject()->ActiveSelf(); }

    std::unique_ptr<FrameWork::Testing::RecordingBackendLinks> links;
    std::unique_ptr<FrameWork::Testing::RecordingAndroidBridge> bridge;
};

// Volumes are stored as percentages and multiplied: main 50 and music 80 give 0.5 * 0.8 = 0.4. No
// effects volume is stored at first, so 0.5 is main times a full default; setting 40 then gives
// 0.5 * 0.4 = 0.2. The voice volume reaches the links as a plain 30, without the main factor.
TEST_F(VoiceTest, SoundSettingsMultiplyMainIntoBothVolumes)
{
    LocalStorage::SetInt(Keys::SoundMain, 50);
    LocalStorage::SetInt(Keys::SoundBgm, 80);
    LocalStorage::SetInt(Keys::SoundVoice, 30);
    Wobbly::SoundSettings settings;
    settings.Load();
    EXPECT_FLOAT_EQ(Wobbly::SoundManager::Instance()->MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Wobbly::AudioManager::MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Wobbly::SoundManager::Instance()->SoundVolume(), 0.5f);
    EXPECT_EQ(links->PlaybackSignalVolume(), 30);
    settings.SetSFX(40);
    EXPECT_FLOAT_EQ(Wobbly::AudioManager::SoundVolume(), 0.2f);
    EXPECT_EQ(LocalStorage::GetInt(Keys::SoundSfx, 0), 40);
    settings.SetMicrophone(250);
    EXPECT_EQ(links->RecordingSignalVolume(), 100) << "held to a percentage";
    EXPECT_FLOAT_EQ(settings.Offset(), 0.5f);
}

// With no preference stored, SetConference first picks LobbyTeam, then the panel turns both states
// to Disable before the refresh. The target therefore stays at the current id of 0 and nothing is
// joined.
TEST_F(VoiceTest, FreshInstallEndsWithVoicesAndMicrophoneOff)
{
    GamePlayVoice* panel = MakePanel();
    GameVoiceManager::SetConference(5, 0, 42, false);
    EXPECT_EQ(GameVoiceManager::GetSpeakerState(), SpeakerState::Disable);
    EXPECT_EQ(GameVoiceManager::GetMicroState(), SpeakerState::Disable);
    EXPECT_EQ(links->joined, 0u);
    EXPECT_TRUE(Shown(panel->_phoneDown));
    EXPECT_TRUE(Shown(panel->_micPhoneDown));
    EXPECT_FALSE(Shown(panel->_soundText.Get()));
    EXPECT_EQ(panel->Scene, 0) << "only the lobby team on offer";
}

TEST_F(VoiceTest, ConferenceSetsOfferTheirStatesAndJoinOnlyWithListeningOn)
{
    // One conference set with the states it should offer, in enum order, and the state it should
    // start on.
    struct Case
    {
        uint64_t lobby, world;
        bool groups;
        std::vector<SpeakerState> offered;
        SpeakerState initial;
        int scene;
    };
    const Case cases[] = {
        {0, 77, false, {SpeakerState::World, SpeakerState::Disable}, SpeakerState::World, 1},
        {5,
         0,
         true,
         {SpeakerState::LobbyTeam, SpeakerState::BattleGroup, SpeakerState::Disable},
         SpeakerState::LobbyTeam,
         1},
        {5,
         77,
         false,
         {SpeakerState::LobbyTeam, SpeakerState::World, SpeakerState::Disable},
         SpeakerState::LobbyTeam,
         1},
    };
    // No panel exists in this loop, so the manager's own first choice stands without any
    // preference overriding it.
    for (const Case& c : cases)
    {
        GameVoiceManager::Reset();
        GameVoiceManager::SetConference(c.lobby, c.world, 42, c.groups);
        EXPECT_EQ(GameVoiceManager::VoiceStateList(), c.offered);
        EXPECT_EQ(GameVoiceManager::GetSpeakerState(), c.initial);
        EXPECT_EQ(GameVoiceManager::GetMicroState(), c.initial);
        EXPECT_EQ(GameVoiceManager::MicroPhoneStateList().size(), 2u);
    }

    GamePlayVoice* panel = MakePanel();
    GameVoiceManager::SetConference(0, 77, 42, false);
    EXPECT_EQ(links->joined, 0u) << "\"SPEAKER_STATE\" 0: nothing joined";
    EXPECT_EQ(panel->Scene, 1);

    // The preference takes effect when SetConference runs again and the panel updates its buttons;
    // storing it alone joins nothing.
    LocalStorage::SetInt(Keys::SpeakerState, 1);
    GameVoiceManager::SetConference(0, 77, 42, false);
    EXPECT_EQ(links->joined, 77u);
    // Join is still the last recorded call because the audio and microphone calls wait for the
    // delayed refresh.
    EXPECT_EQ(links->calls.back(), "Join 77 42");
    // No localization table is registered in this test, so the label shows its key.
    EXPECT_EQ(panel->_soundText->GetText(), "Online_Talk_ChannleBtn1");
    Steps(5); // the delayed refresh after the switch
    EXPECT_TRUE(links->speaker);
    EXPECT_TRUE(links->microphone);

    GameVoiceManager::SetGroupConference(9);
    EXPECT_EQ(GameVoiceManager::BattleGroupConferenceId(), 0u) << "no groups in this set";
}

TEST_F(VoiceTest, VoicesOffKeepsTheConferenceAndMutesBothSides)
{
    LocalStorage::SetInt(Keys::SpeakerState, 1);
    GamePlayVoice* panel = MakePanel();
    GameVoiceManager::SetConference(5, 0, 42, false);
    // Lets the delayed refresh run, without which speaker and microphone would still be off after
    // the join.
    Steps(5);
    ASSERT_EQ(links->joined, 5u);
    ASSERT_TRUE(links->speaker && links->microphone);
    panel->_btnSound->Press(); // the channel menu
    panel->_btnSound3->Press();
    // Disable keeps the current id as target, so conference 5 is not left, only silenced.
    EXPECT_EQ(links->joined, 5u);
    EXPECT_FALSE(links->speaker);
    EXPECT_FALSE(links->microphone);
    EXPECT_TRUE(Shown(panel->_phoneDown));

    // A channel brings the voices back; the microphone stays off until it is chosen.
    panel->_btnSound->Press();
    panel->_btnSound1->Press();
    // Conference 5 is still the current one, so sound returns at once and no steps are needed.
    EXPECT_TRUE(links->speaker);
    EXPECT_FALSE(links->microphone);
    panel->_btnMicPhone->Press();
    panel->_btnMicPhone1->Press();
    ASSERT_TRUE(links->speaker && links->microphone);

    // Pause mutes both; resume brings back the speaker side only.
    GameVoiceManager::OnPauseStateChanged(true);
    EXPECT_FALSE(links->speaker);
    EXPECT_FALSE(links->microphone);
    GameVoiceManager::OnPauseStateChanged(false);
    EXPECT_TRUE(links->speaker);
    EXPECT_FALSE(links->microphone);
}

// Each case starts from stored preferences, makes one choice through the buttons, and checks the
// new preferences, both states and the reported codes. In the table, 0 is voices off, 1 everyone,
// 2 team, 3 group, 4 microphone on and 5 microphone off. One choice can report two codes: turning
// voices off also closes an open microphone, giving 0 then 5, and opening the microphone with
// voices off also brings back a channel, giving 4 then 2. Choosing what is already set reports
// nothing.
TEST_F(VoiceTest, EveryChoiceStoresItsPreferencesAndReportsItsCodes)
{
    VoiceBattleFacts facts{"Race", 1234567, 20};
    GameVoiceManager::SetBattleFacts([&] { return std::optional<VoiceBattleFacts>(facts); });
    struct Case
    {
        const char* what;
        bool groups;
        int speakerBefore, micBefore; // preferences before the choice
        std::function<void(GamePlayVoice&)> choose;
        int speakerAfter, micAfter;
        // Expected "OnOff" values in the order they are reported.
        std::vector<std::string> codes;
        SpeakerState speaker, micro;
    };
    const Case cases[] = {
        {"team",
         true,
         0,
         1,
         [](GamePlayVoice& p)
         {
             p._btnSound->Press();
             p._btnSound1->Press();
         },
         1,
         1,
         {"2"},
         SpeakerState::LobbyTeam,
         SpeakerState::LobbyTeam},
        {"everyone",
         false,
         1,
         1,
         [](GamePlayVoice& p)
         {
             p._btnSound->Press();
             p._btnSound2->Press();
         },
         1,
         1,
         {"1"},
         SpeakerState::World,
         SpeakerState::World},
        {"group",
         true,
         1,
         0,
         [](GamePlayVoice& p)
         {
             p._btnSound->Press();
             p._btnSound4->Press();
         },
         1,
         0,
         {"3"},
         SpeakerState::BattleGroup,
         SpeakerState::Disable},
        {"voices off",
         true,
         1,
         1,
         [](GamePlayVoice& p)
         {
             p._btnSound->Press();
             p._btnSound3->Press();
         },
         0,
         0,
         {"0", "5"},
         SpeakerState::Disable,
         SpeakerState::Disable},
        {"mic on while listening",
         true,
         1,
         0,
         [](GamePlayVoice& p)
         {
             p._btnMicPhone->Press();
             p._btnMicPhone1->Press();
         },
         1,
         1,
         {"4"},
         SpeakerState::LobbyTeam,
         SpeakerState::LobbyTeam},
        {"mic on while listening, already on",
         true,
         1,
         1,
         [](GamePlayVoice& p)
         {
             p._btnMicPhone->Press();
             p._btnMicPhone1->Press();
         },
         1,
         1,
         {},
         SpeakerState::LobbyTeam,
         SpeakerState::LobbyTeam},
        {"mic on while voices off",
         true,
         0,
         0,
         [](GamePlayVoice& p)
         {
             p._btnMicPhone->Press();
             p._btnMicPhone1->Press();
         },
         1,
         1,
         {"4", "2"},
         SpeakerState::LobbyTeam,
         SpeakerState::LobbyTeam},
        {"mic off",
         true,
         1,
         1,
         [](GamePlayVoice& p)
         {
             p._btnMicPhone->Press();
             p._btnMicPhone2->Press();
         },
         1,
         0,
         {"5"},
         SpeakerState::LobbyTeam,
         SpeakerState::Disable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameVoiceManager::Reset();
        // Reset has just dropped the callback, so each case installs it again.
        GameVoiceManager::SetBattleFacts([&] { return std::optional<VoiceBattleFacts>(facts); });
        // Preferences are stored before the panel is built and the conference set, so that the
        // case starts from them.
        LocalStorage::SetInt(Keys::SpeakerState, c.speakerBefore);
        LocalStorage::SetInt(Keys::MicrophoneState, c.micBefore);
        Engine::Runtime::Reset();
        GamePlayVoice* panel = MakePanel();
        // World is offered only without groups, so the two kinds of case are exclusive; the lobby
        // team with id 5 is in both.
        GameVoiceManager::SetConference(5, c.groups ? 0 : 77, 42, c.groups);
        GameVoiceManager::SetGroupConference(6);
        // Setting up the panel must not count; only events from the choice itself are compared.
        EventRecorder::events.clear();
        c.choose(*panel);
        // The default of -1 tells a preference that was never stored from a stored 0.
        EXPECT_EQ(LocalStorage::GetInt(Keys::SpeakerState, -1), c.speakerAfter);
        EXPECT_EQ(LocalStorage::GetInt(Keys::MicrophoneState, -1), c.micAfter);
        EXPECT_EQ(GameVoiceManager::GetSpeakerState(), c.speaker);
        EXPECT_EQ(GameVoiceManager::GetMicroState(), c.micro);
        std::vector<std::string> codes;
        for (const Event& e : EventRecorder::events)
        {
            EXPECT_EQ(e.id, "100.0.0.0.13702");
            codes.push_back(e.parameters.at("OnOff"));
            // Each set offers a channel besides the lobby team, which makes the scene 1 in all
            // cases.
            EXPECT_EQ(e.parameters.at("Scene"), "1");
            EXPECT_EQ(e.parameters.at("GameMode"), "Race");
            EXPECT_EQ(e.parameters.at("BattleId"), "1234567");
            EXPECT_EQ(e.parameters.at("LevelId"), "20");
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(VoiceTest, OutsideABattleOrWithTheLobbyOnlyTheBattleValuesAreZero)
{
    LocalStorage::SetInt(Keys::SpeakerState, 1);
    GamePlayVoice* panel = MakePanel();
    GameVoiceManager::SetConference(0, 77, 42, false); // Scene 1, but no battle controller
    panel->_btnMicPhone->Press();                      // the microphone menu
    panel->_btnMicPhone2->Press();
    // Stops the test here if the count is wrong, since the next lines index the first event.
    ASSERT_EQ(EventRecorder::events.size(), 1u);
    EXPECT_EQ(EventRecorder::events[0].parameters.at("Scene"), "1");
    EXPECT_EQ(EventRecorder::events[0].parameters.at("GameMode"), "0");
    EXPECT_EQ(EventRecorder::events[0].parameters.at("BattleId"), "0");

    // The reset empties the offered list, and no conference is set afterwards. Opening the
    // microphone with voices off needs a channel to return to, so here it reports nothing and the
    // speaker state stays Disable.
    GameVoiceManager::Reset();
    Engine::LogCapture log;
    GamePlayVoice* fresh = MakePanel();
    LocalStorage::SetInt(Keys::SpeakerState, 0);
    // The preference changed after the panel was built, so the panel is brought up to date by
    // hand.
    fresh->SetButtonState();
    EventRecorder::events.clear();
    fresh->_btnMicPhone->Press();
    fresh->_btnMicPhone1->Press(); // voices off, nothing offered yet
    EXPECT_TRUE(EventRecorder::events.empty());
    EXPECT_EQ(GameVoiceManager::GetSpeakerState(), SpeakerState::Disable);
}

TEST_F(VoiceTest, SpeakersAreMarkedAndPermissionIsAskedWhenListening)
{
    std::vector<std::string> marked;
    GameVoiceManager::SetSpeakingMarks([&](std::string_view uid) { marked.emplace_back(uid); });
    Engine::LogCapture log;
    GameVoiceManager::ShowSpeakerUid({"7", "9"});
    EXPECT_EQ(marked, (std::vector<std::string>{"7", "9"}));
    // The count is the size of the whole list, so it reads 2 for both speakers.
    EXPECT_TRUE(log.ContainsAnyKind("ShowSpeakerUid  GameVoiceManager SpeakersList count 2"));

    // Listening has to be on before the panel is built, as this is what makes it ask for the
    // recording permission. No conference is needed for that.
    LocalStorage::SetInt(Keys::SpeakerState, 1);
    MakePanel();
    EXPECT_NE(std::find(bridge->calls.begin(), bridge->calls.end(),
                        "RequestPermission android.permission.RECORD_AUDIO"),
              bridge->calls.end());
}

TEST_F(VoiceTest, PictureOfThePanelWithItsChannelMenuOpen)
{
    Engine::Screen::SetResolution(640, 360);
    // The real table is loaded so that the label reads "Team" instead of its key.
    const auto table = FrameWork::ResourceLoader::Load<FrameWork::ResourceLoader::Bytes>("localize");
    ASSERT_NE(table, nullptr);
    FrameWork::Localization::LocalizeManager::SetLanguage(FrameWork::Localization::SystemLanguage::English);
    ASSERT_TRUE(FrameWork::Localization::LocalizeManager::Register(
        FrameWork::Localization::BytesLocalizeParser(*table, {"English", "Chinese"})));
    LocalStorage::SetInt(Keys::SpeakerState, 1);
    GamePlayVoice* panel = MakePanel();
    // Lobby team plus groups offers team, battle group and voices off, which decides the buttons
    // expected below.
    GameVoiceManager::SetConference(5, 0, 42, true);
    panel->_btnSound->Press();
    ASSERT_TRUE(panel->_soundMenuType);
    EXPECT_EQ(panel->_soundText->GetText(), "Team");
    EXPECT_TRUE(Shown(panel->_btnSound1.Get()));
    EXPECT_TRUE(Shown(panel->_btnSound4.Get()));
    EXPECT_TRUE(Shown(panel->_btnSound3.Get()));
    EXPECT_FALSE(Shown(panel->_btnSound2.Get())) << "everyone is not offered with groups";
    Step();
    Engine::PictureWriter writer;
    // Only the writing is checked; the image is not compared with a stored one.
    EXPECT_TRUE(writer.WritePng(Engine::PictureWriter::PicturesFolder() + "/voice_panel_channel_menu.png",
                                Engine::Color{0.2f, 0.3f, 0.25f, 1}));
    Engine::PictureWriter::ReleaseSharedCaches();
    // The language table is shared by the process; left in place, it would change the label that
    // another test expects as a bare key.
    FrameWork::Localization::LocalizeManager::Reset();
}

} // namespace
