#include "net/objects/facade/ServerCallFilter.h"

#include <gtest/gtest.h>

#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/views/NetworkViewBehaviour.h"

namespace
{
using namespace Corvid::Network;

class FilterProbe : public NetworkViewBehaviour
{
public:
    void RpcShowClient() {}
    void TargetRpcWhisperTarget() {}
    void RpcSparkClient() {}
    void CmdAskCommand() {}
    void Plain() {}

    CORVID_RPC_CLASS(FilterProbe, NetworkViewBehaviour, CORVID_RPC(RpcShowClient),
                     CORVID_RPC(TargetRpcWhisperTarget), CORVID_RPC(RpcSparkClient),
                     CORVID_RPC(CmdAskCommand), CORVID_RPC(Plain))
};

TEST(ServerCallFilter, RefusesOnlyServerToClientNamesOfRegisteredClasses)
{
    ServerCallFilter& filter = ServerCallFilter::Process();
    // Registered before main ran, without any instance.
    filter.Rebuild();
    filter.AllowFromAnyPeer("RpcSparkClient");
    const struct
    {
        const char* name;
        bool serverOnly;
    } cases[] = {
        {"RpcShowClient", true},   {"TargetRpcWhisperTarget", true},
        {"RpcSparkClient", false}, {"CmdAskCommand", false},
        {"Plain", false},          {"RpcNeverDeclaredClient", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(filter.IsServerOnly(RPCMethodCache::GetStableHashCode(c.name)), c.serverOnly) << c.name;
    }
}

} // namespace
