// Two runs of a scripted minute of a level with throwers and spawners, from one seed, spawn the same
// objects at the same places, give them the same paths and make the same calls.
#include "gear/hazards/Bubbles.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/SmallSpawners.h"
#include "gear/hazards/ThrowerTestSupport.h"
#include "gear/hazards/WallCreator.h"
#include "gear/hazards/WoodLogs.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace Wobbly::Testing
{
namespace
{

// Holds the templates for the spawners and the Run method, which turns one scripted level into
// text so that two runs can be compared as strings.
class ThrowerDeterminismTest : public ThrowerSpawnTest
{
protected:
    void SetUp() override
    {
        ThrowerSpawnTest::SetUp();
        Templates({"throwers_log_normal", "throwers_log_elastic", "throwers_log_simple", "throwers_bubble",
                   "throwers_bomb", "throwers_boomerang", "throwers_air_box"});
        auto wall = store.LoadTemplate("templates/throwers_wall.json");
        ASSERT_NE(wall, nullptr);
        // The four names share one loaded template, so whichever of them a spawn asks for, the
        // same content is found.
        for (const char* name : {"bigobstacle01", "bigobstacle02", "bigobstacle03", "bigobstacle04"})
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, wall);
    }
    // One decimal is kept, so 1.23 is written as 1.2 and differences smaller than the rounding do
    // not show in the trace.
    static std::string At(Engine::Vector3 p)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
        return text;
    }
    // One scripted minute from the seed: what appeared each frame, where, with which path.
    std::string Run(uint32_t seed)
    {
        // Seeded before the scenes load, so that random draws made while they load or start are
        // repeated too.
        Engine::Random::SetSeed(seed);
        EXPECT_NE(loader.LoadScene("throwers_logs"), nullptr);
        EXPECT_NE(loader.LoadScene("throwers_walls", Engine::LoadSceneMode::Additive), nullptr);
        EXPECT_NE(loader.LoadScene("throwers_bubbles", Engine::LoadSceneMode::Additive), nullptr);
        // One step lets the loaded components start before their settings are changed; the changes
        // in turn come before the game start event below.
        Steps(1);
        Gear<WoodLogSpawner>("LogSpawner")->beforeStart = 0.5f;
        Gear<WallCreator>("WallCreator")->interval = 1.5f;
        GameEventAdapter::OnServerGameStart.Invoke();
        Gear<BoomerangTransmitterGear>("Launcher")->ResetGear();
        std::string trace;
        // Ids already traced. An object gets a line only in the first frame it is met, and one
        // reused under the same id gets no second line.
        std::set<int32_t> seen;
        int32_t setUps = 0;
        for (int frame = 0; frame < 3000; ++frame)
        {
            Steps(1);
            // The frame's new lines in a fixed order, whatever order the objects are listed in.
            std::vector<std::string> lines;
            std::string line;
            for (Engine::Transform* root : AllRoots())
            {
                Engine::SceneObject* object = root->GetSceneObject();
                const std::string& name = object->GetName();
                const bool spawned = name.find("(Clone)") != std::string::npos;
                // The name is tested first, so objects placed by the scenes are skipped without
                // entering the set.
                if (!spawned || !seen.insert(object->GetInstanceId()).second)
                    continue;
                line = std::to_string(frame) + " " + name + " " + At(root->Position());
                // A statue's line also carries its number of way points and the last of them; an
                // empty path gives "path 0" and no position.
                if (auto* statue = object->GetComponent<MoveableBorderForStatue>())
                    line += " path " + std::to_string(statue->wayPointList.size()) + " " +
                            (statue->wayPointList.empty() ? "" : At(statue->wayPointList.back().position));
                lines.push_back(line);
            }
            // Logs under the spawner are not roots, so the loop above misses them. Sharing the
            // same set keeps an object met in both loops from being traced twice.
            for (Engine::Transform* logs : {Engine::SceneObject::Find("LogSpawner")->GetTransform()})
                for (WoodLog* log : logs->GetSceneObject()->GetComponentsInChildren<WoodLog>(true))
                    if (seen.insert(log->GetSceneObject()->GetInstanceId()).second)
                        lines.push_back(std::to_string(frame) + " log " + std::to_string(log->woodIndex) +
                                        " " + (log->IsElastic() ? "elastic " : "normal ") +
                                        At(log->endPosition));
            std::sort(lines.begin(), lines.end());
            for (const std::string& each : lines)
                trace += each + "\n";
            // PathSetUps is a running total, so the difference from the last frame is traced:
            // going from 4 to 6 in frame 120 gives "120 RpcInitWall x2".
            const int32_t now = Gear<WallCreator>("WallCreator")->PathSetUps();
            if (now != setUps)
                trace += std::to_string(frame) + " RpcInitWall x" + std::to_string(now - setUps) + "\n";
            setUps = now;
        }
        // Clears the world so that the second run does not trace or meet what the first one left.
        for (Engine::Transform* root : AllRoots())
            Engine::Object::DestroyImmediate(root->GetSceneObject());
        return trace;
    }
    // Lists the parentless transforms, inactive ones included. The object named GearFactory is
    // left out, so Run neither traces nor destroys it.
    static std::vector<Engine::Transform*> AllRoots()
    {
        std::vector<Engine::Transform*> roots;
        for (Engine::Transform* t : Engine::Object::FindObjectsOfType<Engine::Transform>(true))
            if (t->GetParent() == nullptr && t->GetSceneObject()->GetName() != "GearFactory")
                roots.push_back(t);
        return roots;
    }
};

TEST_F(ThrowerDeterminismTest, TwoRunsOfAScriptedMinuteWithOneSeedSpawnAndCallTheSame)
{
    const std::string first = Run(1234);
    const std::string second = Run(1234);
    // Two empty traces would be equal as well, so the length and the three searches below make
    // sure that walls, bubbles and logs really took part.
    EXPECT_GT(first.size(), 1000u) << first;
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("RpcInitWall"), std::string::npos);
    EXPECT_NE(first.find("Bubble"), std::string::npos);
    EXPECT_NE(first.find(" log 2 normal"), std::string::npos);
}

} // namespace
} // namespace Wobbly::Testing
