/*
 * Builds one agent per crash-report setting and fans user ids and logged exceptions out to them.
 * Init makes each agent by its configured class name, starts it and gives it the device identifier
 * as its first user id. Exception capture is switched separately through a log listener, whose
 * non-zero id doubles as the on flag.
 */
#include "framework/sdk/CrashReportManager.h"

#include "framework/log/Log.h"
#include "framework/sdk/ReflectUtility.h"
#include "framework/util/IdGenerater.h"

#include "engine/services/Log.h"

namespace Framework::CrashReport
{

CrashReportManager& CrashReportManager::Inst()
{
    static CrashReportManager manager;
    return manager;
}

bool CrashReportManager::Init(const std::vector<FrameWork::SdkSettings::CrashReport>* settings,
                              std::string_view version)
{
    if (!settings || settings->empty())
    {
        Log::Info("CrashReportManager: Empty Settings");
        return true;
    }
    // Sized up front with null slots. If the second of three entries fails, the first agent stays
    // in slot 0 and the other two slots stay null, which is why Agents skips nulls.
    _mAgents = std::make_unique<std::vector<std::unique_ptr<CrashReportAgent>>>(settings->size());
    for (size_t i = 0; i < settings->size(); ++i)
    {
        std::unique_ptr<CrashReportAgent> agent = CreateAgent(&(*settings)[i], version);
        if (!agent)
            return false;
        (*_mAgents)[i] = std::move(agent);
    }
    return true;
}

std::unique_ptr<CrashReportAgent>
CrashReportManager::CreateAgent(const FrameWork::SdkSettings::CrashReport* settings, std::string_view version)
{
    if (!settings)
    {
        Log::Error("CrashReportManager.CreateAgent: Null Settings");
        return nullptr;
    }
    if (settings->AgentName.empty())
    {
        Log::Error("CrashReportManager.CreateAgent: Empty AgentName");
        return nullptr;
    }
    auto agent = FrameWork::ReflectUtility::CreateDerivedInstance<CrashReportAgent>(settings->AgentName);
    if (!agent)
        return nullptr;
    // Must come before Init, because the agent's InitImpl may pass Version on to its service.
    agent->Version = std::string(version);
    if (!agent->Init(settings))
        return nullptr;
    // The device identifier stands in until SetUserId supplies another id.
    agent->SetUserId(FrameWork::Utils::IdGenerater::DeviceUniqueIdentifier());
    return agent;
}

// The pointers are borrowed; they are valid until Destroy or until an Init with settings replaces
// the list.
std::vector<CrashReportAgent*> CrashReportManager::Agents() const
{
    std::vector<CrashReportAgent*> agents;
    if (_mAgents)
        for (const auto& agent : *_mAgents)
            if (agent)
                agents.push_back(agent.get());
    return agents;
}

void CrashReportManager::SetUserId(const std::string& userId)
{
    for (CrashReportAgent* agent : Agents())
        agent->SetUserId(userId);
}

void CrashReportManager::Destroy()
{
    for (CrashReportAgent* agent : Agents())
        agent->Destroy();
    _mAgents.reset();
}

void CrashReportManager::EnableCaptureExceptions(bool enable)
{
    // Without this check, enabling twice would add a second listener and lose the id needed to
    // remove the first.
    if (enable == CaptureExceptions())
        return;
    if (!enable)
    {
        Engine::Log::RemoveListener(_listener);
        _listener = 0;
        return;
    }
    _listener = Engine::Log::AddMainThreadListener(
        [this](std::string_view message, std::string_view stackTrace, Engine::LogKind kind)
        {
            if (kind != Engine::LogKind::Exception)
                return;
            // The agents are fetched for each exception, so capture may be enabled before Init,
            // and after Destroy the loop simply finds none.
            for (CrashReportAgent* agent : Agents())
                agent->ReportException(message, stackTrace);
        });
}

} // namespace Framework::CrashReport
