#pragma once
// The gateway configuration of the phone: its deploy environment, the gate address the message
// facade starts the transport manager on, and per environment the gate, the version-check address and
// the hosting version code. The three backend hosts are deployment settings (SetBackendHosts, or the
// environment variables CORVID_BACKEND_HOST_STAGING, _PREVIEW and _PRODUCTION read at first use).
//
// Every gate is wss: the login, and the re-login's key and token, must not travel in clear (the
// frames' XOR is obfuscation only). SetHostInfo refuses any other address.
#include "framework/config/AppConfig.h"

#include <cstdint>
#include <optional>
#include <string>

namespace HalberdTransport
{

class SDKConfig
{
public:
    static constexpr const char* GatePath = "/gate";
    static constexpr const char* AccessPath = "/access/versioncheck";

    static SDKConfig& Instance();

    Framework::EDeployEnv DeployEnv() const { return _deployEnv; }
    void SetDeployEnv(Framework::EDeployEnv env) { _deployEnv = env; }

    // None until set.
    const std::optional<std::string>& Host() const { return _host; }
    // A whole wss URI (the first gate of the version-check reply); false, Host unchanged and an error
    // logged, for anything else.
    bool SetHostInfo(const std::string& address);

    std::string GetGateUrl() const;
    std::string GetAccessUrl() const;
    int32_t GetHostingVersionCode() const;

    // Host names, with a port where needed ("127.0.0.1:8443").
    void SetBackendHosts(std::string staging, std::string preview, std::string production);
    const std::string& StagingHost() const { return _stagingHost; }
    const std::string& PreviewHost() const { return _previewHost; }
    const std::string& ProductionHost() const { return _productionHost; }

    // Back to a fresh instance's state; tests only.
    void ResetForTests();

private:
    SDKConfig();

    Framework::EDeployEnv _deployEnv = Framework::EDeployEnv::staging;
    std::optional<std::string> _host;
    std::string _stagingHost;
    std::string _previewHost;
    std::string _productionHost;
};

} // namespace HalberdTransport
