#pragma once
// Test support: a room of the in-process harness with the server peer in it, templates of a view
// with an observed StateProbe ("Stateful") and of a view with an RpcProbe ("Probe"), and a record
// of the warnings and errors logged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/EngineTest.h"
#include "engine/services/MainThreadQueue.h"
#include "net/objects/facade/FacadeTestComponents.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Testing
{

class FacadeHarnessTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
        RegisterFacadeTestComponents();
        harness = std::make_unique<NetworkPeerHarness>(FreeUdpPort());
        auto stateful = Template("Stateful", "StateProbe");
        auto probe = Template("Probe", "RpcProbe");
        ASSERT_NE(stateful, nullptr);
        ASSERT_NE(probe, nullptr);
        harness->RegisterTemplate("Stateful", stateful);
        harness->RegisterTemplate("Probe", probe);
        server = &harness->StartServer();
        ASSERT_TRUE(harness->PumpUntil([&] { return server->InRoom(); }));
        ASSERT_TRUE(harness->MarkServerPlayer());
        _listener = Engine::Log::AddMainThreadListener(
            [this](std::string_view message, std::string_view, Engine::LogKind kind)
            {
                if (kind != Engine::LogKind::Log)
                {
                    problems.emplace_back(message);
                }
            });
    }

    void TearDown() override
    {
        Engine::Log::RemoveListener(_listener);
        harness.reset();
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }

    bool Logged(const std::string& part) const
    {
        for (const std::string& line : problems)
        {
            if (line.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    NetworkPeer& Join(const std::string& userId)
    {
        NetworkPeer& peer = harness->AddClient(userId);
        EXPECT_TRUE(harness->PumpUntil([&] { return peer.InRoom(); }));
        return peer;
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

    std::unique_ptr<NetworkPeerHarness> harness;
    NetworkPeer* server = nullptr;
    std::vector<std::string> problems;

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

    int _listener = 0;
};

} // namespace Corvid::Network::Testing
