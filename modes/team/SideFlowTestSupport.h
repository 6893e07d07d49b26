#pragma once
// Test support of the two-side flows: a battle on a dedicated server over a level of one side flow
// class, played up to a chosen state; competition groups made in code; the medal table of the content
// folder; the medals a character earned.
#include "engine/assets/AssetStore.h"
#include "framework/loading/ResourceLoader.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "player/roster/CompetitionPlayers.h"
#include "player/roster/PlayerMedal.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Wobbly::Testing
{

class SideFlowFixture : public LevelFlowFixture
{
protected:
    static constexpr int32_t kHuntFlowBit = 8;

    void TearDown() override
    {
        if (_content)
        {
            PlayerMedal::ResetMedalConfigurations();
            FrameWork::ResourceLoader::SetAssetStore(nullptr);
        }
        LevelFlowFixture::TearDown();
    }

    // The level with `players` places, played on the server up to `until`; `prepare` runs on every frame
    // before (the characters have their views once they are all there).
    template <class P>
    void StartSides(const char* flowType, int32_t players, GameState until, const std::string& fields,
                    P prepare, uint16_t sceneId = 9)
    {
        WriteFlowLevel(flowType, kHuntFlowBit, players, 1, fields, "", sceneId);
        Battle(RuntimeType::server);
        ASSERT_TRUE(FramesUntil(
            [&]
            {
                if (Flow() != nullptr && roster->PlayingPlayerList().size() == static_cast<size_t>(players) &&
                    racers.empty())
                {
                    GiveViews();
                    prepare();
                }
                return Flow() != nullptr && Flow()->State() == until;
            },
            kFrame));
    }
    void StartSides(const char* flowType, int32_t players, GameState until,
                    const std::string& fields = R"("gameDuration": 600)")
    {
        StartSides(flowType, players, until, fields, [] {});
    }

    // Competition groups of those sizes and battle group ids over the characters in roster order.
    void CompetitionGroups(const std::vector<std::pair<int32_t, int32_t>>& sizesAndIds)
    {
        roster->CompetitionPlayers.clear();
        size_t next = 0;
        for (const auto& [size, id] : sizesAndIds)
        {
            CompetitionPlayers group;
            for (int32_t i = 0; i < size && next < racers.size(); ++i)
                group.Add(racers[next++]->PlayerWrap());
            group.SetBattleGroupId(id);
            roster->CompetitionPlayers.push_back(std::move(group));
        }
    }

    // The medal table of the content folder, and medals counted (an elimination battle).
    void LoadMedals()
    {
        _content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(_content.get());
        PlayerMedal::ResetMedalConfigurations();
        PlayerMedal::InitPlayerMedal()->Wait();
        controller->ModeController().GameMode = GameMode::Elimination;
    }
    static std::vector<uint32_t> MedalsOf(const PlayerBase* character)
    {
        std::vector<uint32_t> ids;
        for (const auto& level : character->PlayerWrap()->BasicInfo()->Medals.Medals())
            ids.insert(ids.end(), level.ids.begin(), level.ids.end());
        return ids;
    }
    static bool HasMedal(const PlayerBase* character, uint32_t id)
    {
        const std::vector<uint32_t> ids = MedalsOf(character);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Every participant in exactly one result list.
    bool EachListedOnce()
    {
        const std::vector<uint64_t> winners = Winners();
        const std::vector<uint64_t> losers = Losers();
        for (PlayerBase* character : racers)
        {
            const uint64_t uid = Uid(character);
            const auto count = std::count(winners.begin(), winners.end(), uid) +
                               std::count(losers.begin(), losers.end(), uid);
            if (count != 1)
                return false;
        }
        return winners.size() + losers.size() == racers.size();
    }

private:
    std::unique_ptr<Engine::AssetStore> _content;
};

} // namespace Wobbly::Testing
