#pragma once
// Test support for the survive gear: a survive rule object double that records its eliminations, and a
// fixture on an offline room whose network creations come from the content templates of
// content/gear_test/templates (known to the network by their keys), with a start stage built in code.
#include "engine/assets/ObjectTemplate.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/RosterTestSupport.h"
#include "match/FlowDoubleTestSupport.h"
#include "gear/modes/survive/Hotstage.h"
#include "gear/modes/survive/Monster.h"
#include "gear/modes/survive/SurviveComponents.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"

#include <string>
#include <vector>

namespace Wobbly::Testing
{

class SurviveFlowDouble : public FlowDouble<ISurviveFlow>
{
public:
    void KillPlayer(PlayerBase& character) override { killed.push_back(&character); }
    bool IsLevel9Flow() const override { return level9; }
    void KillPlayerData(PlayerBase&) override {}
    void KillPlayerModel(PlayerBase&) override {}
    void GameSet() override {}

    std::vector<PlayerBase*> killed;
    bool level9 = false;
};

// A rule object of another mode.
class OtherFlowDouble : public CorvidGameFlowManager
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void Play(GameState state) { SetState(state); }
};

inline std::string SurviveKey(const char* name)
{
    return std::string("templates/survive_") + name;
}

class SurviveTest : public RosterSceneTest
{
protected:
    static constexpr int32_t kStartStageView = 900;

    void SetUp() override
    {
        RosterSceneTest::SetUp();
        RegisterSurviveComponents();
        FrameWork::ResourceLoader::SetAssetStore(&store);
        Corvid::Network::CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(Corvid::Network::CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        for (const char* name : {"stage_obstacle", "stage_electric", "door", "box", "lane", "prop_a",
                                 "prop_b", "group3", "group1", "carrier"})
            Network(name);
    }
    // Registers a content template with the network under its key.
    void Network(const char* name)
    {
        const std::string key = SurviveKey(name);
        auto loaded = store.LoadTemplate(key);
        ASSERT_NE(loaded, nullptr) << key;
        Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(key, loaded);
    }

    // The placed start stage (its gate among its children), list entries by template name.
    Hotstage* StartStage(const std::vector<std::pair<const char*, float>>& entries, int32_t stageSum = 3,
                         Engine::Vector3 at = {})
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("StartStage");
        object->SetActive(false);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(kStartStageView);
        auto* stage = object->AddComponent<Hotstage>();
        stage->stageSum = stageSum;
        for (const auto& [name, ratio] : entries)
            stage->stageLevelTemplates.push_back({SurviveKey(name), ratio});
        stage->endTriggerTemplate = SurviveKey("door");
        stage->propBoxTemplate = SurviveKey("box");
        stage->endStageLevelTemplate = SurviveKey("closing");
        Engine::SceneObject* gate = store.Instantiate(SurviveKey("gate"), object->GetTransform());
        gate->GetTransform()->SetLocalPosition({0, 0, 38});
        object->SetActive(true);
        return stage;
    }
    // The first character enters the stage's end door.
    static void Enter(Hotstage& stage)
    {
        ASSERT_NE(stage.Door(), nullptr);
        stage.Door()->characterEnter.Invoke();
    }
    // The stage's children made from a template (their names start with its root name).
    static std::vector<Engine::Transform*> Pieces(const Hotstage& stage, std::string_view rootName)
    {
        std::vector<Engine::Transform*> found;
        for (Engine::Transform* child : stage.GetTransform()->Children())
            if (child->GetSceneObject()->GetName().rfind(rootName, 0) == 0)
                found.push_back(child);
        return found;
    }
    static bool Near(Engine::Vector3 a, Engine::Vector3 b, float tolerance = 1e-3f)
    {
        return (a - b).Magnitude() <= tolerance;
    }
};

} // namespace Wobbly::Testing
