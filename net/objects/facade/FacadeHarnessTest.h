#pragma once
// Test support: a room of the in-process harness with the server peer in it, templates of a view
// with an observed StateProbe ("Stateful") and of a view with an RpcProbe ("Probe"), and a record
// of what is logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Testing
{

// The in-process harness with the server peer in its room; each fixture names its own templates
// and plug-in limits through the hooks. What the test logs is kept in `log`.
class HarnessRoomTest : public FacadeProcessTest
{
protected:
    void SetUp() override
    {
        FacadeProcessTest::SetUp();
        harness = std::make_unique<NetworkPeerHarness>(FreeUdpPort());
        RegisterTemplates(*harness);
        if (HasFatalFailure())
        {
            return;
        }
        if (!RelayFilterOn())
        {
            NetworkHandler::SetClientCallRule(nullptr);
        }
        server = &harness->StartServer(Limits());
        ASSERT_TRUE(harness->PumpUntil([&] { return server->InRoom(); }));
        ASSERT_TRUE(harness->MarkServerPlayer());
        // The start-up lines are not the test's.
        log.Clear();
    }

    void TearDown() override
    {
        harness.reset();
        FacadeProcessTest::TearDown();
    }

    virtual void RegisterTemplates(NetworkPeerHarness&) {}
    virtual Server::ForwardLimits Limits() const { return {}; }
    virtual bool RelayFilterOn() const { return true; }

    NetworkPeer& Join(const std::string& userId)
    {
        NetworkPeer& peer = harness->AddClient(userId);
        EXPECT_TRUE(harness->PumpUntil([&] { return peer.InRoom(); }));
        return peer;
    }

    std::unique_ptr<NetworkPeerHarness> harness;
    NetworkPeer* server = nullptr;
};

// A view with an RpcProbe ("Probe") holding two child objects with a view each.
inline std::shared_ptr<const Engine::ObjectTemplate> ThreeViewTemplate()
{
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "Probe"},
          {"components", {{{"type", "CorvidNetworkView"}, {"id", 2}}, {{"type", "RpcProbe"}, {"id", 3}}}},
          {"children",
           {{{"id", 4}, {"name", "A"}, {"components", {{{"type", "CorvidNetworkView"}, {"id", 5}}}}},
            {{"id", 6}, {"name", "B"}, {"components", {{{"type", "CorvidNetworkView"}, {"id", 7}}}}}}}}}};
    Engine::LoadErrors errors("Probe");
    return Engine::ObjectTemplate::Parse(document, "Probe", errors);
}

class FacadeHarnessTest : public HarnessRoomTest
{
protected:
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        auto stateful = Template("Stateful", "StateProbe");
        auto probe = Template("Probe", "RpcProbe");
        ASSERT_NE(stateful, nullptr);
        ASSERT_NE(probe, nullptr);
        target.RegisterTemplate("Stateful", stateful);
        target.RegisterTemplate("Probe", probe);
    }

    template <class C> static C* Get(NetworkPeer& peer, std::int32_t viewId)
    {
        CorvidNetworkView* view = peer.View(viewId);
        return view ? view->GetSceneObject()->GetComponent<C>() : nullptr;
    }

    // A room object made by the server peer; waits until every peer in `others` holds it.
    std::int32_t SpawnRoomObject(const std::string& templateName, std::initializer_list<NetworkPeer*> others)
    {
        std::int32_t viewId = 0;
        server->Run(
            [&]
            {
                Engine::SceneObject* object = CorvidNetwork::InstantiateRoomObject(templateName, {}, {});
                viewId = object ? CorvidNetworkView::Get(*object)->ViewID() : 0;
            });
        EXPECT_NE(viewId, 0);
        EXPECT_TRUE(harness->PumpUntil(
            [&]
            {
                for (NetworkPeer* peer : others)
                {
                    if (!peer->View(viewId))
                    {
                        return false;
                    }
                }
                return true;
            }));
        return viewId;
    }

private:
    static std::shared_ptr<const Engine::ObjectTemplate> Template(const std::string& name,
                                                                  const std::string& component)
    {
        const nlohmann::json document = {{"root",
                                          {{"id", 1},
                                           {"name", name},
                                           {"components",
                                            {{{"type", "CorvidNetworkView"},
                                              {"id", 2},
                                              {"fields", {{"observableSearch", 1}, {"Synchronization", 1}}}},
                                             {{"type", component}, {"id", 3}}}}}}};
        Engine::LoadErrors errors(name);
        return Engine::ObjectTemplate::Parse(document, name, errors);
    }
};

} // namespace Corvid::Network::Testing
