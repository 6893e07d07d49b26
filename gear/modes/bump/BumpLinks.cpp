/*
 * Looks up the current flow and analytics agent afresh on each call. The flow is null when there
 * is no rule object or it is of another kind. An installed agent is not owned and must outlive its
 * installation.
 */
#include "gear/modes/bump/BumpLinks.h"

#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{
namespace
{
class NoAnalytics final : public IBumpAnalytics
{
public:
    void Send(std::string_view, std::span<const AnalyticsParam>) override {}
    uint64_t BattleId() const override { return 0; }
};

NoAnalytics noAnalytics;
IBumpAnalytics* installed = nullptr;
} // namespace

IBumpFlow* IBumpFlow::Current()
{
    return dynamic_cast<IBumpFlow*>(CorvidGameFlowManager::instance);
}

IBumpAnalytics& IBumpAnalytics::Current()
{
    return installed != nullptr ? *installed : static_cast<IBumpAnalytics&>(noAnalytics);
}

void IBumpAnalytics::Install(IBumpAnalytics* analytics)
{
    installed = analytics;
}

} // namespace Wobbly
