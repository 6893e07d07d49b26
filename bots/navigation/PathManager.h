#pragma once
// The hunt levels' graph of hand-placed path nodes. Every node is a trigger volume that counts the
// humans and the others standing in it. At start the manager computes, from the designer's directed
// connections, the fewest-hop route from every node to every other (999 hops: no route). A hunt bot
// walking into a node reserves a destination by its side: a ghost the nearest node holding humans and
// no ghost, a human the nearest empty node; a reservation lasts until the counts are refreshed, every
// 2 s. The hunt flows tell the graph of a caught human (`removePlayer`). Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/HuntBotLinks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class CorvidGameFlowManager_Hunt;
class NpcCharacterInputHunt;
class PathNode;
class PlayerBase;

// A designer's connection, from `startNode` to `endNode`.
struct PathNodePair
{
    Engine::Ref<PathNode> startNode;
    Engine::Ref<PathNode> endNode;

    bool operator==(const PathNodePair& other) const
    {
        return startNode.Get() == other.startNode.Get() && endNode.Get() == other.endNode.Get();
    }
    void Fields(Engine::FieldVisitor& f);
};

// One route, both ends included; `count` hops, 999 for none.
struct PathNodeList
{
    static constexpr int32_t kNoRoute = 999;
    std::vector<PathNode*> PathNodes;
    int32_t count = kNoRoute;
};

class PathManager : public Engine::Component, public IHuntPathGraph
{
public:
    static constexpr float kRefreshPeriod = 2.0f;

    static PathManager* instance;

    void OnCreated() override;
    void OnBegin() override;
    ~PathManager() override;
    void OnDestroyed() override;

    // Every node's route table from the connections; run once at start.
    void calculatePath();
    // One occurrence of the object leaves the human list of every node.
    void removePlayer(Engine::SceneObject& character) override;
    // Every node's counts from its lists; the reservations since the last refresh are gone.
    void RefreshCounts();
    // The route from node `from` to node `to` (numbers in `childrenNode`); null outside the graph.
    const PathNodeList* Route(size_t from, size_t to) const;
    size_t NodeCount() const { return _size; }

    void Fields(Engine::FieldVisitor& f);

    std::vector<Engine::Ref<Engine::SceneObject>> childrenNode;
    std::vector<Engine::Ref<PathNode>> PathNodes;
    std::vector<PathNodePair> nodeConns;

private:
    Engine::Routine Refresh();

    // The n × n routes, row by source; the nodes' lists point into it.
    std::vector<PathNodeList> _table;
    size_t _size = 0;
};

class PathNode : public Engine::Component
{
public:
    static constexpr int32_t kFarHops = 3;

    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Chooses and reserves a destination for the character by its side (see above); with none free,
    // the nearest route longer than 3 hops, unreserved. The input is not used.
    const std::vector<PathNode*>& findPath(NpcCharacterInputHunt* input, PlayerBase& character);
    // The object leaves the human list once, when it is there.
    void RemoveHuman(const Engine::SceneObject* object);

    // Routes to every node, fewest hops first (owned by the manager).
    std::vector<PathNodeList*> PathNodes;
    std::vector<const Engine::SceneObject*> humanPlayers;
    std::vector<const Engine::SceneObject*> ghostPlayers;
    int32_t humanPlayersCount = 0;
    int32_t ghostPlayersCount = 0;

private:
    CorvidGameFlowManager_Hunt* Flow();

    Engine::Ref<CorvidGameFlowManager_Hunt> gameFlowManagerHunt;
};

} // namespace Wobbly

template <> struct std::hash<Wobbly::PathNodePair>
{
    size_t operator()(const Wobbly::PathNodePair& pair) const noexcept
    {
        const auto a = reinterpret_cast<std::uintptr_t>(pair.startNode.Get());
        const auto b = reinterpret_cast<std::uintptr_t>(pair.endNode.Get());
        return std::hash<std::uintptr_t>()(a * 31u + b);
    }
};
