/*
 * Checks how the network monitor accounts for the bytes of serialized views. A view with two
 * observed components is written through the facade with the monitor off, on and off again, and
 * the monitor's keys, counts and sizes are read after each flush. A second test measures slices of
 * a writer's values directly. The monitor and the facade keep process-wide state, so the fixture
 * resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestComponents.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/room/monitor/NetworkMonitor.h"

namespace Corvid::Network::Testing
{
namespace
{

// Writes a three-byte array: 7 bytes on the wire.
class BlobProbe : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo&) override
    {
        writer.Write(Value(std::vector<std::uint8_t>{1, 2, 3}));
    }
    void OnCorvidDeserializeView(CorvidReader&, const CorvidMessageInfo&) override {}
};

class ViewMonitorTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
        NetworkMonitor::Reset();
        double now = 0;
        // The lambda owns its copy of now, so it outlives SetUp. Each reading is 10 more than the
        // last (10, 20, 30), which keeps the monitor independent of real time.
        NetworkMonitor::SetClock([now]() mutable { return now += 10; });
        // Drops what setup logged, so that the warning checks see only the test's own lines.
        log.Clear();
    }
    void TearDown() override
    {
        NetworkMonitor::SetClock(nullptr);
        NetworkMonitor::Reset();
        CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }

    Engine::LogCapture log;
};

TEST_F(ViewMonitorTest, EachObservedComponentIsFiledWithTheBytesItWroteOnlyWhileTheMonitorIsOn)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Crate");
    auto* view = object->AddComponent<CorvidNetworkView>();
    auto* state = object->AddComponent<StateProbe>();
    auto* blob = object->AddComponent<BlobProbe>();
    view->ObservedComponents = {Engine::Ref<Engine::Component>(state), Engine::Ref<Engine::Component>(blob)};
    view->SetViewID(20001);

    CorvidNetwork::OnSerializeWrite(*view);
    NetworkMonitor::FLush();
    EXPECT_TRUE(NetworkMonitor::Keys().empty()) << "monitor off: nothing filed";

    CorvidNetwork::SetEnableNetworkMonitor(true);
    CorvidNetwork::OnSerializeWrite(*view);
    CorvidNetwork::OnSerializeWrite(*view);
    NetworkMonitor::FLush();
    // A key joins the object name, view id and component type; the order follows
    // ObservedComponents.
    EXPECT_EQ(NetworkMonitor::Keys(),
              (std::vector<std::string>{"S-Crate-20001-StateProbe", "S-Crate-20001-BlobProbe"}));
    EXPECT_EQ(NetworkMonitor::Counts(), (std::vector<int>{2, 2}));
    // Sizes per key: an int and a float (8 bytes), a length and three bytes (7); the view id is
    // nobody's.
    ASSERT_FALSE(NetworkMonitor::Data().empty());
    const std::vector<float>& column = NetworkMonitor::Data().back();
    ASSERT_EQ(column.size(), 2u);
    // Both passes add up in one column: 2 * 8 = 16 bytes for the state and 2 * 7 = 14 for the
    // blob. Stored values are scaled down, hence the multiplication.
    EXPECT_FLOAT_EQ(column[0] * NetworkMonitor::scale, 16.0f);
    EXPECT_FLOAT_EQ(column[1] * NetworkMonitor::scale, 14.0f);
    // The view id, the int, the float and the byte array make four; the second pass replaces the
    // first one's values instead of appending to them.
    EXPECT_EQ(view->syncValues.size(), 4u) << "the values sent are those written";
    EXPECT_TRUE(log.Lines(Engine::LogKind::Warning).empty());

    CorvidNetwork::SetEnableNetworkMonitor(false);
    CorvidNetwork::OnSerializeWrite(*view);
    NetworkMonitor::FLush();
    EXPECT_TRUE(NetworkMonitor::Keys().empty());
}

TEST_F(ViewMonitorTest, ByteSizeOfASliceRunningPastTheEndWarnsAndCountsWhatIsThere)
{
    std::vector<Value> values;
    CorvidWriter writer(values);
    writer.Write(Value(std::int32_t{1}));
    writer.Write(Value(std::string("ab")));
    writer.Write(Value(true));
    EXPECT_EQ(writer.ByteSize(0, 3), 4u + 8u + 1u);
    EXPECT_EQ(writer.ByteSize(1, 1), 8u);
    EXPECT_TRUE(log.Lines(Engine::LogKind::Warning).empty());
    // Asks for five slots from index 2 of a three-value list, so only the bool's single byte is
    // counted.
    EXPECT_EQ(writer.ByteSize(2, 5), 1u);
    ASSERT_EQ(log.Lines(Engine::LogKind::Warning).size(), 1u);
    EXPECT_NE(log.Lines(Engine::LogKind::Warning)[0].find("Too many slots to calculate"), std::string::npos);
}

} // namespace
} // namespace Corvid::Network::Testing
