#pragma once
// Usage events to every configured analytics agent, as one chain of calls:
//
//     AnalyticsManager::Inst().LogEvent("100.0.0.0.13702").AddParam("OnOff", "1").Flush();
//
// The agents are made by class name from the settings at start; without agents each call warns.
#include "framework/sdk/AnalyticsAgent.h"
#include "framework/sdk/SdkSettings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork::Analytics
{

class AnalyticsManager
{
public:
    static AnalyticsManager& Inst();

    // True with no settings (no agents) or when every entry made a started agent; false at the first
    // bad entry, keeping the agents made before it. The agents get the device id as user id.
    bool Init(const std::vector<SdkSettings::Analytics>* settings, std::string_view version);
    AnalyticsManager& LogEvent(std::string_view eventId);
    AnalyticsManager& AddParam(std::string_view name, std::string_view value);
    void Flush();
    void SetUserId(const std::string& userId);
    void Dispose();

    // The working agents, in settings order.
    std::vector<AnalyticsAgent*> Agents() const;

private:
    std::unique_ptr<AnalyticsAgent> CreateAgent(const SdkSettings::Analytics* settings,
                                                std::string_view version);

    std::unique_ptr<std::vector<std::unique_ptr<AnalyticsAgent>>> _mAgents;
};

} // namespace FrameWork::Analytics
