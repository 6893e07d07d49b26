#include "framework/tables/ConfigManager.h"

#include "framework/loading/ResourceLoader.h"

#include <algorithm>
#include <memory>

namespace Wobbly
{
namespace
{
using namespace Wobbly::Template;
using Game::Template::CompetitionLevels;
using Game::Template::RelaxLevels;

struct Tables
{
    std::unique_ptr<std::unordered_map<uint32_t, Role>> roleMap;
    std::unique_ptr<std::unordered_map<uint32_t, Equipments>> equipmentMap;
    std::unique_ptr<std::unordered_map<uint32_t, DanConfig>> danMap;
    uint32_t bigDevil = 0;
    std::unique_ptr<std::unordered_map<std::string, LevelConfig>> levelConfig;
    std::unique_ptr<std::unordered_map<int32_t, GameMessageConfig>> gameMessageConfig;
    std::unique_ptr<std::unordered_map<uint32_t, RelaxLevels>> relaxLevelConfig;
    std::unique_ptr<std::unordered_map<uint32_t, CompetitionLevels>> competitionLevelConfig;
};

Tables& State()
{
    static Tables tables;
    return tables;
}

template <typename T> std::vector<T> Parse(std::string_view address)
{
    const std::vector<uint8_t> bytes = ConfigManager::LoadTableBytes(address);
    std::string error;
    auto rows = ConfigManager::TryGenerate<T>(bytes, &error);
    if (!rows)
        throw TableError("table " + std::string(address) + ": " + error);
    return std::move(*rows);
}

void BuildDan(Tables& t)
{
    // Published before it is filled: a failed build keeps what it added and is not tried again.
    t.danMap = std::make_unique<std::unordered_map<uint32_t, DanConfig>>();
    t.danMap->reserve(8);
    const auto rows = Parse<Dan>("dan");
    const int32_t rowCount = static_cast<int32_t>(rows.size());
    for (const Dan& row : rows)
    {
        DanConfig config{row.DanName(), row.DanNum(),      row.Icon(),
                         row.IconS(),   row.DanScoreLow(), row.DanScoreHigh()};
        if (!t.danMap->emplace(row.Id(), std::move(config)).second)
            throw TableError("table dan: repeated id " + std::to_string(row.Id()));
        const int32_t tier = std::clamp(row.DanNum() / 100, 1, std::max(rowCount, 1));
        if (tier == ConfigManager::kTopTier)
            t.bigDevil = row.Id();
    }
}

void BuildLevels(Tables& t)
{
    t.levelConfig = std::make_unique<std::unordered_map<std::string, LevelConfig>>();
    t.levelConfig->reserve(16);
    const auto levels = Parse<Level>("level");
    const auto sounds = Parse<Sound>("sound");
    for (const Level& level : levels)
    {
        const auto sound =
            std::find_if(sounds.begin(), sounds.end(),
                         [&](const Sound& s) { return static_cast<int64_t>(s.Id()) == level.BgmId(); });
        if (sound == sounds.end())
            throw TableError("table level: scene " + level.SceneName() + " names music " +
                             std::to_string(level.BgmId()) + ", which has no sound row");
        LevelConfig config{level.LevelIndex(), level.Name(), level.BGM(), sound->Volume(),
                           level.UseableProps()};
        if (!t.levelConfig->emplace(level.SceneName(), std::move(config)).second)
            throw TableError("table level: repeated scene name " + level.SceneName());
    }
}

void BuildMessages(Tables& t)
{
    t.gameMessageConfig = std::make_unique<std::unordered_map<int32_t, GameMessageConfig>>();
    t.gameMessageConfig->reserve(8);
    for (const GameMessage& row : Parse<GameMessage>("gamemessage"))
    {
        GameMessageConfig config{static_cast<int32_t>(row.Id()),
                                 static_cast<GameMessageArea>(row.MessageArea()),
                                 static_cast<GameMessageUseArea>(row.UseArea()),
                                 row.TriggerIcon(),
                                 row.EffectIcon(),
                                 row.CombineScope()};
        if (!t.gameMessageConfig->emplace(config.MessageId, std::move(config)).second)
            throw TableError("table gamemessage: repeated id " + std::to_string(row.Id()));
    }
}

template <typename T>
void BuildLevelRules(std::unique_ptr<std::unordered_map<uint32_t, T>>& map, std::string_view address)
{
    map = std::make_unique<std::unordered_map<uint32_t, T>>();
    map->reserve(8);
    // The first row of a level id wins; later ones are skipped.
    for (T& row : Parse<T>(address))
        map->try_emplace(row.LevelId(), std::move(row));
}

const std::unordered_map<uint32_t, Role>& Roles()
{
    Tables& t = State();
    if (!t.roleMap)
        t.roleMap =
            std::make_unique<std::unordered_map<uint32_t, Role>>(ConfigManager::GenerateMap<Role>("role"));
    return *t.roleMap;
}
} // namespace

std::vector<uint8_t> ConfigManager::LoadTableBytes(std::string_view address)
{
    auto bytes = FrameWork::ResourceLoader::Load<std::vector<uint8_t>>(address);
    if (!bytes)
        throw TableError("table " + std::string(address) + ": the asset cannot be loaded");
    return *bytes;
}

const std::unordered_map<uint32_t, Role>* ConfigManager::RoleMap()
{
    return State().roleMap.get();
}

const Role& ConfigManager::GetRole(uint32_t roleId)
{
    const auto& roles = Roles();
    const auto it = roles.find(roleId);
    if (it == roles.end())
        throw std::out_of_range("role " + std::to_string(roleId) + ": key not found");
    return it->second;
}

std::string ConfigManager::GetSkeleton(uint32_t roleId)
{
    const auto& roles = Roles();
    const auto it = roles.find(roleId);
    return it == roles.end() ? std::string(kDefaultSkeleton) : it->second.Bones();
}

const Equipments* ConfigManager::GetEquipment(uint32_t equipmentId)
{
    Tables& t = State();
    if (!t.equipmentMap)
        t.equipmentMap =
            std::make_unique<std::unordered_map<uint32_t, Equipments>>(GenerateMap<Equipments>("equipments"));
    const auto it = t.equipmentMap->find(equipmentId);
    return it == t.equipmentMap->end() ? nullptr : &it->second;
}

std::vector<Equipments> ConfigManager::GetAllEquipment()
{
    return Parse<Equipments>("equipments");
}

const GameMessageConfig& ConfigManager::GetGameMessageData(int32_t messageId)
{
    static const GameMessageConfig kNone;
    Tables& t = State();
    if (!t.gameMessageConfig)
        BuildMessages(t);
    const auto it = t.gameMessageConfig->find(messageId);
    return it == t.gameMessageConfig->end() ? kNone : it->second;
}

const LevelConfig& ConfigManager::GetLevelConfig(std::string_view sceneName)
{
    static const LevelConfig kNone;
    Tables& t = State();
    if (!t.levelConfig)
        BuildLevels(t);
    const auto it = t.levelConfig->find(std::string(sceneName));
    return it == t.levelConfig->end() ? kNone : it->second;
}

const ILevelMode* ConfigManager::GetRelaxLevel(uint32_t levelId)
{
    Tables& t = State();
    if (!t.relaxLevelConfig)
        BuildLevelRules(t.relaxLevelConfig, "relaxlevels");
    const auto it = t.relaxLevelConfig->find(levelId);
    return it == t.relaxLevelConfig->end() ? nullptr : &it->second;
}

const ILevelMode* ConfigManager::GetCompetitionLevel(uint32_t levelId)
{
    Tables& t = State();
    if (!t.competitionLevelConfig)
        BuildLevelRules(t.competitionLevelConfig, "competitionlevels");
    const auto it = t.competitionLevelConfig->find(levelId);
    return it == t.competitionLevelConfig->end() ? nullptr : &it->second;
}

bool ConfigManager::ShouldShowBigDevilEffect(uint32_t danScore, uint32_t rank, bool openBigDevilEffect)
{
    Tables& t = State();
    if (!t.danMap)
        BuildDan(t);
    const auto it = t.danMap->find(t.bigDevil);
    if (it == t.danMap->end() || !openBigDevilEffect || rank >= kTopRankPlaces)
        return false;
    return static_cast<int64_t>(danScore) > it->second.DanScoreLow;
}

uint32_t ConfigManager::BigDevilId()
{
    return State().bigDevil;
}

void ConfigManager::Reset()
{
    State() = Tables{};
}

} // namespace Wobbly
