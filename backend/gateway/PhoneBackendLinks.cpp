/*
 * Connects the start-up shell to the gateway configuration, the update checker and the transport
 * manager. Settings go to SDKConfig first, and StartUp later reads the gate host from there, so
 * SetGateHost has to succeed before it. A version check ends in ReportVersionCheck, with null for
 * failure, either at once or from the checker's callback. That callback holds a pointer to these
 * links, which is why both Destroy and the destructor take it away.
 */
#include "backend/gateway/PhoneBackendLinks.h"

#include "backend/gateway/SDKConfig.h"
#include "backend/gateway/TransportManager.h"
#include "backend/gateway/WebSocketClient.h"
#include "backend/http/HttpTransport.h"
#include "backend/http/UpdateChecker.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/services/Log.h"

#include <optional>
#include <string>

namespace HalberdTransport
{
namespace
{
// The host name of "https://host[:port]/path", lower case.
std::string HostOf(const std::string& url)
{
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of(":/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (char& c : host)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return host;
}

bool NeverResolves(const std::string& host)
{
    // The reserved top-level name of the defaults: no deployment set its hosts.
    return host == "invalid" || host.ends_with(".invalid");
}
} // namespace

PhoneBackendLinks::~PhoneBackendLinks()
{
    // A reply still on its way must not reach links that are gone.
    if (FrameworkHotfix::UpdateChecker* checker = FrameworkHotfix::UpdateChecker::Instance())
        checker->VersioncheckResult = nullptr;
    // Links that were not installed must leave the process-wide query and links alone.
    if (!_installed)
        return;
    TransportManager::SetReachabilityQuery(nullptr);
    // Other links may have been set since, and those stay in use.
    if (&FrameWork::BackendLinks::Get() == this)
        FrameWork::BackendLinks::Set(nullptr);
}

void PhoneBackendLinks::Install()
{
    _installed = true;
    FrameWork::BackendLinks::Set(this);
    // Captures nothing, so the query itself does not depend on the lifetime of these links.
    TransportManager::SetReachabilityQuery([] { return ReachabilityOf(Engine::Internet::Reachability()); });
}

void PhoneBackendLinks::RegisterComponents()
{
    Engine::ComponentRegistry::Register<FrameworkHotfix::UpdateChecker>("UpdateChecker");
}

NetworkReachability PhoneBackendLinks::ReachabilityOf(Engine::NetworkReachability reachability)
{
    switch (reachability)
    {
    case Engine::NetworkReachability::NotReachable:
        return NetworkReachability::NotReachable;
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        return NetworkReachability::ReachableViaCarrierDataNetwork;
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    // Reached just by a value outside the enumeration, which counts as no network.
    return NetworkReachability::NotReachable;
}

void PhoneBackendLinks::NoteNoMessageSdk()
{
    // One flag serves the voice, queue and bridge operations together, so the first call to any of
    // them logs and the rest stay silent.
    if (_messageSdkNoted)
        return;
    _messageSdkNoted = true;
    Engine::Log::Info("PhoneBackendLinks: no message SDK in this build (voice, main-thread queue, account bridge)");
}

void PhoneBackendLinks::VoiceJoinConference(uint64_t, std::string_view)
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::VoiceLeaveConference()
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::VoiceStartAudio()
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::VoiceStopAudio()
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::VoiceOpenMic()
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::VoiceCloseMic()
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::VoiceSetGameVoiceAction(SpeakersCallback)
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::SetUpTls()
{
    // Both clients check certificates always; they trust the same authorities.
    const std::string& caFile = FrameworkHotfix::HttpTransport::Instance().CaFile();
    // Fills a gap and does not overwrite: a CA file already given to the WebSocket client is kept.
    if (!caFile.empty() && WebSocketClient::CaFile().empty())
        WebSocketClient::SetCaFile(caFile);
    Engine::Log::Info("PhoneBackendLinks: TLS with certificate checks" +
                      (caFile.empty() ? std::string(" against the system's authorities") : " against " + caFile));
}

void PhoneBackendLinks::SetDeployEnv(Framework::EDeployEnv env)
{
    // Both copies are written: the base class answers DeployEnv() from its own, and the gateway
    // reads the one in SDKConfig.
    BackendLinks::SetDeployEnv(env);
    SDKConfig::Instance().SetDeployEnv(env);
}

void PhoneBackendLinks::SetGateHost(std::string host)
{
    // SDKConfig decides whether the host is acceptable. A refused host leaves the base class's
    // value as it was, so the two do not drift apart. The string is moved just after that check
    // has used it.
    if (SDKConfig::Instance().SetHostInfo(host))
        BackendLinks::SetGateHost(std::move(host));
}

void PhoneBackendLinks::CheckForUpdate(std::string_view versionCode, std::string_view versionName)
{
    FrameworkHotfix::UpdateChecker* checker = FrameworkHotfix::UpdateChecker::Instance();
    if (checker == nullptr)
    {
        Engine::Log::Error("PhoneBackendLinks: version check failed: no UpdateChecker in the scene");
        // Reports before this call returns, so the shell's result handler must be ready by then.
        ReportVersionCheck(nullptr);
        return;
    }
    const std::string address = SDKConfig::Instance().GetAccessUrl();
    if (NeverResolves(HostOf(address)))
    {
        Engine::Log::Error("PhoneBackendLinks: version check failed: no backend host is set for " + address);
        ReportVersionCheck(nullptr);
        return;
    }
    // Set before the check starts, so that an early result finds its receiver. An absent text is
    // passed on as null, and the pointer refers to the checker's string, so the receiver has to
    // copy what it wants to keep.
    checker->VersioncheckResult = [this](const std::optional<std::string>& text)
    { ReportVersionCheck(text ? &*text : nullptr); };
    checker->CheckForUpdate(std::string(versionCode), std::string(versionName));
}

void PhoneBackendLinks::StartUp()
{
    const std::optional<std::string>& host = SDKConfig::Instance().Host();
    if (!host)
    {
        Engine::Log::Error("PhoneBackendLinks: no gate host; the gateway is not started");
        return;
    }
    // Without a manager the started flag stays false, and Destroy then has nothing to dispose of.
    if (TransportManager* manager = TransportManager::Instance())
    {
        _gatewayStarted = true;
        manager->StartUp(*host, WebSocketClient::LogLevel::Warn);
    }
}

void PhoneBackendLinks::Destroy()
{
    // Done even when the gateway was not started, because a version check can be under way without
    // it.
    if (FrameworkHotfix::UpdateChecker* checker = FrameworkHotfix::UpdateChecker::Instance())
        checker->VersioncheckResult = nullptr;
    if (!_gatewayStarted)
        return;
    // Cleared first, so a second Destroy does not dispose of the manager again.
    _gatewayStarted = false;
    // None at the application's end.
    if (TransportManager* manager = TransportManager::Instance())
        manager->Dispose();
}

void PhoneBackendLinks::AddMainThreadQueue(Engine::SceneObject&)
{
    NoteNoMessageSdk();
}

void PhoneBackendLinks::SetReceiverObjectMethod(std::string_view)
{
    NoteNoMessageSdk();
}

} // namespace HalberdTransport
