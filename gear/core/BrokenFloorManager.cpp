#include "gear/core/BrokenFloorManager.h"

#include "engine/assets/FieldVisitor.h"
#include "gear/core/FloorGearLinks.h"
#include "match/common/GameEventAdapter.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

namespace Wobbly
{

Engine::Ref<BrokenFloorManager> BrokenFloorManager::instance;

void BrokenFloorLevel::Fields(Engine::FieldVisitor& f)
{
    f.Field("CurrentFloor", CurrentFloor);
}

BrokenFloorManager* BrokenFloorManager::Instance()
{
    return instance.Get();
}

void BrokenFloorManager::OnCreated()
{
    CorvidGearBase::OnCreated();
    if (isServer())
        instance = this;
}

void BrokenFloorManager::OnDestroyed()
{
    if (gameStart != 0)
        GameEventAdapter::OnServerGameStart.Remove(gameStart);
    gameStart = 0;
    if (instance.Get() == this)
        instance = nullptr;
    CorvidGearBase::OnDestroyed();
}

void BrokenFloorManager::InitGearServer()
{
    instance = this;
    playerPassFloor.clear();
    if (gameStart == 0)
        gameStart = GameEventAdapter::OnServerGameStart.Add([this] { OnGameStart(); });
}

void BrokenFloorManager::OnGameStart()
{
    if (PlayerManager* roster = PlayerManager::Instance())
        for (PlayerBase* character : roster->PlayingPlayerList())
            AddPlayer(character);
    if (gameStart != 0)
        GameEventAdapter::OnServerGameStart.Remove(gameStart);
    gameStart = 0;
}

void BrokenFloorManager::AddPlayer(PlayerBase* pb)
{
    if (pb == nullptr || Find(pb) != nullptr)
        return;
    playerPassFloor.emplace_back(Engine::Ref<PlayerBase>(pb), FloorCounts{{FloorLevel::Zero, 0}});
}

BrokenFloorManager::FloorCounts* BrokenFloorManager::Find(PlayerBase* pb)
{
    for (auto& [player, floors] : playerPassFloor)
        if (pb != nullptr && player.Get() == pb)
            return &floors;
    return nullptr;
}

const BrokenFloorManager::FloorCounts* BrokenFloorManager::Find(PlayerBase* pb) const
{
    return const_cast<BrokenFloorManager*>(this)->Find(pb);
}

void BrokenFloorManager::AddFloor(PlayerBase* pb, FloorLevel fl, int32_t num)
{
    FloorCounts* floors = Find(pb);
    if (floors == nullptr)
        return;
    for (auto& [floor, count] : *floors)
    {
        if (floor == fl)
        {
            count += num;
            return;
        }
    }
    floors->emplace_back(fl, 1);
}

int32_t BrokenFloorManager::GetPlayerFloorLevelNum(PlayerBase* pb, FloorLevel fl) const
{
    const FloorCounts* floors = Find(pb);
    if (floors == nullptr)
        return -1;
    for (const auto& [floor, count] : *floors)
        if (floor == fl)
            return count;
    return -1;
}

bool BrokenFloorManager::IsCrossFloorGreaterFive(PlayerBase* pb, int32_t currentFloor) const
{
    const FloorCounts* floors = Find(pb);
    if (floors == nullptr || floors->empty())
        return false;
    const int32_t last = static_cast<int32_t>(floors->back().first);
    return currentFloor - last > FloorGear::MedalConfigValue(kCrossFloorConfigRow);
}

} // namespace Wobbly
