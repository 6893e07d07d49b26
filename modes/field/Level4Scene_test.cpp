// The authored ball pitch level 4 as its gear and bots read it. Its balls are the predicted kind, which
// move only through the command scheduler: a flow that leaves prediction off freezes every ball where
// it was emitted and no goal is ever scored. The pitch lies turned a quarter turn under "Field": the
// goals, team starts and defend volumes must still face each other the way the director assumes.
#include "bots/level/NpcReviseTarget.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "modes/field/CorvidGameFlowManager_Ball.h"
#include "modes/field/SceneJsonTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Wobbly::Testing
{
namespace
{

using Engine::Quaternion;
using Engine::Vector3;

Vector3 Vec(const nlohmann::json& v)
{
    return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

struct Pose
{
    Vector3 position = Vector3::Zero();
    Quaternion rotation = Quaternion::Identity();
    Vector3 Forward() const { return rotation * Vector3::Forward(); }
};

struct Goal
{
    std::string type;
    int32_t groupIndex = -1;
    Pose pose;
};

class Level4Scene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = ReadContent("scenes/level_4_art.json");
        for (const nlohmann::json& object : scene.at("objects"))
            Walk(object, Pose{});
    }
    void Walk(const nlohmann::json& object, const Pose& parent)
    {
        Pose local;
        if (const auto t = object.find("transform"); t != object.end())
        {
            if (t->contains("position"))
                local.position = Vec(t->at("position"));
            if (t->contains("rotation"))
            {
                const nlohmann::json& q = t->at("rotation");
                local.rotation = Quaternion(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(),
                                            q[3].get<float>());
            }
        }
        const Pose world{parent.position + parent.rotation * local.position, parent.rotation * local.rotation};
        for (const char* type : {"SpeedBallGate", "SpeedBallGateCmd"})
            if (const nlohmann::json* gate = Component(object, type))
                goals.push_back({type, gate->at("fields").at("groupIndex").get<int32_t>(), world});
        if (const nlohmann::json* start = Component(object, "StartPointRegister_Pearl"))
            starts[start->at("fields").at("groupIndex").get<int32_t>()].push_back(world.position);
        if (const nlohmann::json* area = Component(object, "DefendArea"))
            defends[area->at("fields").at("tag").get<std::string>()].push_back(world.position);
        if (const nlohmann::json* emitter = Component(object, "SpeedBallEmitter"))
            for (const char* field : {"smallBallTemplate", "mediumBallTemplate", "goldBallTemplate"})
                ballTemplates.push_back(emitter->at("fields").at(field).get<std::string>());
        if (object.value("name", "") == "Pitch")
        {
            pitchCentre = world.position;
            const Vector3 size = Vec(Component(object, "BoxCollider")->at("fields").at("size"));
            pitchHalf = world.rotation * (size * 0.5f);
        }
        if (const nlohmann::json* found = Component(object, CorvidGameFlowManager_Ball::TypeName))
            flow = found->at("fields");
        for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
            Walk(child, world);
    }
    static float MeanX(const std::vector<Vector3>& points)
    {
        float sum = 0.0f;
        for (const Vector3& p : points)
            sum += p.x;
        return points.empty() ? 0.0f : sum / static_cast<float>(points.size());
    }

    nlohmann::json scene;
    nlohmann::json flow;
    std::vector<Goal> goals;
    std::map<int32_t, std::vector<Vector3>> starts;
    std::map<std::string, std::vector<Vector3>> defends;
    std::vector<std::string> ballTemplates;
    Vector3 pitchCentre = Vector3::Zero();
    Vector3 pitchHalf = Vector3::Zero();
};

TEST_F(Level4Scene, PredictedBallsAndGoalsComeWithTheFlowsPredictionOn)
{
    ASSERT_TRUE(flow.is_object());
    ASSERT_EQ(ballTemplates.size(), 3u);
    ASSERT_EQ(goals.size(), 2u);
    const bool prediction = flow.value("predictionEnabled", false);
    for (const std::string& name : ballTemplates)
    {
        SCOPED_TRACE(name);
        const nlohmann::json ball = ReadContent("templates/" + name + ".json").at("root");
        const bool predicted = Component(ball, "SpeedBallCmd") != nullptr;
        ASSERT_TRUE(predicted || Component(ball, "SpeedBall") != nullptr);
        // A predicted ball steps only through the command scheduler, which the flow switches.
        EXPECT_EQ(predicted, prediction) << "a ball that never steps is never kicked nor scored";
        for (const Goal& goal : goals)
            EXPECT_EQ(goal.type, predicted ? "SpeedBallGateCmd" : "SpeedBallGate")
                << "a goal pulls only the ball kind it is made for";
    }
}

TEST_F(Level4Scene, TheSpeedItemEveryoneGetsIsOneTheLevelsItemManagerCanMake)
{
    ASSERT_TRUE(flow.is_object());
    // Without the item in the level's item manager a press of the item button makes no item object.
    const std::string manager = flow.value("itemManagerTemplate", "");
    ASSERT_FALSE(manager.empty());
    const nlohmann::json managerTemplate = ReadContent(manager + ".json");
    const nlohmann::json* list = Component(managerTemplate.at("root"), "ItemManager");
    ASSERT_NE(list, nullptr);
    const nlohmann::json catalog = ReadContent("catalog.json");
    std::vector<int32_t> ids;
    for (const nlohmann::json& name : list->at("fields").at("items"))
    {
        const nlohmann::json item = ReadContent(catalog.at("addresses").at(name.get<std::string>()));
        for (const nlohmann::json& component : item.at("root").at("components"))
            if (component.contains("fields") && component.at("fields").contains("type"))
                ids.push_back(component.at("fields").at("type").get<int32_t>());
    }
    EXPECT_NE(std::find(ids.begin(), ids.end(), CorvidGameFlowManager_Ball::kSpeedItem), ids.end());
}

TEST_F(Level4Scene, EachTeamStartsAndDefendsAtTheGoalItsOpponentsScoreIn)
{
    ASSERT_EQ(goals.size(), 2u);
    // The pitch runs along x after the quarter turn; attack targets wrap their x by the director's
    // remainder, which must leave every point of the pitch where it is.
    EXPECT_NEAR(std::fabs(pitchHalf.x), 35.0f, 1e-3f);
    EXPECT_LT(std::fabs(pitchCentre.x) + std::fabs(pitchHalf.x),
              static_cast<float>(NpcReviseTarget::ATTACK_AREA_LIMIT));
    std::map<int32_t, const Goal*> scoredBy;
    for (const Goal& goal : goals)
    {
        SCOPED_TRACE(goal.groupIndex);
        scoredBy[goal.groupIndex] = &goal;
        const Vector3 out = goal.pose.position - pitchCentre;
        EXPECT_LE(std::fabs(out.x), std::fabs(pitchHalf.x)) << "the goal mouth lies on the pitch";
        EXPECT_LE(std::fabs(out.z), std::fabs(pitchHalf.z));
        // A ball scores when it leaves the mouth moving forward: forward points out of the pitch.
        EXPECT_GT(Vector3::Dot(goal.pose.Forward(), Vector3(out.x, 0.0f, 0.0f).Normalized()), 0.99f);
    }
    ASSERT_EQ(scoredBy.size(), 2u);
    ASSERT_EQ(scoredBy.count(0) + scoredBy.count(1), 2u);
    const std::map<int32_t, std::string> side{{0, "0"}, {1, "1"}};
    for (const auto& [team, tag] : side)
    {
        SCOPED_TRACE(team);
        const float attacked = scoredBy[team]->pose.position.x;
        const float defended = scoredBy[1 - team]->pose.position.x;
        ASSERT_EQ(starts[team].size(), 6u);
        for (const Vector3& start : starts[team])
            EXPECT_LT(std::fabs(start.x - defended), std::fabs(start.x - attacked)) << "starts at home";
        ASSERT_GE(defends[tag].size(), static_cast<size_t>(flow.at("goaltenderNum").get<int>()));
        for (const Vector3& area : defends[tag])
            EXPECT_LT(std::fabs(area.x - defended), std::fabs(area.x - attacked)) << "keeps its own goal";
        EXPECT_GT(MeanX(starts[team]) * defended, 0.0f);
    }
}

} // namespace
} // namespace Wobbly::Testing
