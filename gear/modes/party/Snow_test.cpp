// Snowballs collected on the server for humans and bots alike, once per ball, and the snow trail's
// fading over the whole of a map that is not square.
#include "engine/rendering/RenderTexture.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/party/PartyTestSupport.h"
#include "gear/modes/party/SnowBall.h"
#include "gear/modes/party/SnowBuffer.h"
#include "net/objects/pools/INetworkTemplatePool.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;

// Registers the snowball template in an offline room and installs a flow double that keeps the
// scores by character.
class SnowTest : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        auto ball = store.LoadTemplate("templates/party_snowball.json");
        ASSERT_NE(ball, nullptr);
        CorvidNetwork::TemplatePool().RegisterTemplate(ball->Root().name, ball);
        flow = Flow<SnowFlowDouble>();
    }
    // Returns null when the factory makes nothing, so a test can tell a failed spawn from a ball
    // that was collected.
    SnowBall* Ball(Engine::Vector3 at = {})
    {
        Engine::SceneObject* object =
            GearFactory::Instance()->Generate("PartySnowBall", at, Engine::Quaternion::Identity());
        return object != nullptr ? object->GetComponent<SnowBall>() : nullptr;
    }
    static int Balls() { return static_cast<int>(Engine::Object::FindObjectsOfType<SnowBall>().size()); }

    SnowFlowDouble* flow = nullptr;
};

// Each character gets its own ball, so both scores must be 1; a server that counted only humans
// would leave the bot at 0.
TEST_F(SnowTest, AHumansAndABotsTouchEachScoreOnceOnADedicatedServer)
{
    ASSERT_TRUE(GearFactory::IsServer());
    SnowBall* first = Ball({0, 0, 0});
    SnowBall* second = Ball({5, 0, 0});
    ASSERT_NE(first, nullptr);
    Steps(1);
    GearCharacter human = Member("Human", 0, 1);
    GearCharacter bot = Member("Bot", 0, 2, Who::Bot);
    first->TriggerEnter(*human.collider);
    second->TriggerEnter(*bot.collider);
    EXPECT_EQ(flow->scores[&Character(human)], 1);
    EXPECT_EQ(flow->scores[&Character(bot)], 1);
    Steps(2);
    EXPECT_EQ(Balls(), 0) << "collected balls are removed";
}

// No step runs between the three touches, so the ball still exists for all of them. Only the first
// may count: A gets the point, and neither B nor A's second touch adds to it.
TEST_F(SnowTest, TwoCharactersOnOneBallInOneStepScoreOnce)
{
    SnowBall* ball = Ball();
    Steps(1);
    GearCharacter a = Member("A", 0, 1);
    GearCharacter b = Member("B", 0, 2, Who::Bot);
    ball->TriggerEnter(*a.collider);
    ball->TriggerEnter(*b.collider);
    ball->TriggerEnter(*a.collider);
    EXPECT_EQ(flow->Total(), 1);
    EXPECT_EQ(flow->scores[&Character(a)], 1);
}

// The ball is made while the peer is still a server, and the role changes only for the touch.
TEST_F(SnowTest, APhoneCollectsNothing)
{
    SnowBall* ball = Ball();
    Steps(1);
    As(RuntimeType::client);
    GearCharacter own = MakeCharacter("Own", Who::Own);
    ball->TriggerEnter(*own.collider);
    EXPECT_EQ(flow->Total(), 0);
    // Back in the server role, two steps give a removal time to show; the ball must still be
    // there.
    As(RuntimeType::server);
    Steps(2);
    EXPECT_EQ(Balls(), 1);
}

// Needs no room or flow: the map is an ordinary render texture that the test can write and read
// pixel by pixel.
class SnowBufferTest : public PartyTest
{
protected:
    SnowBuffer* Buffer(bool fade, int32_t width, int32_t height)
    {
        map = std::make_shared<Engine::RenderTexture>("SnowMap", width, height);
        auto* buffer = Engine::SceneObject::Create("Snow")->AddComponent<SnowBuffer>();
        buffer->SnowMap = map;
        buffer->FadeSnow = fade;
        buffer->FillTime = 1.0f;
        return buffer;
    }
    // Paints the whole map opaque black, so any brightness found later was added by the buffer.
    void Trail()
    {
        for (int32_t y = 0; y < map->Height(); ++y)
            for (int32_t x = 0; x < map->Width(); ++x)
                map->SetPixel(x, y, Engine::Color32{0, 0, 0, 255});
    }

    std::shared_ptr<Engine::RenderTexture> map;
};

// On a 16 by 4 map a fill with width and height swapped would miss the right-hand corners, which
// is why all four are checked.
TEST_F(SnowBufferTest, TheStartFillsTheMapAndEveryIntervalFadesAllOfANonSquareMap)
{
    Buffer(true, 16, 4);
    Steps(1);
    EXPECT_EQ(map->GetPixel(15, 3).r, 255) << "the start lays white over the map";
    Trail();
    Seconds(1.1f);
    // One layer at 60 percent over black gives about 153, well above 100, while an untouched pixel
    // stays 0.
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 3}, {15, 3}, {8, 2}})
        EXPECT_GT(map->GetPixel(x, y).r, 100) << x << "," << y;
}

// Three seconds would hold several fills at a FillTime of 1, so a pixel that is still 0 shows that
// none ran.
TEST_F(SnowBufferTest, WithFadeSnowOffNothingFadesAfterTheStartFill)
{
    Buffer(false, 8, 8);
    Steps(1);
    EXPECT_EQ(map->GetPixel(0, 0).r, 255);
    Trail();
    Seconds(3.0f);
    EXPECT_EQ(map->GetPixel(0, 0).r, 0);
    EXPECT_EQ(map->GetPixel(7, 7).r, 0);
}

} // namespace
} // namespace Wobbly::Testing
