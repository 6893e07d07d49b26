#pragma once
// What the hunt levels' rule objects ask of the bots' folder, which lies above them: a hunt bot's input
// (its warning radius and its time between hunt decisions) and the level's path graph (forget a caught
// character). The bots' folder implements them; the flows find a bot's input among the components of
// its character and the graph through `Current`. Server, main thread only.
namespace Engine
{
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class IHuntBotInput
{
public:
    virtual ~IHuntBotInput() = default;
    virtual float WarningRadius() = 0;
    virtual void SetWarningRadius(float radius) = 0;
    virtual void SetAttackInterval(float seconds) = 0;
};

class IHuntPathGraph
{
public:
    virtual ~IHuntPathGraph() = default;
    // The character's object leaves the human lists of every node.
    virtual void removePlayer(Engine::SceneObject& character) = 0;

    // The level's graph, or null.
    static IHuntPathGraph* Current() { return current; }
    static void SetCurrent(IHuntPathGraph* graph) { current = graph; }

private:
    static inline IHuntPathGraph* current = nullptr;
};

} // namespace Wobbly
