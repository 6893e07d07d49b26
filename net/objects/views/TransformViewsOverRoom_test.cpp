#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/interest/ReadyMadeObservables.h"
#include "net/objects/views/CorvidTransformView.h"

namespace Corvid::Network::Testing
{
namespace
{

std::shared_ptr<const Engine::ObjectTemplate> PosedTemplate()
{
    const nlohmann::json document = {{"root",
                                      {{"id", 1},
                                       {"name", "Posed"},
                                       {"components",
                                        {{{"type", "CorvidNetworkView"},
                                          {"id", 2},
                                          {"fields", {{"observableSearch", 1}, {"Synchronization", 1}}}},
                                         {{"type", CorvidTransformView::TypeName}, {"id", 3}}}}}}};
    Engine::LoadErrors errors("Posed");
    return Engine::ObjectTemplate::Parse(document, "Posed", errors);
}

class TransformViewsOverRoomTest : public HarnessRoomTest
{
protected:
    void RegisterTemplates(NetworkPeerHarness& target) override
    {
        RegisterReadyMadeObservables();
        auto posed = PosedTemplate();
        ASSERT_NE(posed, nullptr);
        target.RegisterTemplate("Posed", posed);
        target.AllowClientTemplate("Posed");
    }

    static Engine::Transform* TransformOf(NetworkPeer& peer, std::int32_t viewId)
    {
        CorvidNetworkView* view = peer.View(viewId);
        return view ? view->GetTransform() : nullptr;
    }
};

TEST_F(TransformViewsOverRoomTest, ReceiverWithOtherSwitchesStopsTheMessageAndKeepsEarlierViews)
{
    NetworkPeer& a = Join("1001");
    NetworkPeer& b = Join("1002");
    for (int i = 0; i < 2; ++i)
    {
        a.Run([] { CorvidNetwork::Instantiate("Posed", {}, Engine::Quaternion::Identity()); });
    }
    const std::int32_t first = a.ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1;
    const std::int32_t second = first + 1;
    ASSERT_TRUE(harness->PumpUntil([&] { return server->View(second) && b.View(second); }));
    // The server's copy of the second object expects a scale section that the sender does not write.
    server->View(second)->GetSceneObject()->GetComponent<CorvidTransformView>()->m_SynchronizeScale = true;

    TransformOf(a, first)->SetPosition({1, 2, 3});
    TransformOf(a, second)->SetPosition({4, 5, 6});
    log.Clear();
    a.Run([] { CorvidNetwork::RunViewUpdate(); });
    ASSERT_TRUE(
        harness->PumpUntil([&] { return TransformOf(b, second)->Position() == Engine::Vector3(4, 5, 6); }));
    ASSERT_TRUE(harness->PumpUntil(
        [&] { return TransformOf(*server, first)->Position() == Engine::Vector3(1, 2, 3); }));
    harness->Settle();
    EXPECT_EQ(TransformOf(b, first)->Position(), Engine::Vector3(1, 2, 3));
    const auto errors = log.Lines(Engine::LogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error happened when deserialize the message. Make sure the serialize and "
                             "deserialize process in the ICorvidObservable implementation are matched."),
              std::string::npos);
}

} // namespace
} // namespace Corvid::Network::Testing
