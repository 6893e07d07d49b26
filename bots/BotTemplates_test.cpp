// The bot content: the two bot templates as the spawner instantiates them by address, and the three
// tuning assets.
#include "bots/AIConfigData.h"
#include "bots/AIProvider.h"
#include "bots/BotCharacter.h"
#include "bots/BotComponents.h"
#include "bots/NpcBehaviour.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/AiAttackBehaviour.h"
#include "bots/navigation/AiTriggerArea.h"
#include "bots/navigation/WarningArea.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Renderer.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/commands/CommandPhysicsController.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterRendering.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/respawn/AIResetBehaviour.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerComponents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace Wobbly
{
namespace
{

// Parts of the templates whose classes other libraries register; a stand-in keeps the test to the bots.
class StandIn : public Engine::Component
{
};

// Gives the tests a physics world, the project's layer table and a registry that knows the
// component types the templates name. Bots are instantiated through the resource loader, as the
// spawner does it, or read as JSON where only the asset's listing matters.
class BotContentTest : public Corvid::Network::Testing::FacadeProcessTest
{
protected:
    void SetUp() override
    {
        FacadeProcessTest::SetUp();
        // Loaded before a template is built, since the tests look layers up by name and read from
        // this table which layers pair.
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        world = std::make_unique<Engine::PhysicsWorld>();
        using Engine::ComponentRegistry;
        Engine::RegisterPhysicsComponents();
        RegisterWalkerComponents();
        RegisterBotComponents();
        ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        ComponentRegistry::Register<Corvid::Network::NetObject>("NetObject");
        ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
        ComponentRegistry::Register<Corvid::Network::CommandPhysicsController>("CommandPhysicsController");
        ComponentRegistry::Register<Player_AI>("Player_AI");
        ComponentRegistry::Register<Engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
        RegisterItemSlotAndRespawnComponents();
        for (const char* name : {"PlayerSkinCreator", "PlayerEffectSpawn", "NamePanelText", "AdvancedWalkerControllerCmd",
                                 "TurnTowardControllerVelocityCmd", "RagdollMasterCorrectionCallback"})
        {
            if (!ComponentRegistry::Contains(name))
                ComponentRegistry::Register<StandIn>(name);
        }
    }
    void TearDown() override
    {
        // The world goes before the base fixture takes down what it set up first, the reverse of
        // SetUp.
        world.reset();
        FacadeProcessTest::TearDown();
    }

    // Reads the asset file itself and builds no component, so a listing can be checked even where
    // its classes are not registered. A missing or malformed file makes the parse throw, which
    // fails the test.
    static nlohmann::json Document(const std::string& address)
    {
        std::ifstream file(Engine::Application::StreamingAssetsPath() + "/" +
                           FrameWork::ResourceLoader::Resolve(address));
        return nlohmann::json::parse(file);
    }
    // A multiset keeps repeats and ignores order: two templates that list the same parts in a
    // different order compare equal, while one collider against two does not. Only the root's
    // components are read, not the children's.
    static std::multiset<std::string> RootTypes(const nlohmann::json& document)
    {
        std::multiset<std::string> types;
        for (const nlohmann::json& component : document["root"]["components"])
            types.insert(component["type"].get<std::string>());
        return types;
    }

    std::unique_ptr<Engine::PhysicsWorld> world;
};

TEST_F(BotContentTest, EachBotTemplateBuildsABotCharacterWithItsStartUpSetUpAndWalker)
{
    for (const char* address : {AIProvider::kBotTemplate, AIProvider::kCommandBotTemplate})
    {
        SCOPED_TRACE(address);
        Engine::SceneObject* bot = FrameWork::ResourceLoader::Instantiate(address);
        ASSERT_NE(bot, nullptr);
        EXPECT_TRUE(bot->CompareTag("Player"));
        EXPECT_NE(bot->GetComponent<Corvid::Network::CorvidNetworkView>(), nullptr);
        EXPECT_NE(bot->GetComponent<Player_AI>(), nullptr);
        EXPECT_NE(bot->GetComponent<BotCharacter>(), nullptr);
        EXPECT_NE(bot->GetComponent<NpcBehaviour>(), nullptr);
        EXPECT_NE(bot->GetComponent<PlayerItemBehaviour>(), nullptr);
        EXPECT_NE(bot->GetComponent<AIResetBehaviour>(), nullptr);
        // The input is added by the set-up on the server only.
        EXPECT_EQ(bot->GetComponent<NpcCharacterInput>(), nullptr);
        // The command walker stands in here until the character library registers it.
        if (std::string(address) == AIProvider::kBotTemplate)
        {
            EXPECT_NE(bot->GetComponent<AdvancedWalkerController>(), nullptr);
        }
        // Removed at once rather than at the end of a frame, so the first bot is gone before the
        // second template is built.
        Engine::Object::DestroyImmediate(bot);
    }
}

TEST_F(BotContentTest, EachBotTemplateCarriesItsSensorAttackHabitAndWarningVolume)
{
    for (const char* address : {AIProvider::kBotTemplate, AIProvider::kCommandBotTemplate})
    {
        SCOPED_TRACE(address);
        Engine::SceneObject* bot = FrameWork::ResourceLoader::Instantiate(address);
        ASSERT_NE(bot, nullptr);
        auto* sensor = bot->GetComponentInChildren<AiTriggerArea>();
        ASSERT_NE(sensor, nullptr);
        // Sitting on an object apart from the root is what lets the sensor have a layer and a
        // rigidbody of its own.
        EXPECT_NE(sensor->GetSceneObject(), bot);
        EXPECT_EQ(sensor->selfPlayer.Get(), bot->GetComponent<Player_AI>());
        // On the sensor layer: default queries pass through it, so that walkers do not stand on sensors,
        // and it pairs with character bodies only (a carrier thrown on level 24 included), not with the
        // floors, gear, ragdolls or other sensors it only counts out. On a kinematic body of its own,
        // outside the character's.
        const int layer = sensor->GetSceneObject()->GetLayer();
        // The constants are bit masks while the object holds a layer number, so the number is
        // shifted first: layer 3 would become 1 << 3 = 8.
        EXPECT_EQ(1 << layer, Engine::Physics::kSensorLayer);
        EXPECT_EQ(Engine::Physics::kDefaultRaycastLayers & (1 << layer), 0);
        // The question asked is whether the pair is ignored, so false means that the two layers do
        // meet.
        EXPECT_FALSE(Engine::Physics::GetIgnoreLayerCollision(layer, bot->GetLayer()));
        EXPECT_FALSE(Engine::Physics::GetIgnoreLayerCollision(layer, 17));
        for (const char* other : {"Default", "Ignore Raycast", "Sensor", "Floor", "Gear", "Ragdoll", "Ground"})
            EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(layer, Engine::PhysicsLayers::NameToLayer(other)))
                << other;
        const auto* body = sensor->GetComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        auto* attack = bot->GetComponent<AiAttackBehaviour>();
        ASSERT_NE(attack, nullptr);
        // The references are compared with this instance's own components, which shows that the
        // links inside the template were resolved to the copy just made.
        EXPECT_EQ(bot->GetComponent<NpcBehaviour>()->AiAttackBehaviour.Get(), attack);
        EXPECT_EQ(attack->aiTriggerArea.Get(), sensor);
        EXPECT_EQ(attack->probability, AIConfigData::AttackProbability);
        // The true argument takes in inactive children, so a volume that starts switched off still
        // counts.
        EXPECT_NE(bot->GetComponentInChildren<WarningArea>(true), nullptr);
        Engine::Object::DestroyImmediate(bot);
    }
}

// Every character's belt sensor (the trigger the belts carry by, tagged "Belt") sits on a layer that
// pairs with the belts' and the gear's layers but not with floors, characters, ragdolls or other belt
// sensors, where its pairs only cost steps; default queries pass through it.
TEST_F(BotContentTest, EveryCharacterTemplatesBeltSensorPairsWithGearButNotWithFloorsOrCharacters)
{
    for (const char* address : {AIProvider::kBotTemplate, AIProvider::kCommandBotTemplate})
    {
        SCOPED_TRACE(address);
        Engine::SceneObject* character = FrameWork::ResourceLoader::Instantiate(address);
        ASSERT_NE(character, nullptr);
        Engine::SceneObject* sensor = nullptr;
        // Only direct children are looked at, so the belt sensor must hang right under the
        // character's root.
        for (Engine::Transform* child : character->GetTransform()->Children())
        {
            if (child->GetSceneObject()->GetTag() == "Belt")
                sensor = child->GetSceneObject();
        }
        ASSERT_NE(sensor, nullptr);
        auto* trigger = sensor->GetComponent<Engine::SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        const int layer = sensor->GetLayer();
        EXPECT_EQ(1 << layer, Engine::Physics::kBeltSensorLayer);
        EXPECT_EQ(Engine::Physics::kDefaultRaycastLayers & (1 << layer), 0);
        for (const char* other : {"Default", "Gear", "Item", "Territory"})
            EXPECT_FALSE(Engine::Physics::GetIgnoreLayerCollision(layer, Engine::PhysicsLayers::NameToLayer(other)))
                << other;
        for (const char* other : {"BeltSensor", "Sensor", "Player", "Floor", "Ragdoll"})
            EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(layer, Engine::PhysicsLayers::NameToLayer(other)))
                << other;
        // The character's own layer is checked by number as well, so the rule holds whatever layer
        // the template's root is on.
        EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(layer, character->GetLayer()));
        Engine::Object::DestroyImmediate(character);
    }
    // The phones' character template carries the same sensor.
    int phoneSensors = 0;
    // The phone character is read as JSON, so the classes it lists need not be registered here.
    const nlohmann::json phone = Document("Player4");
    for (const nlohmann::json& child : phone["root"]["children"])
    {
        // A child that lists no tag gets the default and is skipped instead of making the lookup
        // throw.
        if (child.value("tag", "") != "Belt")
            continue;
        ++phoneSensors;
        EXPECT_EQ(1 << child["layer"].get<int>(), Engine::Physics::kBeltSensorLayer);
    }
    // Without the count, a template with no belt sensor would pass through the loop without a
    // single check.
    EXPECT_EQ(phoneSensors, 1);
}

TEST_F(BotContentTest, TheCommandTemplateDiffersOnlyInItsWalkerAndCommandParts)
{
    std::multiset<std::string> plain = RootTypes(Document(AIProvider::kBotTemplate));
    std::multiset<std::string> command = RootTypes(Document(AIProvider::kCommandBotTemplate));
    // Erasing by value removes all entries of that name and does nothing when there is none. What
    // is left must match in names and in number, so a part added to one template alone fails here.
    plain.erase("AdvancedWalkerController");
    command.erase("AdvancedWalkerControllerCmd");
    command.erase("CommandPhysicsController");
    command.erase("RagdollMasterCorrectionCallback");
    EXPECT_EQ(plain, command);
}

TEST_F(BotContentTest, TheThreeTuningAssetsLoadAndTheirWaitSharesAddUp)
{
    // Starts above the strong asset's value, which must therefore be under 2; after that, each
    // asset is held against the one before it. Values such as 0.9, 0.7 and 0.5 would be checked as
    // 0.9 < 2, 0.7 < 0.9 and 0.5 < 0.7. The addresses must stay in order from strong to weak for
    // this to work.
    float firstJump = 2.0f;
    for (const char* address : {"AIConfigData_Strong", "AIConfigData_Medium", "AIConfigData_Weak"})
    {
        SCOPED_TRACE(address);
        const std::shared_ptr<const AIConfigData> tuning = AIConfigData::Load(address);
        ASSERT_NE(tuning, nullptr);
        // The three shares split one whole; the tolerance allows for rounding, as decimal
        // fractions rarely add up exactly in floats.
        EXPECT_NEAR(tuning->waitRun + tuning->waitDoubleJump + tuning->waitReallyWait, 1.0f, 1e-5f);
        // Stronger bots take their jumps more surely.
        EXPECT_LT(tuning->firstJump, firstJump);
        firstJump = tuning->firstJump;
    }
}

} // namespace
} // namespace Wobbly
