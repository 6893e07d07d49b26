// A handler learns which actor's received call it runs; outside a received call there is none.
#include "engine/assets/ComponentRegistry.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <gtest/gtest.h>

namespace Corvid::Network::Testing
{
namespace
{

constexpr const char* kSenderProbe = "SenderProbe";
constexpr std::int32_t kProbeView = 10001; // the server participant's first view

class SenderProbe : public NetworkViewBehaviour
{
public:
    std::vector<std::int32_t> senders;
    void Ping() { senders.push_back(CorvidNetwork::RpcSenderActorNr()); }

    CORVID_RPC_CLASS(SenderProbe, NetworkViewBehaviour,
                     RpcMethod::Of<&SenderProbe::Ping>("Ping", RpcDirection::Unrestricted))
};

class RpcSenderTest : public HarnessRoomTest
{
protected:
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        Engine::ComponentRegistry::Register<SenderProbe>(kSenderProbe);
        const nlohmann::json document = {
            {"root",
             {{"id", 1},
              {"name", kSenderProbe},
              {"components",
               {{{"type", "CorvidNetworkView"}, {"id", 2}}, {{"type", kSenderProbe}, {"id", 3}}}}}}};
        Engine::LoadErrors errors(kSenderProbe);
        auto probe = Engine::ObjectTemplate::Parse(document, kSenderProbe, errors);
        ASSERT_NE(probe, nullptr);
        target.RegisterTemplate(kSenderProbe, probe);
    }
    static SenderProbe* ProbeOf(NetworkPeer& peer)
    {
        CorvidNetworkView* view = peer.View(kProbeView);
        return view ? view->GetSceneObject()->GetComponent<SenderProbe>() : nullptr;
    }
};

TEST_F(RpcSenderTest, AReceivedCallNamesItsSenderAndALocalOneNobody)
{
    NetworkPeer& phone = Join("1001");
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return phone.Run([] { return CorvidNetwork::ServerPlayerNr(); }) == server->ActorNumber(); }));
    server->Run([] { CorvidNetwork::Instantiate(kSenderProbe, {}, {}); });
    ASSERT_TRUE(harness->PumpUntil([&] { return phone.View(kProbeView) != nullptr; }));

    phone.Run([&] { phone.View(kProbeView)->RPC("Ping", RpcTarget::Others); });
    ASSERT_TRUE(harness->PumpUntil([&] { return !ProbeOf(*server)->senders.empty(); }));
    EXPECT_EQ(ProbeOf(*server)->senders.front(), phone.ActorNumber());

    server->Run([&] { ProbeOf(*server)->Ping(); });
    EXPECT_EQ(ProbeOf(*server)->senders.back(), -1);
    server->Run([] { EXPECT_EQ(CorvidNetwork::RpcSenderActorNr(), -1); });
}

} // namespace
} // namespace Corvid::Network::Testing
