/*
 * Keeps, on the server, an ordered list of path points for each bot. Level triggers feed it: one
 * kind of collider adds the trigger's point to the playing bots, and a bot that reaches the point
 * has it removed from its own list. Bots are looked up by a linear search, and slots of bots that
 * are gone are reused.
 */
#include "bots/navigation/AIPathPointManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
// A host runs the server as well, so it counts as one.
bool OnServer()
{
    const RuntimeType role = Corvid::Network::NetworkBehaviorAdapter::RuntimeType;
    return role == RuntimeType::server || role == RuntimeType::host;
}
} // namespace

AIPathPointManager* AIPathPointManager::Instance = nullptr;

AIPathPointManager::~AIPathPointManager()
{
    // A newer manager may have taken over `Instance`, and that one must stay registered.
    if (Instance == this)
        Instance = nullptr;
}

void AIPathPointManager::OnDestroyed()
{
    if (Instance == this)
        Instance = nullptr;
}

void AIPathPointManager::OnCreated()
{
    Instance = this;
    _pathPoint.clear();
}

AIPathPointManager::Entry* AIPathPointManager::Find(const PlayerBase& bot)
{
    for (Entry& entry : _pathPoint)
    {
        // Both the id and the live reference must match, so a new bot at a reused address does not
        // inherit old points.
        if (entry.botId == bot.GetInstanceId() && entry.bot.Get() == &bot)
            return &entry;
    }
    return nullptr;
}

const AIPathPointManager::Entry* AIPathPointManager::Find(const PlayerBase& bot) const
{
    return const_cast<AIPathPointManager*>(this)->Find(bot);
}

// The reference returned is good until the next entry is added, since growing the vector can move
// its entries.
AIPathPointManager::Entry& AIPathPointManager::FindOrAdd(PlayerBase& bot)
{
    if (Entry* entry = Find(bot))
        return *entry;
    // A bot that is gone leaves its slot to the next one.
    for (Entry& entry : _pathPoint)
    {
        if (!entry.bot)
        {
            // Replaces the whole entry, so the earlier bot's points go with it.
            entry = Entry{&bot, bot.GetInstanceId(), {}};
            return entry;
        }
    }
    _pathPoint.push_back(Entry{&bot, bot.GetInstanceId(), {}});
    return _pathPoint.back();
}

// Appends without looking for duplicates: a point added twice is in the list twice.
void AIPathPointManager::AddPathPoint(Engine::Transform* point)
{
    PlayerManager* roster = PlayerManager::Instance();
    if (!OnServer() || roster == nullptr || point == nullptr)
        return;
    for (PlayerBase* character : roster->PlayingPlayerList())
    {
        if (dynamic_cast<Player_AI*>(character) != nullptr)
            FindOrAdd(*character).points.emplace_back(point);
    }
}

void AIPathPointManager::RemovePathPoint(PlayerBase& bot, Engine::Transform* point)
{
    if (!OnServer())
        return;
    Entry* entry = Find(bot);
    if (entry == nullptr)
        return;
    auto& points = entry->points;
    // Takes out the first match, so a point listed twice is still there once afterwards.
    const auto it =
        std::find_if(points.begin(), points.end(),
                     [point](const Engine::Ref<Engine::Transform>& p) { return p.Get() == point; });
    if (it != points.end())
        points.erase(it);
}

void AIPathPointManager::RemovePathPoint(Engine::Transform* point)
{
    if (!OnServer())
        return;
    for (Entry& entry : _pathPoint)
    {
        auto& points = entry.points;
        const auto it =
            std::find_if(points.begin(), points.end(),
                         [point](const Engine::Ref<Engine::Transform>& p) { return p.Get() == point; });
        if (it != points.end())
            points.erase(it);
    }
}

// Null can mean an unknown bot, an index out of range or a point that no longer exists.
Engine::Transform* AIPathPointManager::GetPathPoint(PlayerBase& bot, int32_t index) const
{
    const Entry* entry = Find(bot);
    if (entry == nullptr || index < 0 || index >= static_cast<int32_t>(entry->points.size()))
        return nullptr;
    return entry->points[static_cast<size_t>(index)].Get();
}

// Null means the bot has no entry, which differs from an empty list. The pointer should not be
// kept, as adding a bot can move the entries.
const std::vector<Engine::Ref<Engine::Transform>>* AIPathPointManager::PathPoints(PlayerBase& bot) const
{
    const Entry* entry = Find(bot);
    return entry != nullptr ? &entry->points : nullptr;
}

// Creates an entry if there is none, so PathPoints gives an empty list afterwards rather than
// null.
void AIPathPointManager::ClearPathPoints(PlayerBase& bot)
{
    FindOrAdd(bot).points.clear();
}

void AIPathPointLevel19::OnTriggerEnter(Engine::Collider& other)
{
    AIPathPointManager* manager = AIPathPointManager::Instance;
    if (manager == nullptr)
        return;
    // The collider's name decides: one containing "Enter" hands the point to the playing AI bots
    // and goes no further, while any other collider matters just when it belongs to an AI bot.
    if (other.GetName().find("Enter") != std::string::npos)
    {
        manager->AddPathPoint(GetTransform());
        return;
    }
    PlayerBase* character = other.GetSceneObject()->GetComponent<PlayerBase>();
    if (character != nullptr && dynamic_cast<Player_AI*>(character) != nullptr)
        manager->RemovePathPoint(*character, GetTransform());
}

void AIPathPointLevel19::OnDestroyed()
{
    // The manager may have been destroyed first, which leaves `Instance` null.
    if (AIPathPointManager* manager = AIPathPointManager::Instance)
        manager->RemovePathPoint(GetTransform());
}

} // namespace Wobbly
