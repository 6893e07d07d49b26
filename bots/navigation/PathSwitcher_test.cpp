/*
 * Tests how bots get their routes: from a switch's random pick, from a section tree and from the
 * pass points a manager keeps for each bot. Section and Node build the small scenes, and
 * PlayingBot adds a bot that is entered in the roster as playing. Random picks are drawn 200 times
 * and collected in sets, so a test can compare the outcomes that occurred with those that may
 * occur. Trigger methods are called by hand instead of waiting for physics contacts.
 */
#include "bots/navigation/PathSwitcher.h"

#include "bots/BotTestSupport.h"
#include "bots/navigation/AIPathPointManager.h"
#include "bots/navigation/PathSection.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

#include <set>

namespace Wobbly
{
namespace
{

using Engine::Vector3;
using Engine::WaypointPath;

class PathTest : public Testing::BotTest
{
protected:
    static PathSection* Section(Vector3 at, std::vector<Vector3> points, int32_t priority = 0)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Section");
        object->GetTransform()->SetPosition(at);
        auto* path = object->AddComponent<WaypointPath>();
        for (const Vector3& p : points)
            path->waypoints.push_back({p, 0.0f});
        auto* section = object->AddComponent<PathSection>();
        section->priority = priority;
        return section;
    }
    // The children must exist already, so trees are built from the leaves up. With controller set
    // the node is a PathController returned as its base type, which the caller may cast back.
    static SectionPath* Node(const char* name, std::vector<SectionPath*> children, bool controller = false)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        auto* path = object->AddComponent<WaypointPath>();
        // The instance id as z gives nodes different waypoints, so that a joined route shows which
        // node each point came from.
        path->waypoints.push_back({Vector3(0.0f, 0.0f, static_cast<float>(object->GetInstanceId())), 0.0f});
        SectionPath* node =
            controller ? object->AddComponent<PathController>() : object->AddComponent<SectionPath>();
        for (SectionPath* child : children)
            node->childrenPath.emplace_back(child);
        return node;
    }
    // A registered, playing bot.
    Bot PlayingBot(uint64_t uid, Vector3 at)
    {
        Bot bot = MakeBot(at);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->IsAI = true;
        profile->State = PlayerState::Playing;
        bot.character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        bot.character->AINr = static_cast<int32_t>(uid);
        roster->OnScenePlayerStart(*bot.character);
        return bot;
    }
};

TEST_F(PathTest, ASpedUpLevelPicksOnlyTheSectionsOfTheHighestPriority)
{
    auto* switcher = Engine::SceneObject::Create("Switch")->AddComponent<PathSwitcher>();
    EXPECT_EQ(switcher->randomChoose(), nullptr);
    std::vector<PathSection*> sections;
    for (int32_t priority : {0, 2, 2, 1})
    {
        sections.push_back(Section({}, {{0.0f, 0.0f, 1.0f}}, priority));
        switcher->childrenPath.emplace_back(sections.back());
    }
    const auto picks = [&]
    {
        std::set<PathSection*> picked;
        // With four equally likely sections, the chance that 200 draws miss a given one is 0.75 to
        // the power of 200, about 1e-25.
        for (int i = 0; i < 200; ++i)
            picked.insert(switcher->randomChoose());
        return picked;
    };
    EXPECT_EQ(picks().size(), 4u);
    level.accelerated = true;
    EXPECT_EQ(picks(), (std::set<PathSection*>{sections[1], sections[2]}));
    // With no priority above 0 the first section's 0 is the wanted value, and all four match it
    // again.
    for (PathSection* section : sections)
        section->priority = 0;
    EXPECT_EQ(picks().size(), 4u);
}

TEST_F(PathTest, ABotEnteringASwitchFollowsTheSectionMovedToItsWorldPosition)
{
    Floor();
    Bot bot = MakeBot({0.0f, kStandHeight, -30.0f});
    PathSection* section = Section({10.0f, 0.0f, 5.0f}, {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 20.0f}});
    // The turn would change the waypoints if it were applied; the expected points are plain sums,
    // such as (1, 0, 0) + (10, 0, 5) = (11, 0, 5).
    section->GetTransform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    Engine::SceneObject* switchObject = Engine::SceneObject::Create("Switch");
    auto* switcher = switchObject->AddComponent<PathSwitcher>();
    switcher->childrenPath.emplace_back(section);
    switcher->OnTriggerEnter(*bot.capsule);
    ASSERT_TRUE(bot.input->HasPath());
    ASSERT_EQ(bot.input->Path().size(), 2u);
    EXPECT_EQ(bot.input->Path()[0].position, Vector3(11.0f, 0.0f, 5.0f));
    EXPECT_EQ(bot.input->Path()[1].position, Vector3(11.0f, 0.0f, 25.0f));
    EXPECT_EQ(bot.input->target, Vector3(11.0f, 0.0f, 5.0f));

    // A section without a smooth path leaves the bot on its route; humans are not handed any.
    Engine::Object::DestroyImmediate(section->GetComponent<WaypointPath>());
    // getPath now gives null, so the switch returns before it calls resetPath.
    switcher->OnTriggerEnter(*bot.capsule);
    EXPECT_EQ(bot.input->Path()[0].position, Vector3(11.0f, 0.0f, 5.0f));
}

TEST_F(PathTest, TheBotsFollowAHandedOutRouteToItsEnd)
{
    Floor();
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    PathSection* section =
        Section({}, {{0.0f, kStandHeight, 4.0f}, {6.0f, kStandHeight, 10.0f}, {6.0f, kStandHeight, 18.0f}});
    auto* switcher = Engine::SceneObject::Create("Switch")->AddComponent<PathSwitcher>();
    switcher->childrenPath.emplace_back(section);
    Steps(1);
    switcher->OnTriggerEnter(*bot.capsule);
    bot.input->SetNpcState(NpcState::FindPath);
    Steps(500);
    // The route has three waypoints, so index 2 is the last one.
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 2);
    const Vector3 end = bot.object->GetTransform()->Position();
    // Height is set to 0 on both sides, so only the distance on the ground counts.
    EXPECT_LT(Vector3::Distance({end.x, 0.0f, end.z}, {6.0f, 0.0f, 18.0f}), 2.0f);
}

TEST_F(PathTest, ASectionTreeGivesOneOfFourChainsAndTheControllersRouteLeavesItsOwnPathOut)
{
    SectionPath* a1 = Node("a1", {});
    SectionPath* a2 = Node("a2", {});
    SectionPath* b1 = Node("b1", {});
    SectionPath* b2 = Node("b2", {});
    SectionPath* a = Node("a", {a1, a2});
    SectionPath* b = Node("b", {b1, b2});
    auto* root = static_cast<PathController*>(Node("root", {a, b}, true));
    // Two choices at each of two levels give four chains, each holding a leaf, a middle node and
    // the root.
    std::set<std::vector<WaypointPath*>> chains;
    for (int i = 0; i < 200; ++i)
    {
        const std::vector<WaypointPath*> chain = root->getPath();
        ASSERT_EQ(chain.size(), 3u);
        EXPECT_EQ(chain.back(), root->OwnPath());
        chains.insert(chain);
    }
    EXPECT_EQ(chains.size(), 4u);
    EXPECT_TRUE(a1->randomChoose().empty());

    for (int i = 0; i < 20; ++i)
    {
        root->refreshPath();
        ASSERT_EQ(root->fullPath.size(), 2u);
        // The route starts at the controller's child, so the first entry is a or b and the second
        // a leaf.
        const bool viaA = root->fullPath[0] == a->OwnPath();
        EXPECT_TRUE(viaA || root->fullPath[0] == b->OwnPath());
        for (WaypointPath* path : root->fullPath)
            EXPECT_NE(path, root->OwnPath());
        ASSERT_EQ(root->path_waypoints.size(), 2u);
        EXPECT_EQ(root->path_waypoints[0].position, root->fullPath[0]->waypoints[0].position);
        EXPECT_EQ(root->path_waypoints[1].position, root->fullPath[1]->waypoints[0].position);
    }
    // This object has neither a waypoint path nor children, so the chain is empty and refreshPath
    // must not look at its back.
    auto* bare = Engine::SceneObject::Create("Bare")->AddComponent<PathController>();
    bare->refreshPath();
    EXPECT_TRUE(bare->path_waypoints.empty());
}

TEST_F(PathTest, PassPointsAreKeptPerBotUntilThatBotPassesThem)
{
    auto* manager = Engine::SceneObject::Create("Manager")->AddComponent<AIPathPointManager>();
    ASSERT_EQ(AIPathPointManager::Instance, manager);
    Bot first = PlayingBot(200, {0.0f, 50.0f, 0.0f});
    Bot second = PlayingBot(201, {3.0f, 50.0f, 0.0f});
    Engine::SceneObject* point = Engine::SceneObject::Create("Point");
    auto* pass = point->AddComponent<AIPathPointLevel19>();
    Engine::SceneObject* opener = Engine::SceneObject::Create("DoorEnterTrigger");
    auto* openerBox = opener->AddComponent<Engine::BoxCollider>();
    pass->OnTriggerEnter(*openerBox);
    // Each entry of the opener adds the point to the lists of both bots, so the second one makes a
    // duplicate and the valid indices are 0 and 1.
    pass->OnTriggerEnter(*openerBox);
    ASSERT_EQ(manager->PathPoints(*first.character)->size(), 2u);
    EXPECT_EQ(manager->GetPathPoint(*second.character, 1), point->GetTransform());
    EXPECT_EQ(manager->GetPathPoint(*second.character, 2), nullptr);

    // A bot's own entry removes one copy, and from its own list alone.
    pass->OnTriggerEnter(*first.capsule);
    EXPECT_EQ(manager->PathPoints(*first.character)->size(), 1u);
    EXPECT_EQ(manager->PathPoints(*second.character)->size(), 2u);

    manager->ClearPathPoints(*first.character);
    EXPECT_TRUE(manager->PathPoints(*first.character)->empty());
    // A point that goes leaves every list once; a copy left behind reads as none.
    Engine::Object::DestroyImmediate(point);
    EXPECT_TRUE(manager->PathPoints(*first.character)->empty());
    // Two copies were left here; the destroyed point took away one, and the other yields null when
    // asked for.
    ASSERT_EQ(manager->PathPoints(*second.character)->size(), 1u);
    EXPECT_EQ(manager->GetPathPoint(*second.character, 0), nullptr);
    Engine::Object::DestroyImmediate(manager);
    EXPECT_EQ(AIPathPointManager::Instance, nullptr);
}

} // namespace
} // namespace Wobbly
