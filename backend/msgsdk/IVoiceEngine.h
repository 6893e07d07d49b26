#pragma once
// The outside voice engine as its SDK offers it. Its reports come on the engine's own threads through
// the handler set given to it. The engine cannot be reached from this build: the service in use is
// "unavailable" (logs once, gives no engine) until a platform binding or a test sets another.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

struct AudioVolumeInfo
{
    uint32_t uid = 0;
    uint32_t volume = 0;
};

// The reports the voice manager acts on; the engine's other reports (remote mute, warnings, errors,
// statistics, route changes, token requests, interruptions, losses) have no handler here.
struct RtcEngineEventHandler
{
    std::function<void(const std::string& channel, uint32_t uid, int32_t elapsed)> OnJoinChannelSuccess;
    std::function<void()> OnLeaveChannel;
    std::function<void(uint32_t uid, int32_t elapsed)> OnUserJoined;
    std::function<void(uint32_t uid, int32_t reason)> OnUserOffline;
    std::function<void(const std::vector<AudioVolumeInfo>& speakers, int32_t speakerNumber,
                       int32_t totalVolume)>
        OnVolumeIndication;
};

class IRtcEngine
{
public:
    virtual ~IRtcEngine() = default;
    // Replaces the handler set.
    virtual void SetEventHandler(std::shared_ptr<RtcEngineEventHandler> handler) = 0;
    virtual void SetLogFilter(uint32_t filter) = 0;
    virtual void SetChannelProfile(int32_t profile) = 0;
    virtual void SetAudioProfile(int32_t profile, int32_t scenario) = 0;
    virtual void SetDefaultAudioRouteToSpeakerphone(bool speakerphone) = 0;
    virtual void SetEnableSpeakerphone(bool speakerphone) = 0;
    virtual bool IsSpeakerphoneEnabled() = 0;
    virtual int32_t JoinChannel(const std::string& channelName, const std::string& info, uint32_t uid) = 0;
    virtual void LeaveChannel() = 0;
    virtual void MuteAllRemoteAudioStreams(bool mute) = 0;
    virtual void MuteLocalAudioStream(bool mute) = 0;
    virtual int32_t AdjustPlaybackSignalVolume(int32_t volume) = 0;
    virtual int32_t AdjustRecordingSignalVolume(int32_t volume) = 0;
    // No reports are raised after it returns.
    virtual void Destroy() = 0;
};

class IVoiceService
{
public:
    virtual ~IVoiceService() = default;
    // Null when no engine can be had.
    virtual std::shared_ptr<IRtcEngine> GetEngine(const std::string& appId) = 0;

    // The service in use (the unavailable one unless set); null goes back to the unavailable one.
    static IVoiceService& Get();
    static void Set(IVoiceService* service);
};

} // namespace QuilloMsgSDK
