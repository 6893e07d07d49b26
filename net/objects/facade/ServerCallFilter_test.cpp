/*
 * Registers the methods of two probe classes through the RPC macros and checks what becomes of
 * them at two stages. The first test reads the direction each method ends up with in its class
 * table; the second rebuilds the process-wide filter and looks up the rule it gives each name's
 * hash. Neither test creates a probe object, since the class tables are enough.
 */
#include "net/objects/facade/ServerCallFilter.h"

#include <gtest/gtest.h>

#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/views/NetworkViewBehaviour.h"

namespace
{
using namespace Corvid::Network;
using Server::ClientCallRule;

class FilterProbe : public NetworkViewBehaviour
{
public:
    void RpcShowClient() {}
    void TargetRpcWhisperTarget() {}
    void RpcSparkClient() {}
    void CmdAskCommand() {}
    void Plain() {}
    void Blast_All() {}
    void RpcSharedClient() {}
    void AskServer() {}
    void RpcSparkleClient() {}

    // A plain CORVID_RPC entry takes its direction from the method's name, while the other two
    // macros state it. Blast_All fits no name pattern and becomes server-only by declaration;
    // RpcSparkleClient fits the server-only pattern, yet its declaration as a command wins.
    CORVID_RPC_CLASS(FilterProbe, NetworkViewBehaviour, CORVID_RPC(RpcShowClient),
                     CORVID_RPC(TargetRpcWhisperTarget), CORVID_RPC(RpcSparkClient),
                     CORVID_RPC(CmdAskCommand), CORVID_RPC(Plain), CORVID_RPC_SERVER_ONLY(Blast_All),
                     CORVID_RPC(RpcSharedClient), CORVID_RPC_COMMAND(AskServer),
                     CORVID_RPC_COMMAND(RpcSparkleClient))
};

// The same name as another class's server call, declared as a client request here.
class FilterNeighbour : public NetworkViewBehaviour
{
public:
    void RpcSharedClient() {}

    CORVID_RPC_CLASS(FilterNeighbour, NetworkViewBehaviour, CORVID_RPC_COMMAND(RpcSharedClient))
};

TEST(ServerCallFilter, DeclaredDirectionsOverrideThePatternAndDefaultToIt)
{
    const struct
    {
        const char* name;
        RpcDirection direction;
    } cases[] = {
        {"RpcShowClient", RpcDirection::ClientRpc},  {"TargetRpcWhisperTarget", RpcDirection::TargetRpc},
        {"CmdAskCommand", RpcDirection::Command},    {"Plain", RpcDirection::Unrestricted},
        {"Blast_All", RpcDirection::ClientRpc},      {"AskServer", RpcDirection::Command},
        {"RpcSparkleClient", RpcDirection::Command},
    };
    const auto& methods = FilterProbe::CorvidRpcClassTable().Methods();
    for (const auto& c : cases)
    {
        const auto it = std::find_if(methods.begin(), methods.end(),
                                     [&](const RpcMethod& m) { return m.Name() == c.name; });
        // Ends the test when the name is missing, because the next line dereferences the iterator.
        ASSERT_NE(it, methods.end()) << c.name;
        EXPECT_EQ(it->Direction(), c.direction) << c.name;
    }
}

TEST(ServerCallFilter, RefusesServerOnlyAndUnregisteredNamesOfClients)
{
    ServerCallFilter& filter = ServerCallFilter::Process();
    // Registered before main ran, without any instance.
    filter.Rebuild();
    // By its name RpcSparkClient would get ServerOnly, as RpcShowClient does. The exception comes
    // after the rebuild and still has to show in the rules looked up below.
    filter.AllowFromAnyPeer("RpcSparkClient");
    const struct
    {
        const char* name;
        ClientCallRule rule;
    } cases[] = {
        {"RpcShowClient", ClientCallRule::ServerOnly},
        {"TargetRpcWhisperTarget", ClientCallRule::ServerOnly},
        {"Blast_All", ClientCallRule::ServerOnly},
        {"RpcSparkClient", ClientCallRule::Relay},
        {"CmdAskCommand", ClientCallRule::Relay},
        {"AskServer", ClientCallRule::Relay},
        {"RpcSparkleClient", ClientCallRule::Relay},
        {"Plain", ClientCallRule::Relay},
        // Shared with a method of another direction: left to the receivers.
        {"RpcSharedClient", ClientCallRule::Relay},
        {"RpcNeverDeclaredClient", ClientCallRule::Unregistered},
        {"NeverDeclared", ClientCallRule::Unregistered},
    };
    for (const auto& c : cases)
    {
        // The filter knows hashes, not names, so both undeclared names count as Unregistered only
        // while their hashes match no registered method's.
        EXPECT_EQ(filter.RuleOf(RPCMethodCache::GetStableHashCode(c.name)), c.rule) << c.name;
    }
}

} // namespace
