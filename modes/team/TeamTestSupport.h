#pragma once
// Test support of the team flows: a battle on a dedicated server over a level of one team flow class,
// its teams made in code (index i, colour, marker and materials of their own), the characters grouped
// by the flow as the level's waiting ends.
#include "engine/rendering/Material.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "modes/team/CorvidGameFlowManager_Team.h"

#include <memory>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

class TeamFlowFixture : public LevelFlowFixture
{
protected:
    static constexpr int32_t kTeamFlowBit = 16;

    static std::vector<std::shared_ptr<TeamProperty>> MakeTeams(int32_t count)
    {
        static constexpr PlayerBase::TeamColor colours[] = {
            PlayerBase::TeamColor::Red, PlayerBase::TeamColor::Blue, PlayerBase::TeamColor::Yellow,
            PlayerBase::TeamColor::Purple};
        std::vector<std::shared_ptr<TeamProperty>> teams;
        for (int32_t i = 0; i < count; ++i)
        {
            auto team = std::make_shared<TeamProperty>();
            team->teamIndex = i;
            team->teamName = "team " + std::to_string(i);
            team->teamArrowName = "arrowsGroup" + std::to_string(i);
            team->teamMatColor = colours[i];
            team->teamMaterial = Engine::MaterialLibrary::Get("test_team_body_" + std::to_string(i));
            team->emissionMaterial = Engine::MaterialLibrary::Get("test_team_glow_" + std::to_string(i));
            teams.push_back(std::move(team));
        }
        return teams;
    }

    // The level with `players` places and `teams` teams, played on the server up to `until`.
    void StartTeams(const char* flowType, int32_t players, int32_t teams, GameState until,
                    const std::string& fields = R"("gameDuration": 60)", uint16_t sceneId = 9)
    {
        WriteFlowLevel(flowType, kTeamFlowBit, players, 1, fields, "", sceneId);
        Battle(RuntimeType::server);
        ASSERT_TRUE(FramesUntil(
            [&]
            {
                if (CorvidGameFlowManager_Team* flow = Team();
                    flow != nullptr && flow->teamProperties.empty())
                    flow->teamProperties = MakeTeams(teams);
                if (Flow() != nullptr && roster->PlayingPlayerList().size() == static_cast<size_t>(players))
                    GiveViews();
                return Flow() != nullptr && Flow()->State() == until;
            },
            kFrame));
    }

    CorvidGameFlowManager_Team* Team() const { return FlowAs<CorvidGameFlowManager_Team>(); }
    // The characters of team `index`, in roster order.
    std::vector<PlayerBase*> MembersOf(int32_t index) const
    {
        std::vector<PlayerBase*> members;
        for (PlayerBase* character : racers)
            if (Team()->GetPlayerTeamIndex(*character) == index)
                members.push_back(character);
        return members;
    }
    std::vector<uint64_t> UidsOf(const std::vector<PlayerBase*>& characters) const
    {
        std::vector<uint64_t> uids;
        for (const PlayerBase* character : characters)
            uids.push_back(Uid(character));
        return uids;
    }
    std::vector<uint64_t> UidsOfTeams(const std::vector<int32_t>& teams) const
    {
        std::vector<uint64_t> uids;
        for (const int32_t team : teams)
            for (uint64_t uid : UidsOf(MembersOf(team)))
                uids.push_back(uid);
        return uids;
    }
};

} // namespace Wobbly::Testing
