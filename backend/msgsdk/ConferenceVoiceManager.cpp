/*
 * Turns conference calls into calls on a voice engine and turns the engine's events into calls on
 * a listener. Init asks the current voice service for an engine and hooks up the handlers; joining
 * and the audio and microphone calls then act on that engine. When there is none, they still
 * record the conference and the volumes. Volume reports arrive from the engine, pass through the
 * listener and are queued so that GameVoiceAction runs on the main thread.
 */
#include "backend/msgsdk/ConferenceVoiceManager.h"

#include "backend/msgsdk/AsyncSystem.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>

namespace QuilloMsgSDK
{
namespace
{
// The service used when none has been set. It hands out no engine, which callers must accept as
// voice being off. The lock keeps the message to a single line even if several threads ask at
// once.
class UnavailableVoice final : public IVoiceService
{
public:
    std::shared_ptr<IRtcEngine> GetEngine(const std::string&) override
    {
        std::lock_guard guard(_lock);
        if (!_logged)
        {
            _logged = true;
            Engine::Log::Info("ConferenceVoiceManager: no voice engine in this build; voice stays off");
        }
        return nullptr;
    }

private:
    std::mutex _lock;
    bool _logged = false;
};

// Returns a reference so that Set can replace the pointer. The service is not owned: whoever sets
// it keeps it alive until another one, or null, takes its place.
IVoiceService*& Current()
{
    static IVoiceService* service = nullptr;
    return service;
}

// Accepts only a plain decimal number that fills the whole text and fits 32 bits. "77" gives 77,
// while "", "-1", "+5", "12a" and "4294967296" give nothing. The end check is what rejects "12a",
// where parsing alone would succeed with 12.
std::optional<uint32_t> ParseUid(const std::string& text)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end)
        return std::nullopt;
    return value;
}
} // namespace

IVoiceService& IVoiceService::Get()
{
    static UnavailableVoice unavailable;
    // Setting null brings back the silent fallback, so callers always get a usable reference.
    return Current() ? *Current() : unavailable;
}

void IVoiceService::Set(IVoiceService* service)
{
    Current() = service;
}

ConferenceVoiceManager::~ConferenceVoiceManager()
{
    if (_mRtcEngine)
        _mRtcEngine->Destroy();
}

// The listener is not owned and has to outlive the engine's events. The fields are stored before
// the engine is requested, because Subscribe reads the listener and ChannelName needs the server
// id even without an engine.
void ConferenceVoiceManager::Init(const std::string& uid, const std::string& serverAppid,
                                  const std::string& voiceAppid, QuilloEngineCallback* quilloEngineCallback)
{
    _mUid = uid;
    _appId = voiceAppid;
    _serverAppid = serverAppid;
    _runtimeListener = quilloEngineCallback;
    if (_mRtcEngine)
        _mRtcEngine->Destroy(); // a second Init without Destroy: one engine, one handler set
    _mRtcEngine = IVoiceService::Get().GetEngine(_appId);
    if (!_mRtcEngine)
        return;
    Subscribe();
    _mRtcEngine->SetLogFilter(LogFilterInfo);
    _mRtcEngine->SetChannelProfile(ChannelProfileGame);
    _mRtcEngine->SetAudioProfile(AudioProfileMusicHighQuality, AudioScenarioChatRoomEntertainment);
    _mRtcEngine->SetDefaultAudioRouteToSpeakerphone(true);
    _mRtcEngine->SetEnableSpeakerphone(true);
}

// Needs an engine, which Init has checked. The handlers copy the listener pointer, so they keep
// reporting to the listener given at this Init. With a null listener an empty handler set is still
// installed.
void ConferenceVoiceManager::Subscribe()
{
    auto handler = std::make_shared<RtcEngineEventHandler>();
    QuilloEngineCallback* listener = _runtimeListener;
    if (listener != nullptr)
    {
        handler->OnJoinChannelSuccess = [listener](const std::string&, uint32_t, int32_t)
        {
            Message message;
            message.setObj("join success");
            listener->onJoinRes(message);
        };
        // The user's own departure is reported with an empty id; other users leaving are reported
        // with their number.
        handler->OnLeaveChannel = [listener] { listener->onUserLeave(""); };
        handler->OnUserJoined = [listener](uint32_t uid, int32_t)
        { listener->onUserJoin(std::to_string(uid)); };
        handler->OnUserOffline = [listener](uint32_t uid, int32_t)
        { listener->onUserLeave(std::to_string(uid)); };
        handler->OnVolumeIndication =
            [this, listener](const std::vector<AudioVolumeInfo>& speakers, int32_t speakerNumber, int32_t)
        {
            SpeakerList list;
            // Takes the smaller of the stated number and the real list size. The sign is tested
            // first, since a negative number cast to size_t would become huge. Zero speakers still
            // produce a report with an empty list.
            const size_t count =
                speakerNumber > 0 ? std::min(speakers.size(), static_cast<size_t>(speakerNumber)) : 0;
            list.reserve(count);
            for (size_t i = 0; i < count; ++i)
            {
                Speaker speaker;
                speaker.setSpeakerUid(std::to_string(speakers[i].uid));
                speaker.setVolume(speakers[i].volume);
                list.push_back(std::move(speaker));
            }
            // The action is read and run on the main thread, where it is set.
            listener->onSpeakers(list,
                                 [this](const SpeakerList& reported)
                                 {
                                     // The list is copied, because the reference ends with this
                                     // call. The manager is captured by pointer and must still
                                     // exist when the queued call runs.
                                     FrameWork::AsyncSystem::AddCall(
                                         [this, reported]
                                         {
                                             // Works on a copy, so the action may replace or clear
                                             // GameVoiceAction while it runs. One that was cleared
                                             // in the meantime is simply skipped.
                                             if (const SpeakersAction action = GameVoiceAction)
                                                 action(reported);
                                         });
                                 });
        };
    }
    _mRtcEngine->SetEventHandler(std::move(handler));
}

// Leaves the remembered volumes alone, so a later Init followed by StartAudio uses them again. A
// second call does nothing.
void ConferenceVoiceManager::Destroy()
{
    if (!_mRtcEngine)
        return;
    _mRtcEngine->Destroy();
    _mRtcEngine.reset();
}

std::string ConferenceVoiceManager::ChannelName(uint64_t conferenceId) const
{
    return _serverAppid + "_" + std::to_string(conferenceId);
}

// The uid is checked before anything changes, so a refused join leaves the present conference
// running. True means the request was accepted, also without an engine; the actual connection is
// reported later through onJoinRes.
bool ConferenceVoiceManager::JoinConference(uint64_t conferenceId, const std::string& uid)
{
    const std::optional<uint32_t> numericUid = ParseUid(uid);
    if (!numericUid)
    {
        Engine::Log::Error("ConferenceVoiceManager: the voice uid \"" + uid +
                           "\" is not an unsigned 32-bit number; the join is refused");
        return false;
    }
    // Zero stands for no conference. Going from 5 to 7 leaves 5 first, while joining 5 again sends
    // another join without leaving.
    if (_currentConferenceId != 0 && _currentConferenceId != conferenceId)
    {
        if (_mRtcEngine)
            _mRtcEngine->LeaveChannel();
        _currentConferenceId = 0;
    }
    _currentConferenceId = conferenceId;
    if (!_mRtcEngine)
        return true;
    _mRtcEngine->JoinChannel(ChannelName(conferenceId), "", *numericUid);
    if (!_mRtcEngine->IsSpeakerphoneEnabled())
        _mRtcEngine->SetEnableSpeakerphone(true);
    return true;
}

void ConferenceVoiceManager::LeaveConference()
{
    if (_currentConferenceId == 0)
        return;
    if (_mRtcEngine)
        _mRtcEngine->LeaveChannel();
    _currentConferenceId = 0;
}

void ConferenceVoiceManager::StartAudio()
{
    if (!_mRtcEngine)
        return;
    if (!_mRtcEngine->IsSpeakerphoneEnabled())
        _mRtcEngine->SetEnableSpeakerphone(true);
    _mRtcEngine->MuteAllRemoteAudioStreams(false);
    // The remembered volume starts at 0, so audio started before any AdjustPlaybackSignalVolume is
    // unmuted at volume 0.
    _mRtcEngine->AdjustPlaybackSignalVolume(_lastPlaybackSignalVolume);
}

void ConferenceVoiceManager::StopAudio()
{
    if (!_mRtcEngine)
        return;
    _mRtcEngine->MuteAllRemoteAudioStreams(true);
    // Sent straight to the engine and not through this class's own method, which would overwrite
    // the remembered value. After 80, stop and start, the volume is 80 again.
    _mRtcEngine->AdjustPlaybackSignalVolume(0);
}

void ConferenceVoiceManager::OpenMic()
{
    if (!_mRtcEngine)
        return;
    // The level is set before unmuting, so nothing is sent at an old volume.
    _mRtcEngine->AdjustRecordingSignalVolume(_lastRecordingSignalVolume);
    _mRtcEngine->MuteLocalAudioStream(false);
}

void ConferenceVoiceManager::CloseMic()
{
    if (_mRtcEngine)
        _mRtcEngine->MuteLocalAudioStream(true);
}

// Remembers the value as given, without a range check, and applies it at once if there is an
// engine. The result is the engine's own, or 0 without one.
int32_t ConferenceVoiceManager::AdjustPlaybackSignalVolume(int32_t volume)
{
    _lastPlaybackSignalVolume = volume;
    return _mRtcEngine ? _mRtcEngine->AdjustPlaybackSignalVolume(volume) : 0;
}

int32_t ConferenceVoiceManager::AdjustRecordingSignalVolume(int32_t volume)
{
    _lastRecordingSignalVolume = volume;
    return _mRtcEngine ? _mRtcEngine->AdjustRecordingSignalVolume(volume) : 0;
}

} // namespace QuilloMsgSDK
