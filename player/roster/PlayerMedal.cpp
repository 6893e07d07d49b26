/*
 * Loads the medal table into state shared by the whole process, records the medals a participant
 * wins per level, and turns those records into a display list and a score. TakeTable fills the
 * rows when the load delivers its bytes; until then lookups find nothing. AddMedal checks the id
 * against the table, stores it under its level and passes the row to the installed announcer.
 * GetMedalData condenses the per-level records into _summary, and GetMedalScore reads that
 * summary, so a new medal changes the score after the next GetMedalData.
 */
#include "player/roster/PlayerMedal.h"

#include "engine/assets/AsyncOperation.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>
#include <limits>

namespace Wobbly
{
namespace
{
using Template::MedalConfiguration;

constexpr const char* kTableAddress = "medalconfiguration";

struct MedalState
{
    std::vector<MedalConfiguration> rows;
    // Kept after the load ends, even when the table could not be used, so InitPlayerMedal starts
    // no second load until ResetMedalConfigurations drops it.
    std::shared_ptr<Engine::AsyncOperation> load;
    PlayerMedal::Announcer announcer;
    PlayerMedal::GameModeSource gameMode;
};

MedalState& State()
{
    // Built on first use, so callers do not depend on the order in which statics of other files
    // are initialised.
    static MedalState state;
    return state;
}

// Both failures return before the assignment at the end, so the rows already held stay as they
// are.
void TakeTable(const std::shared_ptr<const FrameWork::ResourceLoader::Bytes>& bytes)
{
    if (!bytes)
    {
        Engine::Log::Error("medals: the table medalconfiguration cannot be loaded; no medal can be won");
        return;
    }
    std::string error;
    std::optional<std::vector<MedalConfiguration>> rows =
        ConfigManager::TryGenerate<MedalConfiguration>(*bytes, &error);
    if (!rows)
    {
        Engine::Log::Error("medals: the table medalconfiguration is malformed (" + error +
                           "); no medal can be won");
        return;
    }
    // Medals are found by position, so a row out of place names the wrong medal.
    for (size_t i = 0; i < rows->size(); ++i)
    {
        // Index 0 must hold id 1. A mismatch is logged but the row is kept: with id 7 at index 2,
        // medal 3 reads the row of id 7.
        if ((*rows)[i].Id() != i + 1)
            Engine::Log::Warning("medals: row " + std::to_string(i) + " of medalconfiguration holds id " +
                                 std::to_string((*rows)[i].Id()) + "; medal " + std::to_string(i + 1) +
                                 " reads that row");
    }
    State().rows = std::move(*rows);
}
} // namespace

void PlayerMedal::SetAnnouncer(Announcer announcer)
{
    State().announcer = std::move(announcer);
}

void PlayerMedal::SetGameModeSource(GameModeSource source)
{
    State().gameMode = std::move(source);
}

std::shared_ptr<Engine::AsyncOperation> PlayerMedal::InitPlayerMedal()
{
    MedalState& state = State();
    if (!state.load)
        state.load =
            FrameWork::ResourceLoader::LoadAsync<FrameWork::ResourceLoader::Bytes>(kTableAddress, &TakeTable);
    return state.load;
}

const std::vector<MedalConfiguration>& PlayerMedal::MedalConfigurations()
{
    return State().rows;
}

const MedalConfiguration* PlayerMedal::GetMedalConfiguration(uint32_t medalId)
{
    const std::vector<MedalConfiguration>& rows = State().rows;
    // Zero is refused first because medalId - 1 would wrap around. With 4 rows, ids 1 to 4 map to
    // indexes 0 to 3. The pointer refers into the shared vector and ends with the next reset or
    // table change.
    if (medalId == 0 || medalId > rows.size())
        return nullptr;
    return &rows[medalId - 1];
}

void PlayerMedal::ResetMedalConfigurations()
{
    // The announcer and the game mode source stay installed.
    State().rows.clear();
    State().load.reset();
}

bool PlayerMedal::AddMedal(uint32_t medalId, std::string_view levelName)
{
    const MedalState& state = State();
    // Tested before the lookup, so a Relax battle logs no error for an unknown id.
    if (state.gameMode && state.gameMode() == GameMode::Relax)
        return false;
    const MedalConfiguration* row = GetMedalConfiguration(medalId);
    if (row == nullptr)
    {
        Engine::Log::Error("medals: medal " + std::to_string(medalId) + " in " + std::string(levelName) +
                           " has no row in medalconfiguration (" + std::to_string(state.rows.size()) +
                           " rows); not recorded");
        return false;
    }
    auto level = std::find_if(_medals.begin(), _medals.end(),
                              [levelName](const LevelMedals& m) { return m.levelName == levelName; });
    // A level entry is made only once the id has a row, so a refused id leaves no empty level
    // behind.
    if (level == _medals.end())
        level = _medals.insert(_medals.end(), LevelMedals{std::string(levelName), {}});
    if (std::find(level->ids.begin(), level->ids.end(), medalId) != level->ids.end())
        return false;
    level->ids.push_back(medalId);

    PlayerManager* roster = PlayerManager::Instance();
    // The medal is already stored here, so a missing announcer or roster still counts as success.
    if (!state.announcer || roster == nullptr)
        return true;
    for (const std::shared_ptr<PlayerBasicInfo>& profile : roster->PlayerInfosInScene())
    {
        // The record does not know its owner, so the owner is found by address. A PlayerMedal
        // outside the roster's profiles records medals without an announcement.
        if (&profile->Medals != this)
            continue;
        const std::shared_ptr<PlayerWrapper> record = roster->GetPlayerByUid(profile->UID);
        if (PlayerBase* winner = record ? record->InnerPlayer() : nullptr)
            state.announcer(*winner, *row);
    }
    return true;
}

std::vector<uint32_t> PlayerMedal::GetMedalData()
{
    _summary.clear();
    for (const LevelMedals& level : _medals)
    {
        for (const uint32_t id : level.ids)
        {
            const MedalConfiguration* row = GetMedalConfiguration(id);
            // A recorded id can lose its row when the table is reset afterwards; it is then left
            // out of the summary.
            if (row == nullptr)
                continue;
            const auto it = std::find_if(_summary.begin(), _summary.end(),
                                         [id](const SummaryEntry& e) { return e.id == id; });
            // The first level gives count 1 whatever the row says. Won in three levels, a medal
            // with kRepeatedEveryLevel ends at 3 and another stays at 1.
            if (it == _summary.end())
                _summary.push_back({id, 1, row->Priority()});
            else if (row->RepeatedAcquisition() == kRepeatedEveryLevel)
                ++it->count;
        }
    }
    std::vector<SummaryEntry> ordered = _summary;
    // A copy is sorted, so _summary keeps award order, and the stable sort keeps that order among
    // equal priorities.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SummaryEntry& a, const SummaryEntry& b) { return a.priority < b.priority; });
    std::vector<uint32_t> ids;
    ids.reserve(ordered.size());
    for (const SummaryEntry& entry : ordered)
        ids.push_back(entry.id);
    return ids;
}

int32_t PlayerMedal::GetMedalScore() const
{
    int64_t score = 0;
    for (const SummaryEntry& entry : _summary)
    {
        if (const MedalConfiguration* row = GetMedalConfiguration(entry.id))
            score += static_cast<int64_t>(row->MedalScore()) * entry.count;
    }
    // The sum runs in 64 bits and is capped, so a total too large for the return type reads as
    // 2147483647 instead of wrapping.
    return static_cast<int32_t>(std::min<int64_t>(score, std::numeric_limits<int32_t>::max()));
}

} // namespace Wobbly
