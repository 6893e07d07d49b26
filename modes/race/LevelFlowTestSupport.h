#pragma once
// Test support of the level flows beside the race: a battle on a dedicated server (or host) over a level
// of one flow class written to the battle fixture's scratch folder, with a start border and any further
// objects the test names; every character gets a network view owned by the server participant.
#include "modes/race/RaceTestSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <string>

namespace Wobbly::Testing
{

class LevelFlowFixture : public RaceFixture
{
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        RegisterItemSlotAndRespawnComponents();
    }

    // A level of `players` places and `winners` winners whose flow is of that class with the fields; the
    // start border is object 20 and `objects` are further objects of the scene (each with a leading comma).
    void WriteFlowLevel(const std::string& flowType, int32_t flowTypeBit, int32_t players, int32_t winners,
                        const std::string& flowFields, const std::string& objects = "", uint16_t sceneId = 9)
    {
        config().relaxConfig.fixLevel = sceneId;
        config().relaxConfig.relaxLevels = {RelaxLevel(sceneId, "flow_level", static_cast<uint16_t>(players),
                                                       static_cast<uint16_t>(winners), false)};
        config().relaxConfig.aiNum = static_cast<uint16_t>(players);
        std::ofstream(folder.Path() / "scenes" / "flow_level.json")
            << R"({"objects": [)"
            << R"({"id": 1, "name": "LevelFlow", "components": [)"
            << R"({"type": "CorvidNetworkView", "fields": {"viewIdField": 2}},)"
            << R"({"id": 5, "type": ")" << flowType << R"(", "fields": {"FlowType": )" << flowTypeBit
            << R"(, "countDuration": 0.0, "startBorder": {"ref": 20})" << (flowFields.empty() ? "" : ", ")
            << flowFields << "}}]},"
            << R"({"id": 20, "name": "StartBorder"})" << objects << "]}";
    }

    // The battle up to the intro (the flow exists, waiting is over); every character gets a view.
    void UntilIntro(RuntimeType role = RuntimeType::server)
    {
        if (controller == nullptr)
            Battle(role);
        ASSERT_TRUE(FramesUntil([this] { return Flow() != nullptr && !controller->IsWaiting(); }, kFrame));
        GiveViews();
    }
    // ... and on to the start of play.
    void StartLevel(RuntimeType role = RuntimeType::server)
    {
        UntilIntro(role);
        ASSERT_TRUE(FramesUntil([this] { return Flow()->State() == GameState::Gaming; }, kFrame));
    }
    void GiveViews()
    {
        int32_t viewId = 500;
        for (PlayerBase* character : roster->PlayingPlayerList())
        {
            if (character->View() == nullptr)
            {
                auto* view = character->GetSceneObject()->AddComponent<Corvid::Network::CorvidNetworkView>();
                view->SetViewID(viewId);
                view->SetOwnerActorNr(1);
            }
            ++viewId;
        }
        racers = roster->PlayingPlayerList();
    }
    template <class F> F* FlowAs() const { return dynamic_cast<F*>(CorvidGameFlowManager::instance); }
    bool UntilLevelOver()
    {
        return FramesUntil([this] { return Flow()->State() == GameState::Over; }, kFrame);
    }
    static bool Contains(const std::vector<uint64_t>& list, uint64_t uid)
    {
        return std::find(list.begin(), list.end(), uid) != list.end();
    }
};

} // namespace Wobbly::Testing
