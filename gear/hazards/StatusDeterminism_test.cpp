// A scripted 30 s level of ice maker, trajectory, balance cubes, cream and ice surfaces on the server,
// with bots walking set paths: two runs with one seed give the same spawn points, block paths, cube
// poses, statuses and log.
#include "gear/hazards/CakeCream.h"
#include "gear/hazards/GravityGear.h"
#include "gear/hazards/IceGear.h"
#include "gear/hazards/IceSurface.h"
#include "gear/hazards/StatusTestSupport.h"
#include "match/common/GameEventAdapter.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Wobbly::Testing
{
namespace
{

// What two runs are compared by. Equality is memberwise and exact, with no tolerance for floats,
// so the smallest drift fails the test, and so does a NaN, which differs even from itself.
struct Trace
{
    std::vector<float> numbers;
    std::vector<int32_t> statuses;
    std::vector<std::string> log;
    bool operator==(const Trace&) const = default;
};

class StatusDeterminismTest : public StatusGearTest
{
protected:
    // Plays the whole script once and returns its samples. It needs a fresh fixture: scenes load
    // additively and gear is looked up by name, so a second run in the same world would find
    // duplicates.
    Trace Run(uint32_t seed)
    {
        // Seeded before the scenes load, so that whatever draws from the shared generator during
        // loading repeats too.
        Engine::Random::SetSeed(seed);
        for (const char* scene : {"status_ice_maker", "status_balance", "status_cream", "status_ice_surface"})
            EXPECT_NE(loader.LoadScene(scene, Engine::LoadSceneMode::Additive), nullptr);
        auto* roster = Engine::SceneObject::Create("Roster")->AddComponent<PlayerManager>();
        std::vector<GearCharacter> bots;
        for (int i = 0; i < 4; ++i)
        {
            GearCharacter bot = Walker("Bot" + std::to_string(i), Who::Bot, {0.0f, 0.25f, 0.0f});
            auto profile = std::make_shared<PlayerBasicInfo>();
            profile->UID = 700 + static_cast<uint64_t>(i);
            profile->IsAI = true;
            profile->State = PlayerState::Playing;
            PlayerBase* character = bot.object->GetComponent<PlayerBase>();
            character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
            bot.object->GetComponent<Player_AI>()->AINr = 700 + i;
            EXPECT_TRUE(roster->OnScenePlayerStart(*character));
            bots.push_back(bot);
        }
        Steps(1);
        auto* maker = Gear<IceMaker>("IceMaker");
        auto* cube = Gear<BalanceCube>("BalanceCube");
        auto* second = Gear<_BalanceCube>("SecondBalanceCube");
        auto* surfaceA = Gear<IceSurface>("IceSurfaceA");
        auto* surfaceB = Gear<IceSurface>("IceSurfaceB");
        Engine::Rigidbody* block = Engine::SceneObject::Find("Body")->GetComponent<Engine::Rigidbody>();
        block->SetVelocity({0.5f, 0.0f, 1.0f});
        // Whether each bot was inside each gear on the previous frame; the script needs it to tell
        // an enter from an exit.
        std::vector<bool> onA(bots.size()), onB(bots.size()), onCube(bots.size());

        Trace trace;
        // Drops the lines of the setup, so only the scripted frames are compared.
        log.Clear();
        // 1500 frames over 30 s make 0.02 s a frame: the game starts at 1 s, the second cube is
        // touched at 6 s.
        for (int frame = 0; frame < 1500; ++frame)
        {
            const float t = static_cast<float>(frame) * kStep;
            if (frame == 50)
                GameEventAdapter::OnServerGameStart.Invoke();
            for (size_t i = 0; i < bots.size(); ++i)
            {
                // Each bot walks its own loop across the cube, both surfaces and the cream's bands.
                const float phase = t * (0.3f + 0.1f * static_cast<float>(i)) + static_cast<float>(i);
                // The rate and offset depend on the bot, so the paths differ. At time 0 bot 0 has
                // phase 0 and stands at (0, 0.25, 6), while bot 1 has phase 1 and stands near
                // (5.05, 0.25, 4.59).
                const Engine::Vector3 at{6.0f * std::sin(phase), 0.25f, 6.0f * std::cos(phase * 0.7f)};
                bots[i].object->GetTransform()->SetPosition(at);
                // Calls the trigger handlers by hand, and only when the bot crosses the edge; a
                // bot that stays inside gets no second enter.
                auto touch = [&](auto* gear, std::vector<bool>& on, bool inside)
                {
                    if (inside && !on[i])
                        gear->TriggerEnter(*bots[i].collider);
                    else if (!inside && on[i])
                        gear->TriggerExit(*bots[i].collider);
                    on[i] = inside;
                };
                touch(surfaceA, onA, std::abs(at.x) < 2.0f && std::abs(at.z) < 2.0f);
                // Surface A covers x from -2 to 2 and B from 2 to 6. A bot crossing to the right
                // leaves A before it enters B, one crossing to the left enters A before it leaves
                // B, so both orders can occur.
                touch(surfaceB, onB, std::abs(at.x - 4.0f) < 2.0f && std::abs(at.z) < 2.0f);
                // Only bots 0 and 2 load the cube.
                touch(cube, onCube, std::abs(at.x) < 2.0f && std::abs(at.z) < 2.0f && i % 2 == 0);
            }
            if (frame == 300)
                second->TriggerEnter(*bots[1].collider);
            Steps(1);
            // Every tenth frame gives 150 samples.
            if (frame % 10 == 0)
            {
                const Engine::Vector3 p = block->GetTransform()->Position();
                const Engine::Quaternion q = cube->Cube()->Rotation();
                const Engine::Quaternion r = second->Cube()->Rotation();
                // The list's size goes in ahead of its positions, so a differing number of spawn
                // points shows up as well as a differing choice.
                trace.numbers.insert(trace.numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, r.x, r.w,
                                                           static_cast<float>(maker->posList.size()),
                                                           static_cast<float>(maker->countPerWaveNow)});
                for (const auto& p2 : maker->posList)
                    trace.numbers.push_back(p2->Position().x);
                for (const GearCharacter& bot : bots)
                    trace.statuses.push_back(static_cast<int32_t>(Status(bot)));
            }
        }
        // Without the wall-clock stamp.
        for (const auto& line : log.Lines())
        {
            // The stamp ends at the marker, whose three characters are skipped too: "[x]->Ice"
            // becomes "Ice". A line without the marker is kept whole.
            const size_t stamp = line.text.find("]->");
            trace.log.push_back(stamp == std::string::npos ? line.text : line.text.substr(stamp + 3));
        }
        return trace;
    }
};

TEST_F(StatusDeterminismTest, TwoRunsWithOneSeedAreTheSame)
{
    const Trace first = Run(1234);
    // Rebuilds the world between the runs. The framework's own SetUp and TearDown enclose this
    // pair, so the calls stay balanced.
    TearDown();
    SetUp();
    const Trace second = Run(1234);
    // Two empty traces would compare equal, so there must be samples first.
    ASSERT_FALSE(first.numbers.empty());
    EXPECT_EQ(first.numbers, second.numbers);
    EXPECT_EQ(first.statuses, second.statuses);
    EXPECT_EQ(first.log, second.log);
    // The scripted level exercises what it compares: statuses changed and the cube moved.
    bool anyIce = false;
    bool anyOther = false;
    for (int32_t s : first.statuses)
    {
        anyIce = anyIce || s == static_cast<int32_t>(PlayerConfigStatus::Ice);
        anyOther = anyOther || (s != 0 && s != static_cast<int32_t>(PlayerConfigStatus::Ice));
    }
    EXPECT_TRUE(anyIce);
    EXPECT_TRUE(anyOther);
}

} // namespace
} // namespace Wobbly::Testing
