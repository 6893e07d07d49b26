#pragma once
// The phone's version check at start-up: posts the platform, deploy environment and version as a form
// to the version-check address of the gateway configuration (3 tries of 10 s) and hands the reply text,
// or none after the last failed try, to VersioncheckResult. Sits in the start scene.
//
// The download steps (size of pending downloads, download with progress, the address rewrite) are
// offered to the script assembly; nothing in the system calls them. The rewrite to the test prefix
// is off unless a development build switches it on.
#include "backend/http/IAssetDownloads.h"
#include "engine/scene/Component.h"
#include "engine/services/Application.h"
#include "framework/config/AppConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace FrameworkHotfix
{

class DevUpdateSettings;

class UpdateChecker final : public Engine::Component
{
public:
    static constexpr int32_t TryTimes = 3;
    static constexpr int32_t TimeoutSeconds = 10;
    static constexpr float ProgressInterval = 0.2f;

    // The time-out of each version-check try; tests shorten it.
    int32_t tryTimeoutSeconds = TimeoutSeconds;
    std::string _downloadContentLableName = "download";
    // Offered to the script assembly; nothing here reads it.
    static inline bool PlatformUpdate = false;
    std::function<void(const std::optional<std::string>& jsonStr)> VersioncheckResult;

    static UpdateChecker* Instance();

    // Posts the form and returns at once.
    void CheckForUpdate(const std::string& versionCode, const std::string& versionName);
    void CheckForUpdateResult(const std::optional<std::string>& jsonStr);

    // "mac" for the Apple desktop numbers 0 and 1, "ios" for 8, "android" for 11, else "windows".
    static const char* PlatformName(Engine::RuntimePlatform platform);
    // "staging", "preview" or "production_cn"; "staging" for any other value.
    static const char* DeployEnvName(Framework::EDeployEnv env);
    // n M for n = bytes / 1048576 at least 1, else the bytes and B.
    static std::string FormatSize(int64_t bytes);

    // --- download steps through the asset loader ---
    void SetAssetDownloads(std::shared_ptr<IAssetDownloads> downloads) { _downloads = std::move(downloads); }
    // Reports the pending download size of the label as text when the loader knows it.
    void ReportDownloadSize(std::function<void(const std::string& size)> report);
    // Reports the progress every 0.2 s, then 1, then calls `done`.
    void DownloadWithProgress(std::function<void(float percent)> progress, std::function<void()> done);
    void InstallAddressTransform();
    // The transform: an "http" location has the production prefix swapped for the test one while
    // UseTestUrl is set.
    static std::string RewriteAddress(const std::string& address);
    static bool UseTestUrl() { return _useTestUrl; }
    static const std::string& ProductionUrl() { return _productionUrl; }
    static const std::string& TestUrl() { return _testUrl; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class DevUpdateSettings;

    Engine::Routine SizeRoutine(std::shared_ptr<IAssetDownloads::Operation> query,
                                std::function<void(const std::string&)> report);
    Engine::Routine DownloadRoutine(std::shared_ptr<IAssetDownloads::Operation> download,
                                    std::function<void(float)> progress, std::function<void()> done);

    static inline bool _useTestUrl = false;
    static inline const std::string _productionUrl = "https://assets.halberd.invalid/";
    static inline const std::string _testUrl = "https://assets-test.halberd.invalid/";
    std::shared_ptr<IAssetDownloads> _downloads;
};

} // namespace FrameworkHotfix
