// The hunt path graph on small hand-made graphs: hop counts against networkx on random directed graphs
// (Debian's python3-networkx under /usr/bin/python3), the choice of routes, reservations and their
// refresh, and the occupancy lists.
#include "bots/navigation/PathManager.h"

#include "engine/loop/EngineTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/RandomGenerator.h"
#include "match/CorvidGameFlowManager.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "player/character/PlayerBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Wobbly
{
namespace
{

class PathGraphTest : public Engine::EngineTest
{
protected:
    void TearDown() override
    {
        // Hunt() puts a flow of this test into the static pointer, which must not carry over into
        // the next test.
        CorvidGameFlowManager::instance = nullptr;
        EngineTest::TearDown();
    }

    // A manager over `n` nodes with the connections (duplicates allowed), its tables computed.
    PathManager* Graph(size_t n, const std::vector<std::pair<size_t, size_t>>& edges)
    {
        // The tables are calculated directly, so a test can ask for routes without running a
        // frame.
        manager = Engine::SceneObject::Create("PathManager")->AddComponent<PathManager>();
        nodes.clear();
        for (size_t i = 0; i < n; ++i)
        {
            Engine::SceneObject* object = Engine::SceneObject::Create("node" + std::to_string(i));
            nodes.push_back(object->AddComponent<PathNode>());
            manager->childrenNode.emplace_back(object);
            // RefreshCounts and removePlayer walk this list, which is otherwise filled in OnBegin,
            // so it is filled by hand here.
            manager->PathNodes.emplace_back(nodes.back());
        }
        for (const auto& [from, to] : edges)
            manager->nodeConns.push_back(
                {Engine::Ref<PathNode>(nodes[from]), Engine::Ref<PathNode>(nodes[to])});
        manager->calculatePath();
        return manager;
    }
    // Both numbers must be below the node count, because Route gives null outside the graph.
    int32_t Hops(size_t from, size_t to) const { return manager->Route(from, to)->count; }
    // Turns node pointers into their positions in the graph, so routes can be compared with plain
    // numbers and kept after the table is rebuilt.
    std::vector<size_t> Nodes(const std::vector<PathNode*>& route) const
    {
        std::vector<size_t> numbers;
        for (const PathNode* node : route)
            numbers.push_back(
                static_cast<size_t>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin()));
        return numbers;
    }
    // A hunt flow whose sides the test fills, standing as the current level flow.
    CorvidGameFlowManager_Hunt* Hunt()
    {
        // Created on the first call only, so all characters of a test share one flow, and tests of
        // routes alone have none.
        if (hunt == nullptr)
        {
            hunt = Engine::SceneObject::Create("LevelFlow")->AddComponent<CorvidGameFlowManager_Hunt>();
            CorvidGameFlowManager::instance = hunt;
        }
        return hunt;
    }
    PlayerBase* Character(HuntTeam side)
    {
        Engine::SceneObject* object =
            Engine::SceneObject::Create(side == HuntTeam::ghost ? "Ghost" : "Human");
        // The nodes' triggers ignore any object without this tag.
        object->SetTag("Player");
        auto* character = object->AddComponent<PlayerBase>();
        (side == HuntTeam::ghost ? Hunt()->ghostGroup : Hunt()->humanGroup)
            ->teamPlayerList.emplace_back(character);
        return character;
    }
    // Writes the list directly, without a trigger entry, so nothing is reserved, and the count
    // follows only at RefreshCounts.
    static void Stand(PathNode* node, PlayerBase* character)
    {
        node->humanPlayers.push_back(character->GetSceneObject());
    }

    PathManager* manager = nullptr;
    std::vector<PathNode*> nodes;
    CorvidGameFlowManager_Hunt* hunt = nullptr;
};

// networkx's all-pairs shortest path lengths of the edge list, as an n × n matrix with -1 for no path.
std::optional<std::vector<std::vector<int32_t>>>
NetworkxHops(size_t n, const std::vector<std::pair<size_t, size_t>>& edges)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process number keeps test processes that run at the same time from overwriting each
    // other's files.
    const std::filesystem::path input = dir / ("hunt_graph_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes the stream, so the whole list is on disk before Python opens it.
        std::ofstream out(input);
        out << n << "\n";
        for (const auto& [a, b] : edges)
            out << a << " " << b << "\n";
    }
    // The nodes are added from the count on the first line, so one without connections still gets
    // its row. A repeated edge changes nothing in a DiGraph, and a node's distance to itself is 0.
    const std::string script = "import sys, networkx as nx\n"
                               "lines = open(sys.argv[1]).read().split('\\n')\n"
                               "n = int(lines[0]); g = nx.DiGraph(); g.add_nodes_from(range(n))\n"
                               "for l in lines[1:]:\n"
                               "    if l.strip(): a, b = map(int, l.split()); g.add_edge(a, b)\n"
                               "d = dict(nx.all_pairs_shortest_path_length(g))\n"
                               "for i in range(n): print(' '.join(str(d[i].get(j, -1)) for j in range(n)))\n";
    const std::filesystem::path code = dir / ("hunt_graph_" + std::to_string(::getpid()) + ".py");
    // The temporary stream closes at the end of this statement, before the script is run.
    std::ofstream(code) << script;
    // Python's error text is discarded; a failure shows in the exit status instead.
    const std::string command = "/usr/bin/python3 " + code.string() + " " + input.string() + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof(buffer), pipe))
        text.append(buffer, read);
    // pclose waits for Python to end, so the two files are no longer in use when they are removed.
    const int status = ::pclose(pipe);
    std::filesystem::remove(input);
    std::filesystem::remove(code);
    // A missing interpreter or module also ends here, and the caller skips the test rather than
    // failing it.
    if (status != 0)
        return std::nullopt;
    std::istringstream lines(text);
    std::vector<std::vector<int32_t>> hops(n, std::vector<int32_t>(n));
    // Output with fewer than n × n numbers counts as no answer, not as a partly filled matrix.
    for (auto& row : hops)
        for (int32_t& value : row)
            if (!(lines >> value))
                return std::nullopt;
    return hops;
}

// edgeChance applies to each ordered pair of different nodes, so the two directions are drawn
// independently.
struct RandomCase
{
    const char* name;
    size_t nodes;
    float edgeChance;
    uint32_t seed;
};

class PathGraphNetworkxTest : public PathGraphTest, public ::testing::WithParamInterface<RandomCase>
{
};

TEST_P(PathGraphNetworkxTest, HopCountsEqualNetworkxAndEveryRouteFollowsTheDrawnConnections)
{
    const RandomCase& c = GetParam();
    Engine::RandomGenerator random(c.seed);
    std::vector<std::pair<size_t, size_t>> edges;
    for (size_t a = 0; a < c.nodes; ++a)
        for (size_t b = 0; b < c.nodes; ++b)
            if (a != b && random.Value() < c.edgeChance)
            {
                edges.emplace_back(a, b);
                // Some connections are listed twice on purpose, to give the removal of repeats
                // something to do.
                if (random.Value() < 0.1f)
                    edges.emplace_back(a, b);
            }
    const auto expected = NetworkxHops(c.nodes, edges);
    if (!expected)
        GTEST_SKIP() << "/usr/bin/python3 with networkx is not installed (scripts/setup.sh installs it)";
    Graph(c.nodes, edges);
    // The set holds each connection once, for the count of kept connections and for checking the
    // routes step by step.
    std::set<std::pair<size_t, size_t>> drawn(edges.begin(), edges.end());
    EXPECT_EQ(manager->nodeConns.size(), drawn.size()) << "repeats dropped";
    for (size_t j = 0; j < c.nodes; ++j)
        for (size_t k = 0; k < c.nodes; ++k)
        {
            // networkx gives 0 from a node to itself and -1 where there is no path; the table
            // holds 999 for both, as no node is connected to itself here.
            const int32_t want = j == k || (*expected)[j][k] < 0 ? PathNodeList::kNoRoute : (*expected)[j][k];
            ASSERT_EQ(Hops(j, k), want) << j << " -> " << k;
            const std::vector<size_t> route = Nodes(manager->Route(j, k)->PathNodes);
            if (want == PathNodeList::kNoRoute)
            {
                EXPECT_TRUE(route.empty());
                continue;
            }
            // Two hops pass three nodes. The assertion also makes front() and back() valid below,
            // as the route then has at least two nodes.
            ASSERT_EQ(route.size(), static_cast<size_t>(want) + 1);
            EXPECT_EQ(route.front(), j);
            EXPECT_EQ(route.back(), k);
            // A right hop count alone would not show that the stored nodes are joined, so each
            // step must be a drawn connection.
            for (size_t h = 0; h + 1 < route.size(); ++h)
                EXPECT_TRUE(drawn.count({route[h], route[h + 1]})) << route[h] << " -> " << route[h + 1];
        }
    // Each node's list holds a route to every node, fewest hops first.
    for (PathNode* node : nodes)
    {
        // The list includes the node's own cell and those it cannot reach, so its length is the
        // full node count.
        ASSERT_EQ(node->PathNodes.size(), c.nodes);
        EXPECT_TRUE(std::is_sorted(node->PathNodes.begin(), node->PathNodes.end(),
                                   [](const PathNodeList* a, const PathNodeList* b)
                                   { return a->count < b->count; }));
    }
}

// The last case has a chance of 0 and covers a graph in which no node reaches another.
INSTANTIATE_TEST_SUITE_P(Cases, PathGraphNetworkxTest,
                         ::testing::Values(RandomCase{"sparse_12", 12, 0.12f, 1},
                                           RandomCase{"sparse_30", 30, 0.05f, 2},
                                           RandomCase{"dense_20", 20, 0.3f, 3},
                                           RandomCase{"chainlike_40", 40, 0.03f, 4},
                                           RandomCase{"empty_6", 6, 0.0f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathGraphTest, EqualRoutesKeepTheLowerViaNodeAndOneWayConnectionsStayOneWay)
{
    // 0 → 1 → 3 and 0 → 2 → 3; 4 → 0 is drawn one way only.
    Graph(5, {{0, 2}, {2, 3}, {0, 1}, {1, 3}, {4, 0}});
    // The connections through node 2 are listed first, so the result shows that the node number
    // decides between equal routes, not the order of drawing.
    EXPECT_EQ(Nodes(manager->Route(0, 3)->PathNodes), (std::vector<size_t>{0, 1, 3}));
    // The route is 4 → 0 → 1 → 3.
    EXPECT_EQ(Hops(4, 3), 3);
    EXPECT_EQ(Hops(0, 4), PathNodeList::kNoRoute);
    EXPECT_EQ(Hops(3, 0), PathNodeList::kNoRoute);
}

TEST_F(PathGraphTest, AReservationKeepsTheNextGhostOffUntilTheRefresh)
{
    // From 0: nodes 1 and 2 one hop away, both holding a human.
    Graph(3, {{0, 1}, {0, 2}});
    Stand(nodes[1], Character(HuntTeam::human));
    Stand(nodes[2], Character(HuntTeam::human));
    // Stand fills the lists, but findPath reads the counts, so without this refresh no node would
    // seem to hold a human.
    manager->RefreshCounts();
    PlayerBase* first = Character(HuntTeam::ghost);
    PlayerBase* second = Character(HuntTeam::ghost);
    // Both routes have one hop and node 1 comes first in the list, so the first ghost gets node 1.
    // That node then has a ghost count of 1, and the second ghost gets node 2.
    const std::vector<size_t> a = Nodes(nodes[0]->findPath(nullptr, *first));
    const std::vector<size_t> b = Nodes(nodes[0]->findPath(nullptr, *second));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NE(a.back(), b.back()) << "the second ghost takes the other destination";
    EXPECT_EQ(nodes[1]->ghostPlayersCount + nodes[2]->ghostPlayersCount, 2);
    // A third finds no free destination: the nearest route over 3 hops, of which there is none.
    EXPECT_TRUE(nodes[0]->findPath(nullptr, *Character(HuntTeam::ghost)).empty());
    // The frames add up to 2.1 seconds, just past the refresh period of 2.
    Frames(21, 0.1f);
    EXPECT_EQ(nodes[1]->ghostPlayersCount + nodes[2]->ghostPlayersCount, 0)
        << "the refresh drops the reservations";
    // The humans are still listed and the ghost counts are back at 0, so the first choice repeats.
    EXPECT_EQ(Nodes(nodes[0]->findPath(nullptr, *first)), a);
}

TEST_F(PathGraphTest, HumansGoToEmptyNodesAndWithNoneFreeTheNearestRouteOverThreeHopsUnreserved)
{
    // A chain 0 → 1 → 2 → 3 → 4 → 5.
    Graph(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    PlayerBase* runner = Character(HuntTeam::human);
    // The ghost makes node 1 unfit for a human, although it is the nearest.
    nodes[1]->ghostPlayers.push_back(Character(HuntTeam::ghost)->GetSceneObject());
    manager->RefreshCounts();
    // Node 2 is the first with both counts at 0, two hops away.
    EXPECT_EQ(Nodes(nodes[0]->findPath(nullptr, *runner)), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(nodes[2]->humanPlayersCount, 1);
    for (size_t i = 3; i < 6; ++i)
        nodes[i]->ghostPlayers.push_back(Character(HuntTeam::ghost)->GetSceneObject());
    manager->RefreshCounts();
    // The refresh has just dropped the runner's reservation on node 2, so a ghost count set by
    // hand occupies it. Nodes 1 to 5 now all hold a ghost.
    nodes[2]->ghostPlayersCount = 1;
    // The routes have 1 to 5 hops, and the one with 4 is the first over 3.
    EXPECT_EQ(Nodes(nodes[0]->findPath(nullptr, *runner)), (std::vector<size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(nodes[4]->humanPlayersCount, 0) << "not reserved";
    // A character of neither side never reserves.
    Engine::SceneObject* stranger = Engine::SceneObject::Create("Stranger");
    auto* nobody = stranger->AddComponent<PlayerBase>();
    // The refresh resets node 2's count from its empty list, so a human could go there again. The
    // stranger still gets the long route, which shows that the missing side decides and not a lack
    // of free nodes.
    manager->RefreshCounts();
    EXPECT_EQ(Nodes(nodes[0]->findPath(nullptr, *nobody)), (std::vector<size_t>{0, 1, 2, 3, 4}));
}

TEST_F(PathGraphTest, EntriesAreCountedPerEntryAndACaughtHumanLeavesAtOnce)
{
    Graph(2, {{0, 1}});
    PlayerBase* runner = Character(HuntTeam::human);
    PlayerBase* ghost = Character(HuntTeam::ghost);
    auto* runnerBody = runner->GetSceneObject()->AddComponent<Engine::BoxCollider>();
    auto* ghostBody = ghost->GetSceneObject()->AddComponent<Engine::BoxCollider>();
    // The trigger methods are called directly, so the test depends on no physics step.
    nodes[0]->OnTriggerEnter(*runnerBody);
    // The same body enters twice without leaving, and each entry adds its own element to the list.
    nodes[0]->OnTriggerEnter(*runnerBody);
    nodes[0]->OnTriggerEnter(*ghostBody);
    nodes[1]->OnTriggerEnter(*runnerBody);
    EXPECT_EQ(nodes[0]->humanPlayers.size(), 2u);
    EXPECT_EQ(nodes[0]->ghostPlayers.size(), 1u);
    // One exit takes away one of the two entries, so the runner still counts as standing in node
    // 0.
    nodes[0]->OnTriggerExit(*runnerBody);
    EXPECT_EQ(nodes[0]->humanPlayers.size(), 1u);
    manager->RefreshCounts();
    // The call goes through the interface the manager registered itself with when it was created.
    // Each node has one entry of the runner left, so one removal per node empties both lists.
    IHuntPathGraph::Current()->removePlayer(*runner->GetSceneObject());
    EXPECT_TRUE(nodes[0]->humanPlayers.empty());
    EXPECT_TRUE(nodes[1]->humanPlayers.empty());
    EXPECT_EQ(nodes[0]->humanPlayersCount, 1) << "the count follows at the refresh";
    manager->RefreshCounts();
    EXPECT_EQ(nodes[0]->humanPlayersCount, 0);
}

} // namespace
} // namespace Wobbly
