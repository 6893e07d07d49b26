/*
 * Turns a list of directed connections into a table of fewest-hop routes and lets characters claim
 * destinations from it. The manager fills the table at the start, and each node keeps pointers
 * into it, sorted by hops, so the table must neither move nor vanish while nodes use them. Trigger
 * entries and exits change a node's occupant lists at once. The choice of a destination reads the
 * counts instead, which a periodic refresh copies from the lists and which each reservation raises
 * in between.
 */
#include "bots/navigation/PathManager.h"

#include "bots/inputs/NpcCharacterInputHunt.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "match/CorvidGameFlowManager.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "player/character/PlayerBase.h"

#include <algorithm>
#include <unordered_set>

namespace Wobbly
{
namespace
{
// findPath returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<PathNode*> kNoNodes;

// Erases the first occurrence only, so an object that entered twice stays listed until its second
// exit. An object not in the list changes nothing.
void RemoveOne(std::vector<const Engine::SceneObject*>& list, const Engine::SceneObject* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end())
        list.erase(found);
}
} // namespace

PathManager* PathManager::instance = nullptr;

void PathNodePair::Fields(Engine::FieldVisitor& f)
{
    f.Field("startNode", startNode);
    f.Field("endNode", endNode);
}

// ---------------- the manager ----------------

void PathManager::OnCreated()
{
    instance = this;
    IHuntPathGraph::SetCurrent(this);
}

// A runtime torn down frees its objects without their destroy hooks.
PathManager::~PathManager()
{
    // The check matters when a newer manager has taken over the pointer: the old one must not
    // clear it.
    if (instance == this)
        instance = nullptr;
    if (IHuntPathGraph::Current() == this)
        IHuntPathGraph::SetCurrent(nullptr);
}

void PathManager::OnDestroyed()
{
    if (instance == this)
        instance = nullptr;
    if (IHuntPathGraph::Current() == this)
        IHuntPathGraph::SetCurrent(nullptr);
    // The nodes may outlive the manager, and their lists point into its table. Once cleared,
    // findPath finds no routes and returns the empty list.
    for (const Engine::Ref<PathNode>& node : PathNodes)
        if (PathNode* n = node.Get())
            n->PathNodes.clear();
}

void PathManager::OnBegin()
{
    calculatePath();
    // Children without an object or a PathNode are skipped, so positions here can differ from
    // those in childrenNode, which Route uses.
    PathNodes.clear();
    for (const Engine::Ref<Engine::SceneObject>& child : childrenNode)
        if (Engine::SceneObject* object = child.Get())
            if (PathNode* node = object->GetComponent<PathNode>())
                PathNodes.emplace_back(node);
    StartRoutine(Refresh());
}

void PathManager::calculatePath()
{
    // The connections without repeats, in the order of their first occurrence.
    std::unordered_set<PathNodePair> seen;
    std::vector<PathNodePair> unique;
    for (const PathNodePair& pair : nodeConns)
        if (seen.insert(pair).second)
            unique.push_back(pair);
    nodeConns = std::move(unique);

    const size_t n = childrenNode.size();
    _size = n;
    // Every cell starts without a route. The table is not resized after this line, so the cell
    // addresses handed to the nodes below stay valid until the next calculation.
    _table.assign(n * n, PathNodeList());
    std::vector<PathNode*> nodes(n, nullptr);
    for (size_t i = 0; i < n; ++i)
        if (Engine::SceneObject* object = childrenNode[i].Get())
            nodes[i] = object->GetComponent<PathNode>();
    const auto indexOf = [&](const PathNode* node) -> size_t
    {
        // A missing child leaves a null slot in nodes, and a search for null would match it; n
        // stands for not found.
        if (node == nullptr)
            return n;
        return static_cast<size_t>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
    };
    for (const PathNodePair& pair : nodeConns)
    {
        const size_t start = indexOf(pair.startNode.Get());
        const size_t end = indexOf(pair.endNode.Get());
        // A connection with an end outside childrenNode is dropped.
        if (start >= n || end >= n)
            continue;
        PathNodeList& cell = _table[start * n + end];
        cell.count = 1;
        cell.PathNodes = {nodes[start], nodes[end]};
    }
    // Fewest hops by the Floyd–Warshall scheme; of equal routes the one through the lower via node stays.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
        {
            // Here i is the via node, j the start and k the end. The references are safe to hold
            // while jk is written: a stored route has at least one hop, so when jk is the same
            // cell as ji or ik, s exceeds its count and nothing is written.
            const PathNodeList& ji = _table[j * n + i];
            if (ji.count >= PathNodeList::kNoRoute)
                continue;
            for (size_t k = 0; k < n; ++k)
            {
                const PathNodeList& ik = _table[i * n + k];
                PathNodeList& jk = _table[j * n + k];
                const int32_t s = ji.count + ik.count;
                // A node gets no route to itself by way of others. A sum that includes a missing
                // leg, such as 2 + 999, is over 998 and is refused.
                if (j == k || s > PathNodeList::kNoRoute - 1 || s >= jk.count)
                    continue;
                jk.count = s;
                // The via node ends the first leg and begins the second, so it is dropped once:
                // {0, 1} and {1, 3} give {0, 1, 3}, always one node more than hops.
                jk.PathNodes.assign(ji.PathNodes.begin(), ji.PathNodes.end() - 1);
                jk.PathNodes.insert(jk.PathNodes.end(), ik.PathNodes.begin(), ik.PathNodes.end());
            }
        }
    for (size_t j = 0; j < n; ++j)
    {
        PathNode* node = nodes[j];
        if (node == nullptr)
            continue;
        node->PathNodes.clear();
        node->PathNodes.reserve(n);
        for (size_t k = 0; k < n; ++k)
            node->PathNodes.push_back(&_table[j * n + k]);
        // The stable sort keeps routes of equal length in childrenNode order, and the cells
        // without a route, at 999, come last.
        std::stable_sort(node->PathNodes.begin(), node->PathNodes.end(),
                         [](const PathNodeList* a, const PathNodeList* b) { return a->count < b->count; });
    }
}

const PathNodeList* PathManager::Route(size_t from, size_t to) const
{
    // Before the first calculation _size is 0 and the answer is null for any pair. Inside the
    // graph a missing route is a cell with count 999, not null.
    return from < _size && to < _size ? &_table[from * _size + to] : nullptr;
}

void PathManager::removePlayer(Engine::SceneObject& character)
{
    for (const Engine::Ref<PathNode>& node : PathNodes)
        if (PathNode* n = node.Get())
            n->RemoveHuman(&character);
}

void PathManager::RefreshCounts()
{
    for (const Engine::Ref<PathNode>& node : PathNodes)
        if (PathNode* n = node.Get())
        {
            n->humanPlayersCount = static_cast<int32_t>(n->humanPlayers.size());
            n->ghostPlayersCount = static_cast<int32_t>(n->ghostPlayers.size());
        }
}

Engine::Routine PathManager::Refresh()
{
    while (true)
    {
        // The wait comes first, so occupants do not show in the counts until one period has
        // passed.
        co_await Engine::WaitForSeconds(kRefreshPeriod);
        RefreshCounts();
    }
}

void PathManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("childrenNode", childrenNode);
    f.Field("nodeConns", nodeConns);
}

// ---------------- a node ----------------

void PathNode::OnCreated()
{
    humanPlayers.reserve(16);
    ghostPlayers.reserve(16);
}

CorvidGameFlowManager_Hunt* PathNode::Flow()
{
    // Looked up again for as long as the reference is empty, so a flow that appears later is still
    // found.
    if (!gameFlowManagerHunt)
        gameFlowManagerHunt = dynamic_cast<CorvidGameFlowManager_Hunt*>(CorvidGameFlowManager::instance);
    return gameFlowManagerHunt.Get();
}

void PathNode::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr || !object->CompareTag("Player"))
        return;
    PlayerBase* character = object->GetComponent<PlayerBase>();
    if (character == nullptr)
        return;
    CorvidGameFlowManager_Hunt* flow = Flow();
    // Without a flow or a side the comparison with human fails, and the character goes on the
    // ghost list.
    const std::optional<HuntTeam> side = flow != nullptr ? flow->getPlayerTeam(*character) : std::nullopt;
    (side == HuntTeam::human ? humanPlayers : ghostPlayers).push_back(object);
    if (auto* input = object->GetComponent<NpcCharacterInputHunt>())
        findPath(input, *character);
}

void PathNode::OnTriggerExit(Engine::Collider& other)
{
    const Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr || !object->CompareTag("Player"))
        return;
    // The side is not asked again; trying both lists finds the entry even if the side has changed
    // since.
    RemoveOne(humanPlayers, object);
    RemoveOne(ghostPlayers, object);
}

void PathNode::RemoveHuman(const Engine::SceneObject* object)
{
    RemoveOne(humanPlayers, object);
}

// The returned reference usually points into the manager's table, so it holds only until the
// routes are recalculated or the manager goes.
const std::vector<PathNode*>& PathNode::findPath(NpcCharacterInputHunt* input, PlayerBase& character)
{
    (void)input;
    CorvidGameFlowManager_Hunt* flow = Flow();
    const std::optional<HuntTeam> side = flow != nullptr ? flow->getPlayerTeam(character) : std::nullopt;
    for (PathNodeList* route : PathNodes)
    {
        // A cell without a route has no nodes, and back() on it would be undefined. A character
        // without a side passes over every route and reaches the fallback.
        if (route->PathNodes.empty() || !side.has_value())
            continue;
        PathNode* destination = route->PathNodes.back();
        if (*side == HuntTeam::ghost && destination->humanPlayersCount > 0 &&
            destination->ghostPlayersCount < 1)
        {
            // Raised at once, so the next ghost passes this destination over even though nobody
            // has arrived there yet.
            ++destination->ghostPlayersCount;
            return route->PathNodes;
        }
        if (*side == HuntTeam::human && destination->ghostPlayersCount < 1 &&
            destination->humanPlayersCount < 1)
        {
            ++destination->humanPlayersCount;
            return route->PathNodes;
        }
    }
    // The list is sorted, so the first match is the shortest beyond 3 hops. A cell without a route
    // also passes at 999, and its empty list is then the answer.
    for (const PathNodeList* route : PathNodes)
        if (route->count > kFarHops)
            return route->PathNodes;
    return kNoNodes;
}

} // namespace Wobbly
