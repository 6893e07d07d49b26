#pragma once
// The medals one participant won in the levels of a battle, over the process's medal table
// ("medalconfiguration", loaded once at application load). Only the battle server holds won medals: the
// profile's JSON text does not carry the record, so clients learn of a medal through its announcement
// and through the profile's MedalList. Main thread only.
#include "framework/config/AppConfigModel.h"
#include "framework/tables/MedalConfiguration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AsyncOperation;
}

namespace Wobbly
{

class PlayerBase;

class PlayerMedal
{
public:
    // The ids won in one level, in award order, each once.
    struct LevelMedals
    {
        std::string levelName;
        std::vector<uint32_t> ids;
    };

    // The winner's character shows a new medal on every client ("RpcPlayerGetMedal" with the row's
    // FileName, MedalName and BaseMapAnimation). The character module installs it.
    using Announcer = std::function<void(PlayerBase& winner, const Template::MedalConfiguration& row)>;
    // The battle's game mode as the match definition holds it. The battle controller installs it;
    // without one no battle counts as Relax.
    using GameModeSource = std::function<GameMode()>;

    static void SetAnnouncer(Announcer announcer);
    static void SetGameModeSource(GameModeSource source);

    // Loads the table asynchronously (the rows are there when the operation completes). The application
    // calls it once at load, before any scene, on the server and on phones; a later call returns the
    // first load's operation.
    static std::shared_ptr<Engine::AsyncOperation> InitPlayerMedal();
    // The rows in file order: medal id k is row k - 1. Empty until the table has loaded.
    static const std::vector<Template::MedalConfiguration>& MedalConfigurations();
    // The row of a medal id; null for 0 and for an id beyond the table, which no lookup reads past.
    static const Template::MedalConfiguration* GetMedalConfiguration(uint32_t medalId);
    // Forgets the table and the load (tests, a fresh content folder).
    static void ResetMedalConfigurations();

    // Server: records a medal won in a level and has the winner's character announce it. Nothing in a
    // Relax battle and nothing for a medal already won in that level; an id without a row is refused
    // with a logged error. True when the medal was recorded.
    bool AddMedal(uint32_t medalId, std::string_view levelName);
    // The medal ids to show, by priority (ascending; equal priorities in award order). A medal whose
    // row has RepeatedAcquisition 2 counts once for every level that won it, any other once. Rebuilds
    // the summary that GetMedalScore reads.
    std::vector<uint32_t> GetMedalData();
    // The sum of MedalScore times count over the summary of the last GetMedalData; 0 before the first.
    int32_t GetMedalScore() const;

    // Per level, in the order the levels got their first medal.
    const std::vector<LevelMedals>& Medals() const { return _medals; }

    static constexpr uint32_t kRepeatedEveryLevel = 2;

private:
    struct SummaryEntry
    {
        uint32_t id = 0;
        uint32_t count = 0;
        int32_t priority = 0;
    };

    std::vector<LevelMedals> _medals;
    std::vector<SummaryEntry> _summary;
};

} // namespace Wobbly
