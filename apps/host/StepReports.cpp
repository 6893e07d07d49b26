/*
 * Plugs a small agent into the analytics manager and keeps what it hears in one process-wide
 * state. Install resets that state, registers the agent class by name and starts the manager;
 * logged events then come back through LogEventImpl, which stores and prints the steps. Uninstall
 * takes this down again.
 */
#include "apps/host/StepReports.h"

#include "framework/sdk/AnalyticsAgent.h"
#include "framework/sdk/AnalyticsManager.h"
#include "framework/sdk/ReflectUtility.h"

namespace Wobbly
{

namespace
{
struct State
{
    StepReports::Output output;
    std::vector<std::string> steps;
};

State& S()
{
    static State state;
    return state;
}

class StepReportAgent final : public FrameWork::Analytics::AnalyticsAgent
{
protected:
    bool InitImpl() override { return true; }
    void DestroyImpl() override {}
    void SetUserIdImpl(const std::string&) override {}
    void LogEventImpl(const std::string&) override {}
    void LogEventImpl(const std::string& eventId, const Parameters& parameters) override
    {
        if (eventId != StepReports::kStepEvent)
            return;
        // A missing parameter becomes "-", so a report with NewStepNum 10001 and no userID gives
        // "step 10001 user=-".
        const auto step = parameters.find("NewStepNum");
        const auto user = parameters.find("userID");
        const std::string text = step != parameters.end() ? step->second : std::string("-");
        S().steps.push_back(text);
        if (S().output)
            S().output("step " + text +
                       " user=" + (user != parameters.end() ? user->second : std::string("-")));
    }
};
} // namespace

bool StepReports::Install(Output output)
{
    // Steps of an earlier run are dropped, so Steps starts empty for each install.
    S() = State{};
    S().output = std::move(output);
    FrameWork::ReflectUtility::Register<StepReportAgent>(kAgentName);
    FrameWork::SdkSettings::Analytics settings;
    settings.AgentName = kAgentName;
    // The agents refuse an empty key; this one talks to nobody.
    settings.AppKey = "host";
    const std::vector<FrameWork::SdkSettings::Analytics> agents{settings};
    return FrameWork::Analytics::AnalyticsManager::Inst().Init(&agents, "host");
}

void StepReports::Uninstall()
{
    FrameWork::Analytics::AnalyticsManager::Inst().Dispose();
    FrameWork::ReflectUtility::Unregister(kAgentName);
    // This also releases the output callback, which may capture an object about to go, as the
    // host's does.
    S() = State{};
}

const std::vector<std::string>& StepReports::Steps()
{
    // The reference is to the shared list, which Install and Uninstall empty; copy it to keep the
    // steps longer.
    return S().steps;
}

} // namespace Wobbly
