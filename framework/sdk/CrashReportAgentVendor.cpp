/*
 * Adapts the crash-report agent to whichever ICrashReporter is set, with a static do-nothing
 * reporter as the fallback. Register enters the class in ReflectUtility, so that the settings can
 * name it. CrashReportAgent::Init then leads to InitImpl, which configures and starts the reporter
 * and hands it a provider for the device extras. User ids and exceptions are forwarded to the
 * reporter in use at the time of the call.
 */
#include "framework/sdk/CrashReportAgentVendor.h"

#include "framework/log/Log.h"
#include "framework/text/StringFormat.h"

#include "engine/services/Screen.h"
#include "engine/services/SystemInfo.h"

namespace Framework::Sdk
{

namespace
{
class AbsentReporter final : public ICrashReporter
{
public:
    void SetDebug(bool) override { Note(); }
    void Configure(std::string_view, std::string_view, std::string_view, int64_t) override { Note(); }
    void Init(std::string_view) override { Note(); }
    void EnableExceptionHandler() override { Note(); }
    void SetExtrasProvider(std::function<const Extras&()>) override { Note(); }
    void Log(std::string_view) override { Note(); }
    void SetUserId(std::string_view) override { Note(); }
    void ReportException(std::string_view, std::string_view) override { Note(); }

private:
    void Note()
    {
        // Log needs its full qualification here, because this class's own Log method hides the
        // name.
        if (!_logged)
            Framework::Log::Info("CrashReportAgentVendor: no crash reporter in this build");
        _logged = true;
    }
    bool _logged = false;
};

ICrashReporter*& Current()
{
    static ICrashReporter* reporter = nullptr;
    return reporter;
}

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
} // namespace

ICrashReporter& CrashReportAgentVendor::Reporter()
{
    static AbsentReporter absent;
    return Current() ? *Current() : absent;
}

void CrashReportAgentVendor::SetReporter(ICrashReporter* reporter)
{
    Current() = reporter;
}

void CrashReportAgentVendor::Register()
{
    FrameWork::ReflectUtility::Register<CrashReportAgentVendor>(kFullName);
}

// Relies on MSettings and Version being filled in beforehand: the base Init copies the settings,
// and the manager sets Version before calling Init. It returns true even with the absent reporter,
// so the agent still counts as started in a build without one.
bool CrashReportAgentVendor::InitImpl()
{
    ICrashReporter& reporter = Reporter();
    reporter.SetDebug(kDebugBuild);
    reporter.Configure(MSettings.ChannelId, Version, "Unknown", 0);
    reporter.Init(MSettings.AppId);
    reporter.EnableExceptionHandler();
    // Passes a callback instead of the map, so the device facts are not read until the reporter
    // asks for them.
    reporter.SetExtrasProvider([this]() -> const Extras& { return LogCallbackExtrasHandler(); });
    reporter.Log("CrashReportAgentVendor: crash reporter started");
    return true;
}

// Reached through ApplyUserId, so the id is never empty here and differs from the previous one.
void CrashReportAgentVendor::SetUserIdImpl(const std::string& userId)
{
    Reporter().SetUserId(userId);
}

void CrashReportAgentVendor::ReportException(std::string_view message, std::string_view stackTrace)
{
    Reporter().ReportException(message, stackTrace);
}

const Extras& CrashReportAgentVendor::LogCallbackExtrasHandler()
{
    // Later calls return the same map, so a screen size that changes after the first call is not
    // picked up.
    if (_extrasBuilt)
        return mExtras;
    _extrasBuilt = true;
    const Engine::DeviceFacts& facts = Engine::SystemInfo::Facts();
    // A screen 1920 wide and 1080 high gives "1920x1080".
    mExtras["ScreenSolution"] =
        FrameWork::StringFormat::Format("{0}x{1}", {Engine::Screen::Width(), Engine::Screen::Height()});
    mExtras["DeviceModel"] = facts.deviceModel;
    mExtras["DeviceName"] = facts.deviceName;
    mExtras["DeviceType"] = facts.deviceType;
    mExtras["GraphicsDeviceID"] = std::to_string(facts.graphicsDeviceID);
    mExtras["GraphicsDeviceName"] = facts.graphicsDeviceName;
    mExtras["GraphicsDeviceVendor"] = facts.graphicsDeviceVendor;
    mExtras["GraphicsDeviceVersion"] = facts.graphicsDeviceVersion;
    mExtras["GraphicsDeviceVendorID"] = std::to_string(facts.graphicsDeviceVendorID);
    mExtras["GraphicsMemorySize"] = std::to_string(facts.graphicsMemorySize);
    mExtras["SystemMemorySize"] = std::to_string(facts.systemMemorySize);
    mExtras[kEngineVersionKey] = facts.engineVersion;
    return mExtras;
}

} // namespace Framework::Sdk
