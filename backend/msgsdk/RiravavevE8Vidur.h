#pragma once
// The analytics agent that sends every event to the phone platform's account SDK as one behaviour
// report (QuilloSdkManager::QuilloGameBehavior); made by the analytics manager by its full name.
#include "framework/sdk/AnalyticsAgent.h"

#include <string>

namespace FrameWork::Analytics
{

class RiravavevE8Vidur final : public AnalyticsAgent
{
public:
    static constexpr const char* FullName = "FrameWork.Analytics.RiravavevE8Vidur";
    static constexpr const char* ServerId = "global";

    // Makes the class known to the analytics manager by its full name.
    static void Register();
    // The parameters as a JSON object of texts, in the map's order.
    static std::string ParameterText(const Parameters& parameters);

protected:
    bool InitImpl() override;
    void DestroyImpl() override {}
    void SetUserIdImpl(const std::string&) override {}
    void LogEventImpl(const std::string& eventId) override;
    void LogEventImpl(const std::string& eventId, const Parameters& parameters) override;
};

} // namespace FrameWork::Analytics
