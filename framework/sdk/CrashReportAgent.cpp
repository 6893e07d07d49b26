/*
 * Guards the start and stop of one crash-report service, leaving the service's own work to
 * InitImpl, DestroyImpl and SetUserIdImpl.
 */
#include "framework/sdk/CrashReportAgent.h"

#include "framework/log/Log.h"

namespace Framework::CrashReport
{

bool CrashReportAgent::Init(const FrameWork::SdkSettings::CrashReport* settings)
{
    if (Inited)
        return true;
    if (!settings)
    {
        Log::Error("CrashReportAgent.Init: Null Settings");
        return false;
    }
    // Copied before InitImpl, which reads its ids from MSettings.
    MSettings = *settings;
    if (MSettings.AppId.empty())
    {
        Log::Error("CrashReportAgent.Init: AppId is Empty, AgentName: " + MSettings.AgentName);
        return false;
    }
    if (!InitImpl())
        return false;
    Inited = true;
    return true;
}

void CrashReportAgent::SetUserId(const std::string& userId)
{
    ApplyUserId(userId);
}

void CrashReportAgent::Destroy()
{
    if (!Inited)
        return;
    DestroyImpl();
    // Cleared so that a later Init starts the service again instead of returning early.
    Inited = false;
}

} // namespace Framework::CrashReport
