#include "engine/animation/TimelinePlayer.h"

#include "engine/animation/SignalReceiver.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"
#include "engine/services/Application.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class Receiver final : public Component, public SignalReceiver
{
public:
    bool OnSignal(std::string_view name) override
    {
        signals.emplace_back(name);
        return true;
    }
    std::vector<std::string> signals;
};

using TimelinePlayerTest = EngineTest;

// A receiver that runs a reaction for one signal name (a loop back, a stop).
class Reacting final : public Component, public SignalReceiver
{
public:
    bool OnSignal(std::string_view name) override
    {
        signals.emplace_back(name);
        if (name == reactTo && reaction)
            reaction();
        return true;
    }
    std::vector<std::string> signals;
    std::string reactTo;
    std::function<void()> reaction;
};

// The shot mixer of the test track type: what it was handed, frame by frame.
struct MixerLog
{
    int starts = 0;
    int destroys = 0;
    std::vector<std::vector<TimelineShotInput>> frames;
};

class LoggingMixer final : public TimelineShotMixer
{
public:
    explicit LoggingMixer(MixerLog& log) : log_(log) {}
    void OnGraphStart() override { ++log_.starts; }
    void ProcessFrame(std::span<const TimelineShotInput> inputs, bool, float) override
    {
        log_.frames.emplace_back(inputs.begin(), inputs.end());
    }
    void OnPlayableDestroy() override { ++log_.destroys; }

private:
    MixerLog& log_;
};

// A player authored in a template: its timeline inline, its bindings by local id, a shot track of the
// test type whose clips name their shots by binding.
constexpr const char* kAuthoredPlayer = R"({ "root": {
  "id": 1, "name": "Intro",
  "components": [
    { "type": "TimelinePlayer", "id": 2, "fields": {
        "playOnAwake": true,
        "timeline": {
          "tracks": [ { "name": "Gate", "signals": [ { "time": 0.5, "name": "ShowGate" } ] },
                      { "name": "Self", "signals": [ { "time": 2.0, "name": "End" } ] } ],
          "shotTracks": [ { "name": "Shots", "type": "TestShots", "cullingMask": 4,
                            "clips": [ { "start": 0, "duration": 1.5, "easeOut": 0.5, "camera": "Wide" },
                                       { "start": 1.0, "duration": 1.0, "easeIn": 0.5, "camera": "Close" } ] } ] },
        "bindings": [ { "track": "Gate", "target": { "ref": 10 } }, { "track": "Wide", "target": { "ref": 11 } },
                      { "track": "Close", "target": { "ref": 12 } } ] } },
    { "type": "Receiver", "id": 3 }
  ],
  "children": [ { "id": 10, "name": "Gate", "components": [ { "type": "Receiver", "id": 13 } ] },
                { "id": 11, "name": "Wide" }, { "id": 12, "name": "Close" } ] } })";

class AuthoredTimelineTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ComponentRegistry::Register<Receiver>("Receiver");
        RegisterTimelineComponents();
        TimelinePlayer::RegisterShotTrackType(
            "TestShots",
            [this](const TimelineShotTrack& track, TimelinePlayer&, int inputs)
            {
                EXPECT_EQ(track.cullingMask, 4);
                EXPECT_EQ(inputs, 2);
                return std::make_unique<LoggingMixer>(log);
            });
    }
    void TearDown() override
    {
        TimelinePlayer::UnregisterShotTrackType("TestShots");
        EngineTest::TearDown();
    }
    SceneObject* Build(const std::string& text)
    {
        LoadErrors errors{"authored"};
        auto parsed = ObjectTemplate::Parse(nlohmann::json::parse(text), "authored", errors);
        EXPECT_TRUE(parsed && errors.Empty());
        return parsed ? parsed->Instantiate() : nullptr;
    }
    MixerLog log;
};

TEST_F(AuthoredTimelineTest, ATemplatePlaysItsInlineTimelineWithItsBindingsAndShots)
{
    SceneObject* intro = Build(kAuthoredPlayer);
    ASSERT_NE(intro, nullptr);
    auto* player = intro->GetComponent<TimelinePlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_DOUBLE_EQ(player->Duration(), 2.0) << "the last signal and the last clip's end";
    auto* own = intro->GetComponent<Receiver>();
    auto* gate = intro->GetTransform()->Find("Gate")->GetSceneObject()->GetComponent<Receiver>();
    SceneObject* wide = intro->GetTransform()->Find("Wide")->GetSceneObject();
    SceneObject* close = intro->GetTransform()->Find("Close")->GetSceneObject();

    Frames(1, 0.25f);
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Playing) << "played on awake";
    EXPECT_EQ(log.starts, 1);
    Frames(5, 0.25f); // 1.5 s in
    EXPECT_EQ(gate->signals, (std::vector<std::string>{"ShowGate"}));
    EXPECT_TRUE(own->signals.empty());
    ASSERT_FALSE(log.frames.empty());
    const std::vector<TimelineShotInput>& at = log.frames.back();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].shot, wide);
    EXPECT_EQ(at[1].shot, close);
    EXPECT_FLOAT_EQ(at[0].weight, 0.0f) << "the wide shot has run out";
    EXPECT_FLOAT_EQ(at[1].weight, 1.0f) << "the close shot has eased in";
    EXPECT_NEAR(at[1].localTime, 0.5, 1e-6);

    Frames(4, 0.25f);
    EXPECT_EQ(own->signals, (std::vector<std::string>{"End"})) << "an unbound track signals the own object";
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Paused);
    EXPECT_EQ(log.destroys, 1);
}

TEST_F(AuthoredTimelineTest, LeavingTheHierarchyEndsThePlayback)
{
    SceneObject* intro = Build(kAuthoredPlayer);
    ASSERT_NE(intro, nullptr);
    auto* player = intro->GetComponent<TimelinePlayer>();
    Frames(3, 0.25f);
    ASSERT_EQ(player->State(), TimelinePlayer::PlayState::Playing);
    intro->SetActive(false);
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Paused);
    EXPECT_EQ(log.destroys, 1) << "the mixers end with the playback";
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
}

TEST_F(AuthoredTimelineTest, AnAddressNamesTheTimelineAndAnUnknownWrapModeStopsAtTheEnd)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    const std::string before = Application::StreamingAssetsPath();
    Application::SetStreamingAssetsPath(std::string(root ? root : ".") + "/content");
    SceneObject* object =
        Build(R"({ "root": { "name": "ByAddress", "components": [ { "type": "TimelinePlayer",
        "fields": { "asset": "engine_anim_test/intro_timeline", "extrapolationMode": 7 } } ] } })");
    Application::SetStreamingAssetsPath(before);
    ASSERT_NE(object, nullptr);
    auto* player = object->GetComponent<TimelinePlayer>();
    EXPECT_DOUBLE_EQ(player->Duration(), 4.0);
    EXPECT_EQ(player->extrapolationMode, TimelinePlayer::WrapMode::None);
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Paused) << "not played on awake";
    player->Play();
    Frames(20, 0.25f);
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Paused);
    EXPECT_DOUBLE_EQ(player->Time(), 4.0);
}

// A receiver that moves the time keeps the player playing from there, also on the last frame, and the
// signals it jumped over in that advance are not sent.
struct JumpCase
{
    const char* name;
    double signalAt;
};

class TimelineJumpTest : public EngineTest, public ::testing::WithParamInterface<JumpCase>
{
};

TEST_P(TimelineJumpTest, ALoopBackFromASignalPlaysOnFromTheLoopFrame)
{
    SceneObject* object = SceneObject::Create("Loop");
    auto* player = object->AddComponent<TimelinePlayer>();
    auto* loop = object->AddComponent<Reacting>();
    auto asset = std::make_shared<TimelineAsset>();
    asset->duration = 3.0f;
    asset->tracks.push_back({"Self", {{static_cast<float>(GetParam().signalAt), "Loop"}, {3.0f, "After"}}});
    asset->Prepare();
    player->SetAsset(asset);
    loop->reactTo = "Loop";
    loop->reaction = [player] { player->SetTime(1.0); };
    player->Play();
    // One advance over both signals: the loop comes first and the later one is skipped.
    player->Advance(2.5f);
    player->Advance(0.6f);
    EXPECT_EQ(loop->signals, (std::vector<std::string>{"Loop"}));
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Playing);
    EXPECT_DOUBLE_EQ(player->Time(), 1.0);
    player->Advance(0.5f);
    EXPECT_NEAR(player->Time(), 1.5, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimelineJumpTest,
                         ::testing::Values(JumpCase{"BeforeTheEnd", 2.9}, JumpCase{"OnTheLastFrame", 3.0}),
                         [](const ::testing::TestParamInfo<JumpCase>& info)
                         { return std::string(info.param.name); });

TEST_F(TimelinePlayerTest, PlaysForItsDurationAndSendsSignalsToBoundObjects)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    AssetStore store(std::string(root ? root : ".") + "/content");
    auto asset = TimelineAsset::Load(store, "engine_anim_test/intro_timeline");
    ASSERT_TRUE(asset);

    SceneObject* director = SceneObject::Create("Intro");
    Receiver* own = director->AddComponent<Receiver>();
    SceneObject* gate = SceneObject::Create("Gate");
    Receiver* gateReceiver = gate->AddComponent<Receiver>();
    TimelinePlayer* player = director->AddComponent<TimelinePlayer>();
    player->SetAsset(asset);
    player->SetBinding("Gate", gate);
    EXPECT_DOUBLE_EQ(player->Duration(), 4.0);

    player->Play();
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Playing);
    Frames(45, 1.0f / 30.0f); // 1.5 s
    EXPECT_EQ(own->signals, (std::vector<std::string>{"Begin"}));
    EXPECT_EQ(gateReceiver->signals, (std::vector<std::string>{"ShowGate"}));
    EXPECT_NEAR(player->Time(), 1.5, 1e-3);
    Frames(90, 1.0f / 30.0f); // past the end
    EXPECT_EQ(gateReceiver->signals, (std::vector<std::string>{"ShowGate", "OpenGate"}));
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Paused);
    EXPECT_DOUBLE_EQ(player->Time(), 4.0);

    // Played again from the start; a destroyed binding target gets nothing.
    Object::DestroyImmediate(gate);
    player->Play();
    Frames(150, 1.0f / 30.0f);
    EXPECT_EQ(own->signals, (std::vector<std::string>{"Begin", "Begin"}));
}

} // namespace
