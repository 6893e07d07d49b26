// The level trees in content load, every task they name is known to the registry with the fields given,
// every variable a node names is declared, and on a tile arena each tree steers its bot.
#include "bots/tree-tasks/TreeTaskTestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/physics/SphereCollider.h"
#include "framework/loading/ResourceLoader.h"
#include "player/walker/WalkerHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace Wobbly
{
namespace
{

using Engine::TaskStatus;
using Engine::Vector3;

class Gaming final : public IWalkerLevel
{
public:
    GameState State() const override { return GameState::Gaming; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const PlayerConfigData> FallbackPlayerConfigData() const override { return nullptr; }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 21; }
    void AddNumOfCollision(IWalkerCharacter&) override {}
};

// Points the resource loader at the real content folder for each test and undoes it afterwards.
class LevelTreeTest : public Testing::TreeTaskTest
{
protected:
    void SetUp() override
    {
        TreeTaskTest::SetUp();
        // The folder comes from CORVID_SOURCE_DIR, which must be set. The fixture owns the store
        // and the loader gets only a plain pointer.
        content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        FrameWork::ResourceLoader::ResetCatalog();
    }
    void TearDown() override
    {
        // The level a test made current was a local object and is gone by now, so the pointer is
        // dropped before the rest is torn down.
        IWalkerLevel::SetCurrent(nullptr);
        AIConfigData::CheckDistance = 1.5f;
        // Must come before the fixture's members are destroyed, since the store goes with them.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        TreeTaskTest::TearDown();
    }
    // Gives null when the content has no tree for the level, so callers assert on the result
    // before using it.
    std::shared_ptr<const Engine::BehaviourTreeAsset> Load(uint16_t level)
    {
        const std::string path = FrameWork::ResourceLoader::Resolve(NpcBehaviour::TreeAddress(level));
        return content->Exists(path) ? Engine::BehaviourTreeAsset::Load(*content, path) : nullptr;
    }
    // Gathers every string among a node's fields and then does the same for its children. Any
    // string is taken for a variable name, so a field holding plain text would be reported as
    // undeclared; strings nested inside arrays or objects are not looked at.
    static void NamedVariables(const Engine::BehaviourTreeAsset::Node& node, std::set<std::string>& names)
    {
        for (const auto& [key, value] : node.fields.items())
        {
            if (value.is_string())
                names.insert(value.get<std::string>());
        }
        for (const auto& child : node.children)
            NamedVariables(child, names);
    }
    std::unique_ptr<Engine::AssetStore> content;
};

TEST_F(LevelTreeTest, EveryLevelTreeInstantiatesWithKnownTasksAndDeclaredVariables)
{
    for (uint16_t level : {uint16_t{31}, uint16_t{21}, uint16_t{38}, uint16_t{4}})
    {
        SCOPED_TRACE(level);
        const auto asset = Load(level);
        ASSERT_NE(asset, nullptr);
        Engine::LoadErrors errors{asset->Name()};
        EXPECT_NE(asset->Instantiate(errors), nullptr);
        // Shows each load message as its own failure, not just the first.
        for (const std::string& message : errors.Messages())
            ADD_FAILURE() << message;
        std::set<std::string> declared;
        for (const Engine::TreeVariable& v : asset->Variables())
            declared.insert(v.name);
        // Being a set, it checks a name once however many nodes use it.
        std::set<std::string> named;
        NamedVariables(asset->Root(), named);
        for (const std::string& name : named)
            EXPECT_TRUE(declared.count(name)) << name;
    }
}

TEST_F(LevelTreeTest, TheBombArenaTreeSendsAThreatenedBotToASafeTile)
{
    Testing::TileArena arena(3);
    arena.BuildNavigation();
    Testing::PlaceBomb({0.0f, 0.0f, 0.0f}, 2);
    // Off centre on purpose. From (1, 0, 1) the tile at (4, 0, 4) is about 4.2 away and its mirror
    // at (-4, 0, 4) about 5.8, so there is a single nearest answer.
    Bot bot = BotAt({1.0f, 0.0f, 1.0f});
    // A human near starts the bots at once.
    Engine::SceneObject* human = Engine::SceneObject::Create("Player");
    human->GetTransform()->SetPosition({8.0f, 0.0f, 8.0f});
    human->AddComponent<Testing::TargetCharacter>();
    Engine::SceneObject* trigger = Engine::SceneObject::Create("CatchTrigger");
    trigger->GetTransform()->SetParent(human->GetTransform(), false);
    trigger->AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);

    const auto asset = Load(31);
    ASSERT_NE(asset, nullptr);
    Engine::BehaviourTreeRunner runner;
    ASSERT_TRUE(runner.Build(*asset, bot.input));
    runner.restartWhenComplete = true;
    runner.Start();
    EXPECT_EQ(runner.Tick(0.05f), TaskStatus::Running);
    const Vector3 safe = *runner.GetVariable<Vector3>("SafeTile");
    // The nearest tile off the bomb's cross of two.
    EXPECT_EQ(safe, Vector3(4.0f, 0.0f, 4.0f));
    EXPECT_EQ(bot.input->GetNpcState(), NpcState::FindPath);
    ASSERT_TRUE(bot.input->HasPath());
    // The path has to end near the tile, not exactly on it, so half a unit is allowed.
    EXPECT_LT(Vector3::Distance(bot.input->Path().back().position, safe), 0.5f);
}

// Ticks the same tree twice, before and after a level in play is made current, to show that the
// bot waits for the game to start.
TEST_F(LevelTreeTest, TheBulbLevelTreeSendsEachTeamToItsGateWhilePlaying)
{
    Engine::NavMeshSource source;
    // The strip reaches 60 either way along z, so both goals at 50 lie on it and can be walked to.
    source.AddQuad({0.0f, 0.0f, 0.0f}, 10.0f, 60.0f);
    Engine::NavMesh mesh;
    mesh.Build(source);
    Engine::NavMesh::SetActive(&mesh);
    Engine::SceneObject::Create("Goal01")->GetTransform()->SetPosition({0.0f, 0.0f, 50.0f});
    Engine::SceneObject::Create("Goal02")->GetTransform()->SetPosition({0.0f, 0.0f, -50.0f});
    Bot bot = BotAt({0.0f, 0.0f, 0.0f});
    bot.character->PlayerWrap()->UpdateUserPlayerInfo(std::make_shared<PlayerBasicInfo>(), nullptr);
    // Group 1 belongs with Goal01, so the destination expected below is z 50 and not -50.
    bot.character->PlayerWrap()->SetBattleGroupId(1);
    const auto asset = Load(21);
    ASSERT_NE(asset, nullptr);
    Engine::BehaviourTreeRunner runner;
    ASSERT_TRUE(runner.Build(*asset, bot.input));
    runner.restartWhenComplete = true;
    runner.Start();
    // No level is current yet, so the tree fails and the bot gets no path.
    EXPECT_EQ(runner.Tick(0.05f), TaskStatus::Failure);
    EXPECT_FALSE(bot.input->HasPath());
    Gaming level;
    IWalkerLevel::SetCurrent(&level);
    // The first tick ended the tree with a failure; since restartWhenComplete is set, this one
    // runs it afresh.
    EXPECT_EQ(runner.Tick(0.05f), TaskStatus::Running);
    EXPECT_EQ(*runner.GetVariable<Vector3>("Destination"), Vector3(0.0f, 0.0f, 50.0f));
    ASSERT_TRUE(bot.input->HasPath());
    EXPECT_GT(bot.input->Path().back().position.z, 45.0f);
    // The mesh is local to this test, so it is deactivated before it goes out of scope.
    Engine::NavMesh::SetActive(nullptr);
}

} // namespace
} // namespace Wobbly
