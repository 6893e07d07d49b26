/*
 * Builds the backend addresses and the hosting version code from the current deploy environment
 * and three host names, and keeps the gate address that was set explicitly. The host names come
 * from the environment variables or their fallbacks when the single instance is made, and
 * SetBackendHosts replaces them. The URLs are put together on each call, so a change of
 * environment or hosts shows in the next one.
 */
#include "backend/gateway/SDKConfig.h"

#include "backend/gateway/GateAddress.h"
#include "engine/services/Log.h"

#include <cstdlib>

namespace HalberdTransport
{
namespace
{
std::string FromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset. The result is a copy, so it does not
    // depend on the environment's own storage.
    return value != nullptr && *value != '\0' ? value : fallback;
}
} // namespace

SDKConfig& SDKConfig::Instance()
{
    static SDKConfig instance;
    return instance;
}

SDKConfig::SDKConfig()
{
    ResetForTests();
}

void SDKConfig::ResetForTests()
{
    // The constructor runs this too, so a reset and a new instance agree. The variables are read
    // again here, which discards the hosts given to SetBackendHosts.
    _deployEnv = Framework::EDeployEnv::staging;
    _host.reset();
    // Names that never resolve until a deployment sets its own.
    _stagingHost = FromEnvironment("CORVID_BACKEND_HOST_STAGING", "staging.backend.invalid");
    _previewHost = FromEnvironment("CORVID_BACKEND_HOST_PREVIEW", "preview.backend.invalid");
    _productionHost = FromEnvironment("CORVID_BACKEND_HOST_PRODUCTION", "production.backend.invalid");
}

void SDKConfig::SetBackendHosts(std::string staging, std::string preview, std::string production)
{
    _stagingHost = std::move(staging);
    _previewHost = std::move(preview);
    _productionHost = std::move(production);
}

bool SDKConfig::SetHostInfo(const std::string& address)
{
    const std::optional<GateAddress> parsed = GateAddress::Parse(address);
    if (!parsed || !parsed->secure)
    {
        Engine::Log::Error("SDKConfig: the gate address is not a wss address; refused");
        return false;
    }
    _host = address;
    return true;
}

std::string SDKConfig::GetGateUrl() const
{
    // A value outside the enum matches no case and gets the staging gate, as staging itself does.
    switch (_deployEnv)
    {
    case Framework::EDeployEnv::preview:
        return "wss://" + _previewHost + GatePath;
    case Framework::EDeployEnv::production_cn:
        return "wss://" + _productionHost + GatePath;
    case Framework::EDeployEnv::staging:
        break;
    }
    return "wss://" + _stagingHost + GatePath;
}

std::string SDKConfig::GetAccessUrl() const
{
    // Staging has no version check of its own: it asks the preview backend.
    if (_deployEnv == Framework::EDeployEnv::production_cn)
        return "https://" + _productionHost + AccessPath;
    return "https://" + _previewHost + AccessPath;
}

int32_t SDKConfig::GetHostingVersionCode() const
{
    switch (_deployEnv)
    {
    case Framework::EDeployEnv::preview:
        return 2;
    case Framework::EDeployEnv::production_cn:
        return 4;
    case Framework::EDeployEnv::staging:
        break;
    }
    return 1;
}

} // namespace HalberdTransport
