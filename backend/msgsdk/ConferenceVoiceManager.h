#pragma once
// Voice conferences over the outside voice engine: one conference is the voice channel
// _serverAppid + "_" + the conference id. Joins, leaves and the active speakers go to the listener;
// the playback and recording volumes are remembered, so values set before Init (or while voices are
// off) apply at the next StartAudio and OpenMic. Without an engine every operation that needs one does
// nothing. Main thread; the engine reports on its own threads, and the speaker list reaches
// GameVoiceAction on the main thread.
#include "backend/msgsdk/IVoiceEngine.h"
#include "backend/msgsdk/QuilloEngineCallback.h"
#include "backend/msgsdk/SingleInstance.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuilloMsgSDK
{

class ConferenceVoiceManager : public SingleInstance<ConferenceVoiceManager>
{
public:
    static constexpr uint32_t LogFilterInfo = 15;
    static constexpr int32_t ChannelProfileGame = 2;
    static constexpr int32_t AudioProfileMusicHighQuality = 4;
    static constexpr int32_t AudioScenarioChatRoomEntertainment = 1;

    ConferenceVoiceManager() = default;
    ~ConferenceVoiceManager();
    ConferenceVoiceManager(const ConferenceVoiceManager&) = delete;
    ConferenceVoiceManager& operator=(const ConferenceVoiceManager&) = delete;

    void Init(const std::string& uid, const std::string& serverAppid, const std::string& voiceAppid,
              QuilloEngineCallback* quilloEngineCallback);
    void Destroy();
    // Refused (false, logged, nothing changed) for a uid that is not an unsigned 32-bit number.
    bool JoinConference(uint64_t conferenceId, const std::string& uid);
    void LeaveConference();
    void StartAudio();
    void StopAudio();
    void OpenMic();
    void CloseMic();
    int32_t AdjustPlaybackSignalVolume(int32_t volume);
    int32_t AdjustRecordingSignalVolume(int32_t volume);

    // Main thread: set and run there.
    SpeakersAction GameVoiceAction;

    uint64_t CurrentConferenceId() const { return _currentConferenceId; }
    bool HasEngine() const { return _mRtcEngine != nullptr; }
    std::string ChannelName(uint64_t conferenceId) const;

private:
    void Subscribe();

    std::string _mUid;
    std::string _appId;
    std::string _serverAppid;
    std::shared_ptr<IRtcEngine> _mRtcEngine;
    int32_t _lastPlaybackSignalVolume = 0;
    int32_t _lastRecordingSignalVolume = 0;
    QuilloEngineCallback* _runtimeListener = nullptr;
    uint64_t _currentConferenceId = 0;
};

} // namespace QuilloMsgSDK
