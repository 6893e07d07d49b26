#pragma once
// Which analytics and crash-report agents the client makes, with their credentials. Part of the
// settings asset; keys and ids come only from there.
#include "engine/assets/FieldVisitor.h"

#include <string>
#include <vector>

namespace FrameWork
{

struct SdkSettings
{
    struct AgentSettingBase
    {
        std::string AgentName; // full class name of the agent
        std::string AppId;
        std::string ChannelId;

        void Fields(Engine::FieldVisitor& f)
        {
            f.Field("AgentName", AgentName);
            f.Field("AppId", AppId);
            f.Field("ChannelId", ChannelId);
        }
    };
    struct Analytics : AgentSettingBase
    {
        std::string AppKey;

        void Fields(Engine::FieldVisitor& f)
        {
            AgentSettingBase::Fields(f);
            f.Field("AppKey", AppKey);
        }
    };
    struct CrashReport : AgentSettingBase
    {
    };

    std::vector<Analytics> AnalyticsSdks;
    std::vector<CrashReport> CrashReportSdks;
    // The outside analytics service's application ids per platform.
    std::string AndroidAppid;
    std::string IosAppid;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("AnalyticsSdks", AnalyticsSdks);
        f.Field("CrashReportSdks", CrashReportSdks);
        f.Field("AndroidAppid", AndroidAppid);
        f.Field("IosAppid", IosAppid);
    }
};

} // namespace FrameWork
