/*
 * Tallies events per character in small vectors and turns the counts into medals. Door passes and
 * first-pass streaks are checked against their configured threshold on each report, whereas
 * collisions are only added up until FindMinNumber picks one winner. The constructors publish the
 * newest component through static pointers, and a destructor clears such a pointer only if it
 * still refers to the object being destroyed, so a successor stays published.
 */
#include "gear/modes/survive/SurviveMedals.h"

#include "engine/services/Log.h"
#include "gear/core/FloorGearLinks.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"

#include <string>

namespace Wobbly
{

NumberOfStatistics* NumberOfStatistics::Instance = nullptr;
ObstacleLevel22* ObstacleLevel22::Instance = nullptr;

namespace
{
using Counts = std::vector<std::pair<Engine::Ref<PlayerBase>, int32_t>>;

// Adds the player with 0 on first sight. The reference points into the vector and is valid only
// until the next insertion, so callers use it at once. New entries go to the end, which the tie
// rule of FindMinNumber relies on.
int32_t& CountOf(Counts& counts, PlayerBase& player)
{
    for (auto& entry : counts)
        if (entry.first.Get() == &player)
            return entry.second;
    counts.emplace_back(Engine::Ref<PlayerBase>(&player), 0);
    return counts.back().second;
}

// An unknown player reads as 0 and, unlike in CountOf, is not added.
int32_t Find(const Counts& counts, const PlayerBase& player)
{
    for (const auto& entry : counts)
        if (entry.first.Get() == &player)
            return entry.second;
    return 0;
}
} // namespace

void AwardAtThreshold(PlayerBase& player, uint32_t medalId, int32_t count)
{
    // Medal 17 reads row 16. Id 0 wraps round to the largest unsigned value and is turned away by
    // the size check.
    const size_t row = medalId - 1;
    if (row >= PlayerMedal::MedalConfigurations().size())
    {
        Engine::Log::Warning("Survive medals: no configuration row for medal " + std::to_string(medalId));
        return;
    }
    // Equality, not "at least": counts grow by one, so a threshold of 3 awards on the third event
    // and stays silent on the fourth.
    if (count == FloorGear::MedalConfigValue(row))
        FloorGear::AwardMedal(player, medalId);
}

// ---------------- NumberOfStatistics ----------------

NumberOfStatistics::NumberOfStatistics()
{
    Instance = this;
    INumberOfStatistics::SetInstance(this);
}

NumberOfStatistics::~NumberOfStatistics()
{
    if (Instance == this)
        Instance = nullptr;
    if (INumberOfStatistics::Instance() == this)
        INumberOfStatistics::SetInstance(nullptr);
}

void NumberOfStatistics::PeoplePassSingleWayDoor(PlayerBase& player)
{
    const int32_t count = ++CountOf(passSingleWayDoorNum, player);
    AwardAtThreshold(player, kPassMedal, count);
}

void NumberOfStatistics::FirstPass(PlayerBase& player)
{
    // A destroyed holder reads as null and so also ends the streak. The new holder enters with 0
    // and is raised to 1 below.
    if (firstPassPeople.empty() || firstPassPeople.front().first.Get() != &player)
    {
        firstPassPeople.clear();
        firstPassPeople.emplace_back(Engine::Ref<PlayerBase>(&player), 0);
    }
    const int32_t count = ++firstPassPeople.front().second;
    AwardAtThreshold(player, kFirstPassMedal, count);
}

void NumberOfStatistics::LogSavePoint(PlayerBase& player, int32_t stageType)
{
    Aclogger* log = Aclogger::instance;
    const std::shared_ptr<PlayerWrapper>& record = player.PlayerWrap();
    // The record is tested before its contents are read, so the order of these conditions matters.
    // Bots are left out of the log.
    if (log == nullptr || !record || !record->BasicInfo() || CarriesBotCharacter(*player.GetSceneObject()))
        return;
    log->AcLogLevel9SavePoint(ToAcLogProfile(*record->BasicInfo()), stageType);
}

int32_t NumberOfStatistics::Passes(const PlayerBase& player) const
{
    return Find(passSingleWayDoorNum, player);
}

int32_t NumberOfStatistics::FirstPasses(const PlayerBase& player) const
{
    return Find(firstPassPeople, player);
}

// ---------------- ObstacleLevel22 ----------------

ObstacleLevel22::ObstacleLevel22()
{
    Instance = this;
}

ObstacleLevel22::~ObstacleLevel22()
{
    if (Instance == this)
        Instance = nullptr;
}

void ObstacleLevel22::AddNumOfCollision(PlayerBase& player)
{
    ++CountOf(numberOfCollisions, player);
}

void ObstacleLevel22::AddNumOfCollision(IWalkerCharacter& character)
{
    if (PlayerBase* player = dynamic_cast<PlayerBase*>(&character))
        AddNumOfCollision(*player);
}

void ObstacleLevel22::FindMinNumber()
{
    PlayerBase* best = nullptr;
    int32_t most = 0;
    // Skips characters that no longer exist. The strict comparison keeps the earlier entry among
    // equals: 5, 7, 7 selects the second.
    for (const auto& entry : numberOfCollisions)
        if (entry.first && (best == nullptr || entry.second > most))
        {
            best = entry.first.Get();
            most = entry.second;
        }
    if (best == nullptr)
        return;
    // Medal 41 sits in row 40, so at least 41 rows are needed. The row's threshold is not
    // consulted.
    if (PlayerMedal::MedalConfigurations().size() < kCollisionMedal)
    {
        Engine::Log::Warning("Survive medals: no configuration row for medal 41");
        return;
    }
    FloorGear::AwardMedal(*best, kCollisionMedal);
}

int32_t ObstacleLevel22::Collisions(const PlayerBase& player) const
{
    return Find(numberOfCollisions, player);
}

} // namespace Wobbly
