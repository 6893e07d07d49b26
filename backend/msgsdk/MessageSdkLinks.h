#pragma once
// The phone's backend links with the message SDK behind them: the gateway client's links
// (PhoneBackendLinks: TLS, deploy environment, gate host, version check), with start-up and teardown
// through the facade (NetworkAdapter), the voice operations and the two volumes through the voice
// manager, the speaker list on to the framework's callback, and the main-thread queue and the account
// bridge's receiver on the shell's object. Main thread only.
#include "backend/gateway/PhoneBackendLinks.h"

namespace QuilloMsgSDK
{

class MessageSdkLinks final : public HalberdTransport::PhoneBackendLinks
{
public:
    // The message SDK's components by name and its analytics agent by class name; also the gateway
    // links' components.
    static void RegisterComponents();

    void VoiceJoinConference(uint64_t conferenceId, std::string_view userId) override;
    void VoiceLeaveConference() override;
    void VoiceStartAudio() override;
    void VoiceStopAudio() override;
    void VoiceOpenMic() override;
    void VoiceCloseMic() override;
    void VoiceSetGameVoiceAction(SpeakersCallback callback) override;

    void StartUp() override;
    void Destroy() override;
    void AddMainThreadQueue(Engine::SceneObject& shell) override;
    void SetReceiverObjectMethod(std::string_view objectName) override;

protected:
    void ApplyPlaybackSignalVolume(int volume) override;
    void ApplyRecordingSignalVolume(int volume) override;
};

} // namespace QuilloMsgSDK
