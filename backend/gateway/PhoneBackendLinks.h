#pragma once
// The phone's backend links behind the start-up shell: TLS set-up, deploy environment and gate host go
// to the gateway configuration (SDKConfig); the version check goes through the boot scene's
// UpdateChecker; start-up and destroy open and close the transport manager on the gate host. The
// transport manager's reachability is the engine's. The voice engine, the main-thread queue and the
// account bridge belong to the message SDK (backend/msgsdk MessageSdkLinks, which derives from these
// and takes over start-up and teardown); here those operations log once.
//
// Deployment values are the process's settings, never built in: the gateway's XOR key
// (CORVID_GATEWAY_KEY), the backend hosts (CORVID_BACKEND_HOST_STAGING, _PREVIEW, _PRODUCTION) and the
// CA file of the certificate checks (CORVID_BACKEND_CA_FILE). Main thread only.
#include "backend/gateway/NetworkReachability.h"
#include "engine/services/Internet.h"
#include "framework/sdk/BackendLinks.h"

namespace HalberdTransport
{

class PhoneBackendLinks : public FrameWork::BackendLinks
{
public:
    PhoneBackendLinks() = default;
    ~PhoneBackendLinks() override;
    PhoneBackendLinks(const PhoneBackendLinks&) = delete;
    PhoneBackendLinks& operator=(const PhoneBackendLinks&) = delete;

    // Makes these the links in use and the engine's reachability the transport manager's; undone when
    // they are destroyed.
    void Install();

    // The boot scene's components of these links ("UpdateChecker").
    static void RegisterComponents();
    static NetworkReachability ReachabilityOf(Engine::NetworkReachability reachability);

    void VoiceJoinConference(uint64_t conferenceId, std::string_view userId) override;
    void VoiceLeaveConference() override;
    void VoiceStartAudio() override;
    void VoiceStopAudio() override;
    void VoiceOpenMic() override;
    void VoiceCloseMic() override;
    void VoiceSetGameVoiceAction(SpeakersCallback callback) override;

    void SetUpTls() override;
    void SetDeployEnv(Framework::EDeployEnv env) override;
    void SetGateHost(std::string host) override;
    // Fails at once (null) without an UpdateChecker in the scene or when the version-check address
    // names a host that never resolves (a deployment without backend hosts).
    void CheckForUpdate(std::string_view versionCode, std::string_view versionName) override;
    void StartUp() override;
    void Destroy() override;
    void AddMainThreadQueue(Engine::SceneObject& shell) override;
    void SetReceiverObjectMethod(std::string_view objectName) override;

private:
    void NoteNoMessageSdk();
    bool _installed = false;
    bool _messageSdkNoted = false;
    bool _gatewayStarted = false;
};

} // namespace HalberdTransport
