/*
 * Drives ConferenceVoiceManager against a fake voice engine and compares the logged engine calls
 * with exact lists. Requests go from the manager to the fake. Reports raised on the fake come back
 * through the manager to the RecordingVoiceListener, and speaker lists travel on to
 * GameVoiceAction when frames run on the main thread. A test therefore flushes the fake before it
 * reads the listener, and runs frames before it reads what the action heard.
 */
#include "backend/msgsdk/AsyncSystem.h"
#include "backend/msgsdk/ConferenceVoiceManager.h"
#include "backend/msgsdk/MsgListenerEntity.h"
#include "backend/msgsdk/MsgSdkTestSupport.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <thread>

namespace QuilloMsgSDK
{
namespace
{
using FrameWork::AsyncSystem;

class RecordingVoiceListener final : public QuilloEngineCallback
{
public:
    std::vector<std::string> calls;
    std::mutex lock;

    void onJoinRes(const Message& message) override { Add("onJoinRes " + message.getObj()); }
    void onWriteLog(const Message&) override {}
    void onUserJoin(const std::string& gUid) override { Add("onUserJoin " + gUid); }
    void onUserLeave(const std::string& gUid) override { Add("onUserLeave '" + gUid + "'"); }
    // Records the list, then hands it to the action that came with it, the step that passes the
    // speakers on toward GameVoiceAction.
    void onSpeakers(const SpeakerList& speakers, const SpeakersAction& call) override
    {
        std::string text = "onSpeakers";
        for (const Speaker& s : speakers)
            text += " " + s.getSpeakerUid() + "/" + std::to_string(s.getVolume());
        Add(text);
        call(speakers);
    }
    void onUserMute(const std::string&, bool) override {}
    void onJoinConferenceFailed(const RetValue&) override {}

private:
    void Add(std::string call)
    {
        std::lock_guard guard(lock);
        calls.push_back(std::move(call));
    }
};

class VoiceTest : public Engine::EngineTest
{
protected:
    // AsyncSystem is a component on a scene object, so it is added after the base class has set up
    // the engine and after its own state is reset.
    void SetUp() override
    {
        EngineTest::SetUp();
        AsyncSystem::ResetForTests();
        ConferenceVoiceManager::Recycle();
        Engine::SceneObject::Create("GameStart")->AddComponent<AsyncSystem>();
    }
    // The manager is ended and the fake flushed before AsyncSystem and the engine are reset, so
    // that a late report does not meet a state already torn down.
    void TearDown() override
    {
        ConferenceVoiceManager::GetInstance().Destroy();
        voice.Flush();
        ConferenceVoiceManager::Recycle();
        AsyncSystem::ResetForTests();
        EngineTest::TearDown();
    }
    ConferenceVoiceManager& Voice() { return ConferenceVoiceManager::GetInstance(); }
    // Clears the log so that the calls Init makes to configure the engine stay out of the lists
    // the tests compare.
    void Start()
    {
        Voice().Init("77", "A", "voiceApp", &listener);
        voice.log.Clear();
    }

    Testing::FakeVoice voice;
    RecordingVoiceListener listener;
};

TEST_F(VoiceTest, InitConfiguresTheEngineAndAJoinUsesThePrefixedChannelAndTheNumericUid)
{
    Voice().Init("77", "A", "voiceApp", &listener);
    EXPECT_EQ(voice.Calls(), (std::vector<std::string>{
                                 "GetEngine voiceApp", "SetEventHandler", "SetLogFilter 15",
                                 "SetChannelProfile 2", "SetAudioProfile 4 1",
                                 "SetDefaultAudioRouteToSpeakerphone on", "SetEnableSpeakerphone on"}));
    voice.log.Clear();
    // With the speakerphone reported off, the join turns it on again. Tests that set this to true
    // expect no such call in their lists.
    voice.speakerphone = false;
    ASSERT_TRUE(Voice().JoinConference(12345, "77"));
    EXPECT_EQ(voice.Calls(),
              (std::vector<std::string>{"JoinChannel A_12345 '' 77", "SetEnableSpeakerphone on"}));
    EXPECT_EQ(Voice().CurrentConferenceId(), 12345u);
}

TEST_F(VoiceTest, AnotherConferenceIsLeftFirstTheSameOneIsJoinedAgain)
{
    Start();
    voice.speakerphone = true;
    struct Case
    {
        uint64_t conference;
        std::vector<std::string> calls;
    };
    // The order matters, as each case starts from the conference the one before it joined: going
    // from 1 to 2 leaves first, going from 2 to 2 does not.
    const Case cases[] = {{1, {"JoinChannel A_1 '' 77"}},
                          {2, {"LeaveChannel", "JoinChannel A_2 '' 77"}},
                          {2, {"JoinChannel A_2 '' 77"}}};
    for (const Case& c : cases)
    {
        voice.log.Clear();
        Voice().JoinConference(c.conference, "77");
        EXPECT_EQ(voice.Calls(), c.calls) << c.conference;
    }
    voice.log.Clear();
    // The first call puts the id back to 0, which stands for no conference, so the second has
    // nothing to leave.
    Voice().LeaveConference();
    Voice().LeaveConference();
    EXPECT_EQ(voice.Calls(), std::vector<std::string>{"LeaveChannel"});
    EXPECT_EQ(Voice().CurrentConferenceId(), 0u);
}

TEST_F(VoiceTest, AUidThatIsNotAnUnsigned32BitNumberRefusesTheJoinBeforeAnythingChanges)
{
    Start();
    Voice().JoinConference(1, "77");
    voice.log.Clear();
    // 4294967296 is one above the largest accepted value. "-1" and " 7" are forms that strtoul
    // would take, so the check has to be stricter than that. Conference 1 must stay joined through
    // all of them.
    for (const char* uid : {"4294967296", "-1", "7a", "", " 7"})
    {
        // A new capture for each uid, so that a message logged for the previous one cannot satisfy
        // the check.
        Engine::LogCapture capture;
        EXPECT_FALSE(Voice().JoinConference(2, uid)) << uid;
        EXPECT_TRUE(capture.Contains("is not an unsigned 32-bit number")) << uid;
    }
    EXPECT_TRUE(voice.Calls().empty());
    EXPECT_EQ(Voice().CurrentConferenceId(), 1u);
    EXPECT_TRUE(Voice().JoinConference(2, "4294967295"));
}

TEST_F(VoiceTest, VolumesAreRememberedAndRestoredByStartAudioAndOpenMic)
{
    EXPECT_EQ(Voice().AdjustPlaybackSignalVolume(80), 0) << "no engine before Init";
    EXPECT_EQ(Voice().AdjustRecordingSignalVolume(60), 0);
    Voice().StartAudio();
    Voice().OpenMic();
    Start();
    voice.speakerphone = true;
    // The volumes 80 and 60 were set before there was an engine and are applied here. StopAudio
    // sends 0 without forgetting the 80, so the next StartAudio restores it. CloseMic mutes and
    // leaves the recording volume as it is.
    Voice().StartAudio();
    Voice().StopAudio();
    Voice().StartAudio();
    Voice().OpenMic();
    Voice().CloseMic();
    EXPECT_EQ(voice.Calls(),
              (std::vector<std::string>{"MuteAllRemoteAudioStreams unmute", "AdjustPlaybackSignalVolume 80",
                                        "MuteAllRemoteAudioStreams mute", "AdjustPlaybackSignalVolume 0",
                                        "MuteAllRemoteAudioStreams unmute", "AdjustPlaybackSignalVolume 80",
                                        "AdjustRecordingSignalVolume 60", "MuteLocalAudioStream unmute",
                                        "MuteLocalAudioStream mute"}));
    // After Destroy the setters remember and answer 0 again.
    Voice().Destroy();
    voice.log.Clear();
    EXPECT_EQ(Voice().AdjustPlaybackSignalVolume(30), 0);
    Voice().StartAudio();
    Voice().JoinConference(5, "77");
    EXPECT_TRUE(voice.Calls().empty());
}

TEST_F(VoiceTest, EngineReportsReachTheListenerAndTheSpeakerListReachesTheActionOnTheMainThread)
{
    Start();
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    Voice().GameVoiceAction = [&](const SpeakerList& speakers)
    {
        threads.push_back(std::this_thread::get_id());
        for (const Speaker& s : speakers)
            heard.push_back(s.getSpeakerUid());
    };
    voice.RaiseJoined("A_1", 77);
    voice.RaiseUserJoined(5);
    voice.RaiseUserOffline(5);
    voice.RaiseLeft();
    // The second argument limits how many speakers are reported: 3 of these 4 get through, so 14
    // is missing below.
    voice.RaiseVolumes({{11, 10}, {12, 20}, {13, 30}, {14, 40}}, 3);
    voice.RaiseVolumes({{15, 10}}, 4); // never more than it holds
    voice.Flush();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"onJoinRes join success", "onUserJoin 5",
                                                        "onUserLeave '5'", "onUserLeave ''",
                                                        "onSpeakers 11/10 12/20 13/30", "onSpeakers 15/10"}));
    // After the flush the listener has its calls, but the action still waits for a frame.
    EXPECT_TRUE(heard.empty()) << "the action runs on the main thread";
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"11", "12", "13", "15"}));
    for (const std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

} // namespace
} // namespace QuilloMsgSDK
