#pragma once
// Test support of the race flows: a battle on a dedicated server (or host) over a race level written to
// the battle fixture's scratch folder, whose characters are the fixture's instant bots and humans, with a
// network view each so that the flow's calls name them.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/Goal.h"
#include "match/GameFlowTestSupport.h"
#include "modes/ModesComponents.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"

#include <fstream>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

class RaceFixture : public BattleFixture
{
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override
    {
        BattleFixture::SetUp();
        RegisterModesComponents();
        RegisterGearModesComponents();
    }

    // A race level of `players` places and `winners` places through the goal, its flow of that class
    // with the extra fields, on the relax level of that scene id.
    void WriteRace(int32_t players, int32_t winners, const std::string& flowFields,
                   const std::string& flowType = CorvidGameFlowManager_Goal::TypeName, uint16_t sceneId = 9)
    {
        config().relaxConfig.fixLevel = sceneId;
        config().relaxConfig.relaxLevels = {RelaxLevel(sceneId, "race_level", static_cast<uint16_t>(players),
                                                       static_cast<uint16_t>(winners), false)};
        config().relaxConfig.aiNum = static_cast<uint16_t>(players);
        std::ofstream(folder.Path() / "scenes" / "race_level.json")
            << R"({"objects": [)"
            << R"({"id": 1, "name": "LevelFlow", "components": [)"
            << R"({"type": "CorvidNetworkView", "fields": {"viewIdField": 2}},)"
            << R"({"type": ")" << flowType
            << R"(", "fields": {"FlowType": 1, "countDuration": 0.0, "goal": {"ref": 11},)"
            << R"( "startBorder": {"ref": 20})" << (flowFields.empty() ? "" : ", ") << flowFields << "}}]},"
            << R"({"id": 10, "name": "Goal", "components": [)"
            << R"({"type": "CorvidNetworkView", "fields": {"viewIdField": 3}}, {"id": 11, "type": "Goal"}]},)"
            << R"({"id": 20, "name": "StartBorder"}]})";
    }

    // The battle (on a dedicated server unless already made), up to the start of play; every character
    // gets a view.
    void StartRace(RuntimeType role = RuntimeType::server)
    {
        if (controller == nullptr)
            Battle(role);
        ASSERT_TRUE(FramesUntil([this] { return Race() != nullptr && !controller->IsWaiting(); }, kFrame));
        int32_t viewId = 500;
        for (PlayerBase* character : roster->PlayingPlayerList())
        {
            if (character->View() == nullptr)
                character->GetSceneObject()->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(
                    viewId);
            ++viewId;
        }
        racers = roster->PlayingPlayerList();
        ASSERT_TRUE(FramesUntil([this] { return Race()->State() == GameState::Gaming; }, kFrame));
    }

    CorvidGameFlowManager_Goal* Race() const
    {
        return dynamic_cast<CorvidGameFlowManager_Goal*>(CorvidGameFlowManager::instance);
    }
    Goal* TheGoal() const { return Race() != nullptr ? Race()->goal.Get() : nullptr; }
    bool UntilOver()
    {
        return FramesUntil([this] { return Race()->State() == GameState::Over; }, kFrame);
    }

    static void PlaceAt(PlayerBase* character, float z) { character->GetTransform()->SetPosition({0, 0, z}); }
    static uint64_t Uid(const PlayerBase* character) { return character->PlayerWrap()->UID(); }
    static std::vector<uint64_t> Uids(const std::vector<std::shared_ptr<PlayerBasicInfo>>& list)
    {
        std::vector<uint64_t> uids;
        for (const auto& profile : list)
            uids.push_back(profile ? profile->UID : 0);
        return uids;
    }
    std::vector<uint64_t> Winners() { return Uids(controller->ModeController().WinnersInfo); }
    std::vector<uint64_t> Losers() { return Uids(controller->ModeController().LosersInfo); }

    // The characters at the start of play, in roster order.
    std::vector<PlayerBase*> racers;
};

} // namespace Wobbly::Testing
