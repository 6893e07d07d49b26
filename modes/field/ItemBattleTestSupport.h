#pragma once
// Test support of the item battle's flow: a battle on a dedicated server over a level of that flow
// (scene 31), a physics world with the process's layers for the drop rays, the tween driver for the
// refill, and the content's prop, shield and ghost templates that the flow creates over the network.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/Renderer.h"
#include "engine/tween/Tweens.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "items/ItemComponents.h"
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"
#include "modes/race/LevelFlowTestSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "player/roster/PlayerMedal.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace Wobbly::Testing
{

class ItemBattleFixture : public LevelFlowFixture
{
protected:
    static constexpr int32_t kUnLtdItemBit = 1024;

    void SetUp() override
    {
        LevelFlowFixture::SetUp();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        world = std::make_unique<Engine::PhysicsWorld>();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        RegisterGearComponents();
        RegisterItemComponents();
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
        content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        for (const char* name : {"AddPower", "AddNum", "AddSpeed", "AddShield", "Ghost"})
        {
            auto loaded = content->LoadTemplate(FrameWork::ResourceLoader::Resolve(name));
            ASSERT_NE(loaded, nullptr) << name;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
        }
    }
    void TearDown() override
    {
        PlayerMedal::ResetMedalConfigurations();
        LevelFlowFixture::TearDown();
        Engine::Tweens::Reset();
        Engine::Time::SetTimeScale(1.0f);
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        world.reset();
    }

    // A level of the item battle; `fields` are further flow values (each after a comma).
    void Write(int32_t players, int32_t winners, const std::string& fields = "")
    {
        WriteFlowLevel(CorvidGameFlowManager_UnLtdItem::TypeName, kUnLtdItemBit, players, winners,
                       R"("gameDuration": 600, "StartBorder": {"ref": 20})" + fields, "", 31);
    }
    CorvidGameFlowManager_UnLtdItem* Item() const { return FlowAs<CorvidGameFlowManager_UnLtdItem>(); }
    // Medals are not recorded in relax battles: the knock-out rounds play this level too.
    void CountMedals()
    {
        PlayerMedal::ResetMedalConfigurations();
        PlayerMedal::InitPlayerMedal()->Wait();
        controller->ModeController().GameMode = GameMode::Elimination;
    }
    static std::vector<uint32_t> MedalsOf(const PlayerBase* character)
    {
        const auto& levels = character->PlayerWrap()->BasicInfo()->Medals.Medals();
        return levels.empty() ? std::vector<uint32_t>() : levels[0].ids;
    }
    // A static box on the "Floor" layer: a 4-unit tile under `at` or a wall cell standing on it.
    static Engine::SceneObject* Box(Engine::Vector3 at, bool wall)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(wall ? "Wall" : "Floor");
        object->SetLayer(Engine::PhysicsLayers::NameToLayer("Floor"));
        object->GetTransform()->SetPosition(at);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetSize(wall ? Engine::Vector3(4.0f, 4.0f, 4.0f) : Engine::Vector3(4.0f, 1.0f, 4.0f));
        box->SetCenter(wall ? Engine::Vector3(0.0f, 2.0f, 0.0f) : Engine::Vector3(0.0f, -0.5f, 0.0f));
        return object;
    }

    std::unique_ptr<Engine::PhysicsWorld> world;
    std::unique_ptr<Engine::AssetStore> content;
};

} // namespace Wobbly::Testing
