#pragma once
// A crash-report service. Exception entries of the log reach it while capture is switched on.
#include "framework/sdk/SdkAgent.h"
#include "framework/sdk/SdkSettings.h"

#include <string>
#include <string_view>

namespace Framework::CrashReport
{

class CrashReportAgent : public SdkAgent
{
public:
    static constexpr const char* kClassName = "CrashReportAgent";

    FrameWork::SdkSettings::CrashReport MSettings;
    std::string Version;

    // True at once when already started; false (logged) without settings, with an empty AppId or
    // when the service does not start.
    bool Init(const FrameWork::SdkSettings::CrashReport* settings);
    void SetUserId(const std::string& userId);
    void Destroy();
    // An exception entry of the log, while capture is on.
    virtual void ReportException(std::string_view message, std::string_view stackTrace)
    {
        (void)message;
        (void)stackTrace;
    }
};

} // namespace Framework::CrashReport
