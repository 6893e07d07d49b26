#include "framework/sdk/AnalyticsManager.h"

#include "framework/log/Log.h"
#include "framework/sdk/ReflectUtility.h"
#include "framework/util/IdGenerater.h"

namespace FrameWork::Analytics
{

AnalyticsManager& AnalyticsManager::Inst()
{
    static AnalyticsManager manager;
    return manager;
}

bool AnalyticsManager::Init(const std::vector<SdkSettings::Analytics>* settings, std::string_view version)
{
    if (!settings || settings->empty())
    {
        Framework::Log::Info("AnalyticsManager: Empty Settings");
        return true;
    }
    _mAgents = std::make_unique<std::vector<std::unique_ptr<AnalyticsAgent>>>(settings->size());
    for (size_t i = 0; i < settings->size(); ++i)
    {
        std::unique_ptr<AnalyticsAgent> agent = CreateAgent(&(*settings)[i], version);
        if (!agent)
            return false;
        (*_mAgents)[i] = std::move(agent);
    }
    SetUserId(Utils::IdGenerater::DeviceUniqueIdentifier());
    return true;
}

std::unique_ptr<AnalyticsAgent> AnalyticsManager::CreateAgent(const SdkSettings::Analytics* settings,
                                                              std::string_view version)
{
    if (!settings)
    {
        Framework::Log::Error("AnalyticsManager.CreateAgent: Null Settings");
        return nullptr;
    }
    if (settings->AgentName.empty())
    {
        Framework::Log::Error("AnalyticsManager.CreateAgent: Empty AgentName");
        return nullptr;
    }
    std::unique_ptr<AnalyticsAgent> agent =
        ReflectUtility::CreateDerivedInstance<AnalyticsAgent>(settings->AgentName);
    if (!agent || !agent->Init(settings, version))
        return nullptr;
    return agent;
}

std::vector<AnalyticsAgent*> AnalyticsManager::Agents() const
{
    std::vector<AnalyticsAgent*> agents;
    if (_mAgents)
        for (const auto& agent : *_mAgents)
            if (agent)
                agents.push_back(agent.get());
    return agents;
}

AnalyticsManager& AnalyticsManager::LogEvent(std::string_view eventId)
{
    if (!_mAgents)
    {
        Framework::Log::Warn("AnalyticsManager.LogEvent: Analytics not enabled");
        return *this;
    }
    for (AnalyticsAgent* agent : Agents())
        agent->LogEvent(eventId);
    return *this;
}

AnalyticsManager& AnalyticsManager::AddParam(std::string_view name, std::string_view value)
{
    if (!_mAgents)
    {
        Framework::Log::Warn("AnalyticsManager.AddParam: Analytics not enabled");
        return *this;
    }
    for (AnalyticsAgent* agent : Agents())
        agent->AddParam(name, value);
    return *this;
}

void AnalyticsManager::Flush()
{
    if (!_mAgents)
    {
        Framework::Log::Warn("AnalyticsManager.Flush: Analytics not enabled");
        return;
    }
    for (AnalyticsAgent* agent : Agents())
        agent->Flush();
}

void AnalyticsManager::SetUserId(const std::string& userId)
{
    for (AnalyticsAgent* agent : Agents())
        agent->SetUserId(userId);
}

void AnalyticsManager::Dispose()
{
    for (AnalyticsAgent* agent : Agents())
        agent->Dispose();
    _mAgents.reset();
}

} // namespace FrameWork::Analytics
