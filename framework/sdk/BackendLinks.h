#pragma once
// The framework's view of the backend links that live above it (the message SDK's voice engine):
// voice conferences, speaker and microphone, the active-speaker callback and the two signal volumes,
// which are remembered here and restored by the start-audio and open-microphone calls of the real
// links. Without links (a battle server, a test) the absent links log once and do nothing.
// Main thread only.
#include "framework/config/AppConfig.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace FrameWork
{

class BackendLinks
{
public:
    // The voice engine's active speakers, each a user id text.
    using SpeakersCallback = std::function<void(const std::vector<std::string>& speakers)>;

    virtual ~BackendLinks() = default;

    virtual void VoiceJoinConference(uint64_t conferenceId, std::string_view userId) = 0;
    virtual void VoiceLeaveConference() = 0;
    // Voices on: speakerphone on, remote voices unmuted, the playback volume restored.
    virtual void VoiceStartAudio() = 0;
    // Voices off: remote voices muted, playback volume 0.
    virtual void VoiceStopAudio() = 0;
    virtual void VoiceOpenMic() = 0;
    virtual void VoiceCloseMic() = 0;
    virtual void VoiceSetGameVoiceAction(SpeakersCallback callback) = 0;

    // --- the client start-up's operations; the base answers as absent links do ---
    // The version-check reply body; null after the last failed try.
    using VersionCheckResult = std::function<void(const std::string* body)>;

    // TLS support of the HTTP client: certificate checks always stay on.
    virtual void SetUpTls();
    // The deploy environment and the gateway host of the gateway settings.
    virtual void SetDeployEnv(Framework::EDeployEnv env) { _deployEnv = env; }
    Framework::EDeployEnv DeployEnv() const { return _deployEnv; }
    virtual void SetGateHost(std::string host) { _gateHost = std::move(host); }
    const std::string& GateHost() const { return _gateHost; }
    // Replaces the receiver of the version check's result.
    virtual void SetVersionCheckResult(VersionCheckResult result) { _versionResult = std::move(result); }
    // Posts the version check; without links it fails at once (the result gets null), never passes.
    virtual void CheckForUpdate(std::string_view versionCode, std::string_view versionName);
    // The gateway client on the gate host; and its teardown with chat and voice.
    virtual void StartUp();
    virtual void Destroy();
    // The main-thread callback queue, a component on the shell's object.
    virtual void AddMainThreadQueue(Engine::SceneObject& shell);
    // The scene object that receives the platform account bridge's results.
    virtual void SetReceiverObjectMethod(std::string_view objectName);

    // 0 to 100; remembered, then handed to the voice engine when one exists.
    void AdjustPlaybackSignalVolume(int volume);
    void AdjustRecordingSignalVolume(int volume);
    int PlaybackSignalVolume() const { return _playbackVolume; }
    int RecordingSignalVolume() const { return _recordingVolume; }

    // The links in use (the absent ones unless set); null goes back to the absent ones.
    static BackendLinks& Get();
    static void Set(BackendLinks* links);

protected:
    virtual void ApplyPlaybackSignalVolume(int volume) { (void)volume; }
    virtual void ApplyRecordingSignalVolume(int volume) { (void)volume; }

    void ReportVersionCheck(const std::string* body)
    {
        if (_versionResult)
        {
            VersionCheckResult result = _versionResult; // the receiver may replace itself
            result(body);
        }
    }
    // Logs once that the start-up operations have no links behind them.
    void NoteNoStartUpLinks();

private:
    Framework::EDeployEnv _deployEnv = Framework::EDeployEnv::staging;
    std::string _gateHost;
    VersionCheckResult _versionResult;
    bool _startUpNoted = false;
    int _playbackVolume = 100;
    int _recordingVolume = 100;
};

class AbsentBackendLinks final : public BackendLinks
{
public:
    void VoiceJoinConference(uint64_t conferenceId, std::string_view userId) override;
    void VoiceLeaveConference() override;
    void VoiceStartAudio() override;
    void VoiceStopAudio() override;
    void VoiceOpenMic() override;
    void VoiceCloseMic() override;
    void VoiceSetGameVoiceAction(SpeakersCallback callback) override;

private:
    void Note();
    bool _logged = false;
};

} // namespace FrameWork
