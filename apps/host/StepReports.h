#pragma once
// The host's analytics agent: it stands in for the outside analytics service and turns each tutorial
// step report (event "100.0.0.0.11450") into one line, "step <NewStepNum> user=<userID>", keeping the
// step numbers in order for the host's own checks. Other events are ignored. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace Wobbly
{

class StepReports
{
public:
    static constexpr const char* kAgentName = "Wobbly.Host.StepReportAgent";
    static constexpr const char* kStepEvent = "100.0.0.0.11450";

    using Output = std::function<void(const std::string& line)>;

    // Registers the agent class and starts the analytics manager with it as the only agent.
    static bool Install(Output output);
    static void Uninstall();
    // Every reported step, in order (the texts as reported).
    static const std::vector<std::string>& Steps();
};

} // namespace Wobbly
