#pragma once
// Pass points of level 19: points that level objects switch on at run time and that every bot keeps in
// a list of its own, in the order they came, until it has passed them. The manager holds the lists, one
// per bot; a pass point is a trigger volume that adds itself when a level object named "...Enter..."
// touches it and leaves a bot's list when that bot runs through it. Server only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

class AIPathPointManager : public Engine::Component
{
public:
    static AIPathPointManager* Instance;

    ~AIPathPointManager() override;
    void OnCreated() override;
    void OnDestroyed() override;

    // Appends the point to the list of every playing bot.
    void AddPathPoint(Engine::Transform* point);
    void RemovePathPoint(PlayerBase& bot, Engine::Transform* point);
    // From every bot's list that holds it.
    void RemovePathPoint(Engine::Transform* point);
    // The index-th point of the bot's list; null when out of range or destroyed.
    Engine::Transform* GetPathPoint(PlayerBase& bot, int32_t index) const;
    // The bot's list, or null when it has none.
    const std::vector<Engine::Ref<Engine::Transform>>* PathPoints(PlayerBase& bot) const;
    // Gives the bot an empty list (the survival flow at game start).
    void ClearPathPoints(PlayerBase& bot);

private:
    struct Entry
    {
        Engine::Ref<PlayerBase> bot;
        int32_t botId = 0;
        std::vector<Engine::Ref<Engine::Transform>> points;
    };
    Entry* Find(const PlayerBase& bot);
    const Entry* Find(const PlayerBase& bot) const;
    Entry& FindOrAdd(PlayerBase& bot);

    std::vector<Entry> _pathPoint;
};

class AIPathPointLevel19 : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroyed() override;
};

} // namespace Wobbly
