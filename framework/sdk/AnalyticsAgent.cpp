#include "framework/sdk/AnalyticsAgent.h"

#include "framework/log/Log.h"

namespace FrameWork::Analytics
{

bool AnalyticsAgent::Init(const SdkSettings::Analytics* settings, std::string_view version)
{
    if (Inited)
        return true;
    if (!settings)
    {
        Framework::Log::Error("AnalyticsAgent.Init: Null Settings");
        return false;
    }
    Version = std::string(version);
    Settings = *settings;
    if (Settings.AppKey.empty())
    {
        Framework::Log::Error("AnalyticsAgent.Init: AppKey is Empty, AgentName: " + Settings.AgentName);
        return false;
    }
    if (!InitImpl())
        return false;
    Inited = true;
    return true;
}

void AnalyticsAgent::SetUserId(const std::string& userId)
{
    ApplyUserId(userId);
}

AnalyticsAgent& AnalyticsAgent::LogEvent(std::string_view eventId)
{
    if (!_mEventId.empty())
        Framework::Log::Error("AnalyticsAgent.LogEvent: EventId " + _mEventId + " has not Flushed");
    _mEventId = std::string(eventId);
    _mParameters.clear();
    return *this;
}

AnalyticsAgent& AnalyticsAgent::AddParam(std::string_view name, std::string_view value)
{
    if (_mParameters.find(name) != _mParameters.end())
    {
        Framework::Log::Error("AnalyticsAgent.AddParam: Param " + std::string(name) +
                              " already added, EventId " + _mEventId);
        return *this;
    }
    _mParameters.emplace(std::string(name), std::string(value));
    return *this;
}

void AnalyticsAgent::Flush()
{
    if (_mEventId.empty())
    {
        Framework::Log::Error("AnalyticsAgent.Flush: EventId ie empty");
        return;
    }
    if (_mParameters.empty())
        LogEventImpl(_mEventId);
    else
        LogEventImpl(_mEventId, _mParameters);
    _mEventId.clear();
    _mParameters.clear();
}

void AnalyticsAgent::Dispose()
{
    if (!Inited)
        return;
    DestroyImpl();
    Inited = false;
}

} // namespace FrameWork::Analytics
