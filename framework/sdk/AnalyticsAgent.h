#pragma once
// An analytics service: events are built with LogEvent and AddParam and sent by Flush.
#include "framework/sdk/SdkAgent.h"
#include "framework/sdk/SdkSettings.h"

#include <map>
#include <string>
#include <string_view>

namespace FrameWork::Analytics
{

class AnalyticsAgent : public Framework::SdkAgent
{
public:
    static constexpr const char* kClassName = "AnalyticsAgent";
    using Parameters = std::map<std::string, std::string, std::less<>>;

    std::string Version;
    SdkSettings::Analytics Settings;

    // True at once when already started; false (logged) without settings, with an empty AppKey or
    // when the service does not start.
    bool Init(const SdkSettings::Analytics* settings, std::string_view version);
    void SetUserId(const std::string& userId);
    AnalyticsAgent& LogEvent(std::string_view eventId);
    // A name given twice in one event is refused (logged) and the first value kept.
    AnalyticsAgent& AddParam(std::string_view name, std::string_view value);
    void Flush();
    void Dispose();

    const std::string& EventId() const { return _mEventId; }

protected:
    virtual void LogEventImpl(const std::string& eventId) = 0;
    virtual void LogEventImpl(const std::string& eventId, const Parameters& parameters) = 0;

private:
    std::string _mEventId;
    Parameters _mParameters;
};

} // namespace FrameWork::Analytics
