#pragma once
// The survive levels' medal counters, one of each per level, counted and awarded on the battle server.
// `NumberOfStatistics` counts the one-way door passes of each character and the streak of being first
// through a door (the doors report both); `ObstacleLevel22` counts the collisions of each character's
// walker with level gear and, at the end of the level, gives its medal to the highest count. A medal's
// threshold is its own configuration row; a missing row awards nothing. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/GearModeLinks.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Wobbly
{

class IWalkerCharacter;
class PlayerBase;

class NumberOfStatistics : public Engine::Component, public INumberOfStatistics
{
public:
    static constexpr uint32_t kPassMedal = 17;
    static constexpr uint32_t kFirstPassMedal = 19;

    NumberOfStatistics();
    ~NumberOfStatistics() override;

    void FirstPass(PlayerBase& player) override;
    void PeoplePassSingleWayDoor(PlayerBase& player) override;
    void LogSavePoint(PlayerBase& player, int32_t stageType) override;

    int32_t Passes(const PlayerBase& player) const;
    // The current first-pass streak of the character, 0 when another one holds it.
    int32_t FirstPasses(const PlayerBase& player) const;

    static NumberOfStatistics* Instance;

    // Passes per character, in order of first pass.
    std::vector<std::pair<Engine::Ref<PlayerBase>, int32_t>> passSingleWayDoorNum;
    // The current streak: at most one character.
    std::vector<std::pair<Engine::Ref<PlayerBase>, int32_t>> firstPassPeople;
};

class ObstacleLevel22 : public Engine::Component
{
public:
    static constexpr uint32_t kCollisionMedal = 41;

    ObstacleLevel22();
    ~ObstacleLevel22() override;

    void AddNumOfCollision(PlayerBase& player);
    // The walker's report (the survive rule object passes it on); a character that is no PlayerBase is
    // not counted.
    void AddNumOfCollision(IWalkerCharacter& character);
    // Medal 41 to the highest count (the first counted among equals); nothing when nobody collided.
    void FindMinNumber();
    int32_t Collisions(const PlayerBase& player) const;

    static ObstacleLevel22* Instance;

    std::vector<std::pair<Engine::Ref<PlayerBase>, int32_t>> numberOfCollisions;
};

// Server: the medal when `count` equals the threshold of the medal's configuration row.
void AwardAtThreshold(PlayerBase& player, uint32_t medalId, int32_t count);

} // namespace Wobbly
