#include "backend/http/UpdateChecker.h"

#include "backend/gateway/SDKConfig.h"
#include "backend/http/HttpClient.h"
#include "engine/services/Log.h"

namespace FrameworkHotfix
{
namespace
{
Engine::Ref<UpdateChecker>& InstanceRef()
{
    static Engine::Ref<UpdateChecker> instance;
    return instance;
}
} // namespace

UpdateChecker* UpdateChecker::Instance()
{
    return InstanceRef().Get();
}

void UpdateChecker::OnCreated()
{
    InstanceRef() = Engine::Ref<UpdateChecker>(this);
}

void UpdateChecker::OnDestroyed()
{
    if (InstanceRef().Get() == this)
        InstanceRef() = Engine::Ref<UpdateChecker>();
}

const char* UpdateChecker::PlatformName(Engine::RuntimePlatform platform)
{
    switch (static_cast<int32_t>(platform))
    {
    case 0:
    case 1:
        return "mac";
    case 8:
        return "ios";
    case 11:
        return "android";
    default:
        return "windows";
    }
}

const char* UpdateChecker::DeployEnvName(Framework::EDeployEnv env)
{
    switch (env)
    {
    case Framework::EDeployEnv::preview:
        return "preview";
    case Framework::EDeployEnv::production_cn:
        return "production_cn";
    case Framework::EDeployEnv::staging:
        break;
    }
    return "staging";
}

std::string UpdateChecker::FormatSize(int64_t bytes)
{
    const int64_t megabytes = bytes / 1048576;
    return megabytes >= 1 ? std::to_string(megabytes) + "M" : std::to_string(bytes) + "B";
}

void UpdateChecker::CheckForUpdate(const std::string& versionCode, const std::string& versionName)
{
    WWWForm form;
    form.AddField("platform", PlatformName(Engine::Application::Platform()));
    form.AddField("deploy_env", DeployEnvName(HalberdTransport::SDKConfig::Instance().DeployEnv()));
    form.AddField("channel", "");
    form.AddField("sub_channel", "");
    form.AddField("client_major", versionName);
    form.AddField("client_minor", versionCode);
    Engine::Ref<UpdateChecker> self(this);
    HttpClient::Instance()->SendPostForm(
        form, HalberdTransport::SDKConfig::Instance().GetAccessUrl(), TryTimes, tryTimeoutSeconds,
        [self](std::optional<std::string> text, bool success)
        {
            if (!self)
                return;
            self->CheckForUpdateResult(success ? std::move(text) : std::nullopt);
        });
}

void UpdateChecker::CheckForUpdateResult(const std::optional<std::string>& jsonStr)
{
    Engine::Log::Info("  ===" + jsonStr.value_or(""));
    if (VersioncheckResult)
        VersioncheckResult(jsonStr);
}

void UpdateChecker::ReportDownloadSize(std::function<void(const std::string& size)> report)
{
    if (!_downloads)
        return;
    std::shared_ptr<IAssetDownloads::Operation> query =
        _downloads->GetDownloadSize(_downloadContentLableName);
    if (query)
        StartRoutine(SizeRoutine(std::move(query), std::move(report)));
}

Engine::Routine UpdateChecker::SizeRoutine(std::shared_ptr<IAssetDownloads::Operation> query,
                                           std::function<void(const std::string&)> report)
{
    co_await Engine::WaitUntil(&IAssetDownloads::Operation::IsDone, query);
    if (const std::optional<int64_t> size = query->Size(); size && report)
        report(FormatSize(*size));
    _downloads->Release(query);
}

void UpdateChecker::DownloadWithProgress(std::function<void(float percent)> progress,
                                         std::function<void()> done)
{
    if (!_downloads)
        return;
    std::shared_ptr<IAssetDownloads::Operation> download =
        _downloads->DownloadDependencies(_downloadContentLableName);
    if (download)
        StartRoutine(DownloadRoutine(std::move(download), std::move(progress), std::move(done)));
}

Engine::Routine UpdateChecker::DownloadRoutine(std::shared_ptr<IAssetDownloads::Operation> download,
                                               std::function<void(float)> progress,
                                               std::function<void()> done)
{
    while (!download->IsDone())
    {
        if (progress)
            progress(download->PercentComplete());
        co_await Engine::WaitForSeconds(ProgressInterval);
    }
    if (progress)
        progress(1.0f);
    if (done)
        done();
    _downloads->Release(download);
}

void UpdateChecker::InstallAddressTransform()
{
    if (_downloads)
        _downloads->SetAddressTransform(&UpdateChecker::RewriteAddress);
}

std::string UpdateChecker::RewriteAddress(const std::string& address)
{
    if (!_useTestUrl || !address.starts_with("http") || !address.starts_with(_productionUrl))
        return address;
    return _testUrl + address.substr(_productionUrl.size());
}

} // namespace FrameworkHotfix
