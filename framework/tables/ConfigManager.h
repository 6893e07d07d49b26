#pragma once
// The game's static data tables: each is loaded by address on the first lookup that needs it, parsed
// into its rows and kept for the life of the process. Main thread only.
//
// Failures: a table that cannot be loaded, a row cut short, a repeated key or a level whose music has
// no sound row throw TableError from the lookup that builds the table. The dan, level, message and
// level-rule tables keep the rows added before such a failure and are not built again; the role and
// equipment tables are kept only when complete and are tried again at the next lookup.
#include "framework/io/ByteArray.h"
#include "framework/tables/CompetitionLevels.h"
#include "framework/tables/Dan.h"
#include "framework/tables/Equipments.h"
#include "framework/tables/GameMessage.h"
#include "framework/tables/Level.h"
#include "framework/tables/RelaxLevels.h"
#include "framework/tables/Role.h"
#include "framework/tables/Sound.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Wobbly
{

class TableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Who sees a battle message.
enum class GameMessageArea : uint32_t
{
    All = 1,
    SelfTeamAndTargetTeam = 2,
    SameTeam = 3,
    SelfAndTargetTeam = 4,
};

enum class GameMessageUseArea : uint32_t
{
    BattleMessage = 1,
};

struct DanConfig
{
    std::string DanName;
    int32_t DanNum = 0;
    std::string Icon;
    std::string IconS;
    int32_t DanScoreLow = 0;
    int32_t DanScoreHigh = 0;
};

struct LevelConfig
{
    // The level's LevelIndex, not its row id.
    int32_t Id = 0;
    std::string Name;
    std::string Bgm;
    float Volume = 0.0f;
    // Battle-message ids active in the level.
    std::vector<int32_t> UseableGameMessage;
};

struct GameMessageConfig
{
    int32_t MessageId = 0;
    GameMessageArea MessageArea{};
    GameMessageUseArea MessageUseArea{};
    std::string TriggerIcon;
    std::string EffectIcon;
    // Seconds within which equal messages are combined.
    float CombineCheckTime = 0.0f;
};

class ConfigManager
{
public:
    // Rows of a table in file order: a signed 32-bit count, then the rows back to back; a count of 0
    // or less is an empty table and bytes after the last row are ignored. Never throws: a row cut short
    // gives none, with the reason in `error` when given.
    template <typename T>
    static std::optional<std::vector<T>> TryGenerate(std::span<const uint8_t> bytes,
                                                     std::string* error = nullptr);
    // The same, throwing TableError for a row cut short.
    template <typename T> static std::vector<T> Generate(std::span<const uint8_t> bytes);
    // Loads the asset and maps every row by its Id; throws TableError (also for a repeated Id).
    template <typename T> static std::unordered_map<uint32_t, T> GenerateMap(std::string_view address);

    // The role map, or null while no role lookup has built it.
    static const std::unordered_map<uint32_t, Template::Role>* RoleMap();
    // Throws std::out_of_range for an unknown id.
    static const Template::Role& GetRole(uint32_t roleId);
    // The role's skeleton address; "dinosaur_Bones" for an unknown id.
    static std::string GetSkeleton(uint32_t roleId);
    // Null for an unknown id.
    static const Template::Equipments* GetEquipment(uint32_t equipmentId);
    // Parsed afresh on every call; nothing is kept.
    static std::vector<Template::Equipments> GetAllEquipment();
    // All fields zero or empty for an unknown id.
    static const GameMessageConfig& GetGameMessageData(int32_t messageId);
    // All fields zero or empty for an unknown scene.
    static const LevelConfig& GetLevelConfig(std::string_view sceneName);
    // Null for an unknown level id; the first row of an id wins.
    static const Template::ILevelMode* GetRelaxLevel(uint32_t levelId);
    static const Template::ILevelMode* GetCompetitionLevel(uint32_t levelId);

    // Whether a player earns the top-rank effect. P has DanScore, Rank (unsigned) and OpenBigDevilEffect.
    template <typename P> static bool ShouldShowBigDevilEffect(const P* profile)
    {
        return profile &&
               ShouldShowBigDevilEffect(profile->DanScore, profile->Rank, profile->OpenBigDevilEffect);
    }
    static bool ShouldShowBigDevilEffect(uint32_t danScore, uint32_t rank, bool openBigDevilEffect);
    // The id of the top rank tier's row (the last row of tier 7), 0 before the dan table is built.
    static uint32_t BigDevilId();

    // Forgets every table (for tests and for a fresh content folder).
    static void Reset();

    static constexpr const char* kDefaultSkeleton = "dinosaur_Bones";
    static constexpr int32_t kTopTier = 7;
    static constexpr uint32_t kTopRankPlaces = 11;

    // The bytes of a table asset; throws TableError naming the address when it cannot be loaded.
    static std::vector<uint8_t> LoadTableBytes(std::string_view address);
};

template <typename T>
std::optional<std::vector<T>> ConfigManager::TryGenerate(std::span<const uint8_t> bytes, std::string* error)
{
    FrameWork::IO::ByteArray data(bytes);
    const int32_t count = data.ReadInt();
    std::vector<T> rows;
    if (data.Failed())
    {
        if (error)
            *error = "the row count is cut short";
        return std::nullopt;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        T row;
        if (!row.Deserialize(data))
        {
            if (error)
                *error = "row " + std::to_string(i) + " of " + std::to_string(count) +
                         " runs past the end of the data";
            return std::nullopt;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

template <typename T> std::vector<T> ConfigManager::Generate(std::span<const uint8_t> bytes)
{
    std::string error;
    auto rows = TryGenerate<T>(bytes, &error);
    if (!rows)
        throw TableError(error);
    return std::move(*rows);
}

template <typename T> std::unordered_map<uint32_t, T> ConfigManager::GenerateMap(std::string_view address)
{
    const std::vector<uint8_t> bytes = LoadTableBytes(address);
    std::string error;
    auto rows = TryGenerate<T>(bytes, &error);
    if (!rows)
        throw TableError("table " + std::string(address) + ": " + error);
    std::unordered_map<uint32_t, T> map;
    map.reserve(64);
    for (T& row : *rows)
    {
        const uint32_t id = row.Id();
        if (!map.emplace(id, std::move(row)).second)
            throw TableError("table " + std::string(address) + ": repeated id " + std::to_string(id));
    }
    return map;
}

} // namespace Wobbly
