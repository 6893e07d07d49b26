#pragma once
// Crash reports to every configured crash-report agent. Started when the script assembly asks for it.
#include "framework/sdk/CrashReportAgent.h"
#include "framework/sdk/SdkSettings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Framework::CrashReport
{

class CrashReportManager
{
public:
    static CrashReportManager& Inst();

    // As the analytics manager's: true with no settings or when every entry made a started agent.
    bool Init(const std::vector<FrameWork::SdkSettings::CrashReport>* settings, std::string_view version);
    void SetUserId(const std::string& userId);
    void Destroy();
    // While on, exception entries of the log go to the agents.
    void EnableCaptureExceptions(bool enable);
    bool CaptureExceptions() const { return _listener != 0; }

    std::vector<CrashReportAgent*> Agents() const;

private:
    std::unique_ptr<CrashReportAgent> CreateAgent(const FrameWork::SdkSettings::CrashReport* settings,
                                                  std::string_view version);

    std::unique_ptr<std::vector<std::unique_ptr<CrashReportAgent>>> _mAgents;
    int _listener = 0;
};

} // namespace Framework::CrashReport
