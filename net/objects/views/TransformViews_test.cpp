#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/views/CorvidMessageInfo.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidPredictingTransformView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/objects/views/CorvidTransformView.h"

namespace Corvid::Network::Testing
{
namespace
{

// A controlled object and its copy, with one server clock that the test moves by hand. A pass
// writes the controller's values, encodes them as the message would and lets the copy read them.
template <class View> struct Pair
{
    Pair()
    {
        mine = Make(true);
        copy = Make(false);
    }

    View* Make(bool controlled)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(controlled ? "Mine" : "Copy");
        object->AddComponent<CorvidNetworkView>()->SetIsMine(controlled);
        View* view = object->AddComponent<View>();
        view->clock.serverTime = [this] { return now; };
        return view;
    }

    // One send pass; the copy reads it as sent at `sent` (default: now). Returns the encoded bytes.
    std::vector<std::uint8_t> Pass(std::optional<std::int32_t> sent = std::nullopt)
    {
        std::vector<Value> values;
        CorvidWriter writer(values);
        mine->OnCorvidSerializeView(writer, CorvidMessageInfo{});
        MessageWriter body;
        EXPECT_TRUE(writer.DrainToMessageWriter(body));
        std::vector<std::uint8_t> bytes(body.Bytes().begin(), body.Bytes().end());
        Deliver(bytes, sent.value_or(now));
        return bytes;
    }

    void Deliver(const std::vector<std::uint8_t>& bytes, std::int32_t sent)
    {
        MessageReader message(bytes);
        CorvidReader reader(message);
        copy->OnCorvidDeserializeView(reader, CorvidMessageInfo{sent});
        EXPECT_TRUE(reader.Ok());
    }

    Engine::Vector3 MinePosition() const { return mine->GetTransform()->Position(); }
    Engine::Vector3 CopyPosition() const { return copy->GetTransform()->Position(); }
    void Move(Engine::Vector3 to) { mine->GetTransform()->SetPosition(to); }

    std::int32_t now = 10000;
    View* mine = nullptr;
    View* copy = nullptr;
};

std::vector<std::uint8_t> Floats(std::initializer_list<float> values,
                                 std::initializer_list<std::uint8_t> prefix = {})
{
    MessageWriter body;
    for (const std::uint8_t b : prefix)
    {
        body.Write(b);
    }
    for (const float v : values)
    {
        body.Write(v);
    }
    return {body.Bytes().begin(), body.Bytes().end()};
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

bool Finite(Engine::Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class TransformViewsTest : public FacadeProcessTest
{
public:
    Engine::LogCapture& Log() { return log; }
};

TEST_F(TransformViewsTest, WriteReadAndFollow)
{
    using Plain = Pair<CorvidTransformView>;
    using Predicting = Pair<CorvidPredictingTransformView>;
    struct Case
    {
        const char* name;
        std::function<void(TransformViewsTest&)> run;
    };
    const Case cases[] = {
        {"1 unit per pass, an update 50 ms late puts the target 0.5 ahead, closed in 0.1 s",
         [](TransformViewsTest&)
         {
             Plain p;
             p.Pass(); // first update snaps
             for (int i = 1; i <= 3; ++i)
             {
                 p.Move({static_cast<float>(i), 0, 0});
                 p.now += 100;
                 const auto bytes = p.Pass();
                 EXPECT_EQ(bytes.size(), 36u); // position, direction, rotation
                 EXPECT_FLOAT_EQ(p.copy->m_Direction.x, 1.0f);
                 Frames(5, 0.02f);
             }
             EXPECT_NEAR(p.CopyPosition().x, 3.0f, 1e-4f);
             p.Move({4, 0, 0});
             p.now += 100;
             p.Pass(p.now - 50);
             EXPECT_NEAR(p.copy->m_NetworkPosition.x, 4.5f, 1e-4f);
             EXPECT_NEAR(p.copy->m_Distance, 1.5f, 1e-4f);
             Frames(3, 0.02f);
             EXPECT_LT(p.CopyPosition().x, 4.5f - 0.1f);
             Frames(2, 0.02f);
             EXPECT_NEAR(p.CopyPosition().x, 4.5f, 1e-3f);
         }},
        {"constant velocity sends only the three header bytes until a turn or 2 s",
         [](TransformViewsTest&)
         {
             Predicting p;
             p.mine->m_SynchronizeScale = true;
             p.copy->m_SynchronizeScale = true;
             std::vector<std::size_t> sizes;
             for (int i = 0; i < 25; ++i)
             {
                 p.Move({static_cast<float>(i), 0, 0});
                 p.now += 100;
                 sizes.push_back(p.Pass().size());
                 Frames(1, 0.1f);
             }
             // A forced send at start, one that fixes the speed, then headers only until 2 s.
             EXPECT_GT(sizes[0], 3u);
             EXPECT_GT(sizes[1], 3u);
             for (int i = 2; i < 20; ++i)
             {
                 EXPECT_EQ(sizes[i], 3u) << "pass " << i;
             }
             EXPECT_GT(*std::max_element(sizes.begin() + 20, sizes.end()), 3u);
             // The copy follows the predicted path between updates, one send interval behind.
             p.now += 50;
             Frames(1, 0.02f);
             EXPECT_NEAR(p.CopyPosition().x, 23.5f, 1e-3f);
             // A turn sends again.
             p.Move({24, 0, 1});
             p.now += 50;
             EXPECT_GT(p.Pass().size(), 3u);
         }},
        {"an update 5 ms older than the last accepted is skipped, one 200000 ms older accepted",
         [](TransformViewsTest&)
         {
             Predicting p;
             p.Move({1, 0, 0});
             p.Pass(300000);
             EXPECT_EQ(p.copy->m_LastPositionSentSeverTimestamp, 300000);
             EXPECT_FLOAT_EQ(p.copy->m_NetworkPosition.x, 1.0f);
             p.mine->m_LastForceSyncTIme = -1000.0f;
             p.Move({2, 0, 0});
             p.Pass(300000 - 5);
             EXPECT_FLOAT_EQ(p.copy->m_NetworkPosition.x, 1.0f);
             EXPECT_EQ(p.copy->m_LastPositionSentSeverTimestamp, 300000);
             p.mine->m_LastForceSyncTIme = -1000.0f;
             p.Move({3, 0, 0});
             p.Pass(300000 - 200000);
             EXPECT_FLOAT_EQ(p.copy->m_NetworkPosition.x, 3.0f);
             EXPECT_EQ(p.copy->m_LastPositionSentSeverTimestamp, 100000);
         }},
        {"no update for 0.5 s freezes the copy, a new one restarts it",
         [](TransformViewsTest&)
         {
             Predicting p;
             p.Move({0, 0, 0});
             p.Pass();
             p.Move({1, 0, 0});
             p.now += 100;
             p.Pass(); // 10 units a second from here
             p.now += 400;
             Frames(1, 0.02f);
             const float moving = p.CopyPosition().x;
             // Extrapolated one send interval behind the controller's last position.
             EXPECT_NEAR(moving, 4.0f, 1e-3f);
             p.now += 200; // 0.6 s since the last update
             Frames(1, 0.02f);
             EXPECT_FLOAT_EQ(p.CopyPosition().x, moving);
             p.mine->m_LastForceSyncTIme = -1000.0f;
             p.Move({10, 0, 0});
             p.Pass();
             const float placed = p.CopyPosition().x;
             p.now += 100;
             Frames(1, 0.02f);
             EXPECT_GT(p.CopyPosition().x, placed + 1.0f);
         }},
        {"headers 128, 0 then 128, 129 from a counter at 0",
         [](TransformViewsTest&)
         {
             Predicting p;
             p.mine->m_LastForceSyncTIme = Engine::Time::RealtimeSinceStartup();
             p.Move({1, 0, 0});
             const auto first = p.Pass();
             ASSERT_EQ(first.size(), 1u + 24u + 1u);
             EXPECT_EQ(first.front(), 128);
             EXPECT_EQ(first.back(), 0);
             p.Move({2, 0, 0});
             p.mine->GetTransform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
             p.now += 100;
             const auto second = p.Pass();
             ASSERT_EQ(second.size(), 1u + 24u + 1u + 12u);
             EXPECT_EQ(second[0], 128);
             EXPECT_EQ(second[25], 129);
         }},
        {"a zero pass interval keeps the previous velocity",
         [](TransformViewsTest&)
         {
             Predicting p;
             p.Pass();
             p.Move({1, 0, 0});
             p.now += 100;
             p.Pass();
             EXPECT_NEAR(p.mine->m_Velocity.x, 10.0f, 1e-3f);
             p.Move({2, 0, 0});
             p.Pass(); // same millisecond
             EXPECT_NEAR(p.mine->m_Velocity.x, 10.0f, 1e-3f);
             EXPECT_TRUE(Finite(p.copy->m_Velocity));
             EXPECT_TRUE(Finite(p.CopyPosition()));
         }},
        {"a NaN position is read but not applied, with one warning per view",
         [](TransformViewsTest& test)
         {
             Plain p;
             p.Move({1, 2, 3});
             p.Pass();
             const std::size_t warnings = test.Log().Lines(Engine::LogKind::Warning).size();
             for (int i = 0; i < 2; ++i)
             {
                 p.Deliver(Floats({nan, 0, 0, 0, 0, 0, 0, 0, 0}), p.now);
             }
             p.Deliver(Floats({1, 2, 3, 0, 0, 0, 0, nan, 0}), p.now);
             Frames(3, 0.02f);
             EXPECT_EQ(p.CopyPosition(), Engine::Vector3(1, 2, 3));
             EXPECT_TRUE(Finite(p.copy->GetTransform()->EulerAngles()));
             EXPECT_EQ(p.copy->RefusedUpdates(), 3u);
             EXPECT_EQ(test.Log().Lines(Engine::LogKind::Warning).size(), warnings + 1);

             Predicting q;
             q.Pass();
             for (const float x : {0.0f, 1e30f})
             {
                 std::vector<std::uint8_t> bytes = Floats({x, 0, 0, x == 0.0f ? nan : 0.0f, 0, 0}, {128});
                 bytes.push_back(0); // rotation left out
                 q.Deliver(bytes, q.now);
             }
             q.now += 100;
             Frames(1, 0.02f);
             EXPECT_TRUE(Finite(q.CopyPosition()));
             EXPECT_EQ(q.copy->RefusedUpdates(), 2u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Reset();
        c.run(*this);
    }
}

} // namespace
} // namespace Corvid::Network::Testing
