/*
 * Runs the bot set-up by calling DoReset on bots put together by hand, then reads back which input
 * sits on the object, what the walker holds and how the attack habit was tuned. The fixture's bots
 * start without an input, so one found afterwards was put there by the set-up. The strength
 * counter and the two input tables are static and outlive a bot, so the tear-down empties the
 * tables after each test. A behaviour tree arrives only some frames after DoReset, which is why
 * the tree tests run Frames before they look.
 */
#include "bots/NpcBehaviour.h"

#include "bots/BotTestSupport.h"
#include "bots/inputs/NpcCompanions.h"
#include "engine/assets/AssetStore.h"
#include "engine/behaviour/BehaviourTree.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

// Records what the set-up asks of the attack habit. The starting values double as the untouched
// state: a mode that leaves a setting alone must still show SameGroup, 3.0 or 0.3 afterwards.
class AttackHabit : public Engine::Component, public IAiAttackBehaviour
{
public:
    bool enable = false;
    AiGroupType group = AiGroupType::SameGroup;
    float attackInterval = 3.0f;
    float probability = 0.3f;
    void SetEnable(bool value) override { enable = value; }
    void SetAiGroupType(AiGroupType value) override { group = value; }
    void SetAttackInterval(float value) override { attackInterval = value; }
    void SetProbability(float value) override { probability = value; }
};

// Has nothing but a type of its own, which is enough for dynamic_cast to tell a registered input
// from the generic one.
class OccupyInput : public NpcCharacterInput
{
};

// A character that brings its own input.
class Duck : public Player_AI, public IOwnInputCharacter
{
};

class NpcBehaviourTest : public Testing::BotTest
{
protected:
    // Both tables are shared by the whole process, so an entry left behind would choose the input
    // for bots of later tests.
    void TearDown() override
    {
        NpcBehaviour::ModeInputs().clear();
        NpcBehaviour::AIConfig().clear();
        BotTest::TearDown();
    }

    struct SetUpBot
    {
        Bot bot;
        NpcBehaviour* setUp = nullptr;
        AttackHabit* attack = nullptr;
        Corvid::Network::CorvidNetworkView* view = nullptr;
    };
    // Leaves DoReset to the caller, so that a test can first set the scene id, the bot mode or the
    // runtime type that the set-up reads.
    SetUpBot MakeSetUpBot()
    {
        SetUpBot s;
        s.bot = MakeBot({0.0f, kStandHeight, 0.0f}, false);
        s.view = s.bot.object->AddComponent<Corvid::Network::CorvidNetworkView>();
        s.setUp = s.bot.object->AddComponent<NpcBehaviour>();
        s.attack = s.bot.object->AddComponent<AttackHabit>();
        s.setUp->AiAttackBehaviour = s.attack;
        return s;
    }
    // Looks up by the base type, so a registered subclass is found too; null means the set-up
    // added no input or took it away.
    static NpcCharacterInput* InputOf(const SetUpBot& s)
    {
        return s.bot.object->GetComponent<NpcCharacterInput>();
    }
};

TEST_F(NpcBehaviourTest, StrengthsRotateStrongMediumWeakOverTheSetUpsOfTheProcess)
{
    std::vector<AILevel> levels;
    // Four set-ups for three strengths, so the last one shows the wrap back to Strong.
    for (int i = 0; i < 4; ++i)
    {
        SetUpBot s = MakeSetUpBot();
        s.setUp->DoReset(true);
        NpcCharacterInput* input = InputOf(s);
        ASSERT_NE(input, nullptr);
        levels.push_back(input->GetAILevel());
        // The strength's number is the index into the level's tunings, so both have to keep the
        // same order.
        EXPECT_EQ(input->AIConfig(), level.configs[static_cast<size_t>(input->GetAILevel())]);
        EXPECT_EQ(s.bot.walker->GetCharacterInput(), input);
        EXPECT_TRUE(s.bot.walker->bIsAI);
        EXPECT_TRUE(s.view->shouldRefreshRpcComponentCache);
        EXPECT_TRUE(s.attack->enable);
        EXPECT_EQ(s.attack->group, AiGroupType::All);
    }
    EXPECT_EQ(levels,
              (std::vector<AILevel>{AILevel::Strong, AILevel::Medium, AILevel::Weak, AILevel::Strong}));
    // 2147483646 is a multiple of 3, so the draw is still Strong; the step after it must bring the
    // counter back to 0 instead of on toward the overflow.
    NpcBehaviour::_npcLevelIndex = std::numeric_limits<int32_t>::max() - 1;
    EXPECT_EQ(NpcBehaviour::NextAILevel(), AILevel::Strong);
    EXPECT_EQ(NpcBehaviour::_npcLevelIndex, 0);
}

TEST_F(NpcBehaviourTest, AMissingLevelTreeIsLoggedOncePerBotAndTheBotWanders)
{
    match.sceneId = 5;
    SetUpBot a = MakeSetUpBot();
    SetUpBot b = MakeSetUpBot();
    a.setUp->DoReset(true);
    b.setUp->DoReset(true);
    // Three frames outlast the two frame ends that the load waits for.
    Frames(3);
    int lines = 0;
    for (const std::string& line : log.Lines(Engine::LogKind::Warning))
        lines +=
            line == "BehaviorTree loaded failed: path = Level_5,Please checking Resources folder" ? 1 : 0;
    // Two bots, one warning each: the text must match exactly, and a repeat for the same bot would
    // make the count larger.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(InputOf(a)->GetNpcState(), NpcState::ContinuousRandomMove);
    EXPECT_EQ(a.bot.object->GetComponent<Engine::BehaviourTree>(), nullptr);
}

TEST_F(NpcBehaviourTest, ALevelTreeIsStartedOnTheGenericInputTwoFrameEndsLater)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvid_bots_tree_test";
    std::filesystem::create_directories(folder);
    // The file name has to be the address that TreeAddress builds for scene id 7.
    std::ofstream(folder / "Level_7.json") << R"({"root": {"task": "Wait", "fields": {"waitTime": 0.5}}})";
    Engine::AssetStore store(folder.string());
    FrameWork::ResourceLoader::SetAssetStore(&store);
    FrameWork::ResourceLoader::ResetCatalog();
    match.sceneId = 7;
    SetUpBot s = MakeSetUpBot();
    s.setUp->DoReset(true);
    EXPECT_EQ(s.bot.object->GetComponent<Engine::BehaviourTree>(), nullptr);
    Frames(2);
    Engine::BehaviourTree* tree = s.bot.object->GetComponent<Engine::BehaviourTree>();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsRunning());
    EXPECT_TRUE(tree->restartWhenComplete);
    // Bot trees share the frames: every second frame, on the phase of the bot number's parity.
    EXPECT_EQ(tree->tickInterval, 2);
    EXPECT_EQ(tree->tickPhase, 0);
    // A later set-up removes the old tree first and starts the level's again.
    s.setUp->DoReset(true);
    EXPECT_EQ(s.bot.object->GetComponent<Engine::BehaviourTree>(), nullptr);
    Frames(2);
    EXPECT_NE(s.bot.object->GetComponent<Engine::BehaviourTree>(), nullptr);
    // The loader was given a pointer to the local store, so it is withdrawn before the store goes
    // out of scope.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
    FrameWork::ResourceLoader::ResetCatalog();
    std::filesystem::remove_all(folder);
}

TEST_F(NpcBehaviourTest, ALevelInputOfTheSceneIsTakenInsteadOfTheGenericOne)
{
    // The lambda captures nothing, so it converts to the plain function pointer that InputFactory
    // is.
    NpcBehaviour::AIConfig()[19] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<OccupyInput>(object); };
    match.sceneId = 19;
    SetUpBot s = MakeSetUpBot();
    s.setUp->DoReset(true);
    NpcCharacterInput* input = InputOf(s);
    ASSERT_NE(dynamic_cast<OccupyInput*>(input), nullptr);
    // A tree load would have ended by now with a tree or a warning; neither being there shows that
    // a level input gets no tree.
    Frames(3);
    EXPECT_EQ(s.bot.object->GetComponent<Engine::BehaviourTree>(), nullptr);
    EXPECT_FALSE(log.Contains("BehaviorTree loaded failed"));
}

TEST_F(NpcBehaviourTest, TheBotModeChoosesTheInputAndTunesTheAttackHabit)
{
    // Occupy is the only mode registered here, so the other special modes end up with the generic
    // input, and the miss is logged.
    NpcBehaviour::ModeInputs()[NPCType::Occupy] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<OccupyInput>(object); };
    struct Case
    {
        NPCType type;
        bool enable;
        AiGroupType group;
        float interval;
        float probability;
        bool occupyInput;
    };
    // The Hunt and Level25 rows repeat the habit's starting values, so there the set-up must not
    // tune it. Bumpper is the one row in which the probability moves, from 0.3 to 0.5.
    const Case cases[] = {
        {NPCType::Occupy, true, AiGroupType::DiffGroup, 0.5f, 0.3f, true},
        {NPCType::Bumpper, true, AiGroupType::All, 0.5f, 0.5f, false},
        {NPCType::Hunt, false, AiGroupType::SameGroup, 3.0f, 0.3f, false},
        {NPCType::Level25, false, AiGroupType::SameGroup, 3.0f, 0.3f, false},
        {NPCType::Normal, true, AiGroupType::All, 3.0f, 0.3f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        level.npcType = c.type;
        // Each case gets a new bot, so the tuning of the mode before cannot show up in its habit.
        SetUpBot s = MakeSetUpBot();
        s.setUp->DoReset(true);
        EXPECT_EQ(s.attack->enable, c.enable);
        EXPECT_EQ(s.attack->group, c.group);
        EXPECT_EQ(s.attack->attackInterval, c.interval);
        EXPECT_EQ(s.attack->probability, c.probability);
        EXPECT_EQ(dynamic_cast<OccupyInput*>(InputOf(s)) != nullptr, c.occupyInput);
    }
    EXPECT_TRUE(log.Contains("No bot input is registered for npcInputType 2"));
}

TEST_F(NpcBehaviourTest, HidingRemovesTheInputAndShowingBuildsANewOneInTheSameFrame)
{
    SetUpBot s = MakeSetUpBot();
    s.setUp->DoReset(true);
    // The Ref reads null once the component is destroyed, so it can show that the first input is
    // really gone.
    Engine::Ref<NpcCharacterInput> first = InputOf(s);
    // The first set-up has already raised the flag; it is cleared here so that the later check
    // speaks for the hiding alone.
    s.view->shouldRefreshRpcComponentCache = false;
    s.setUp->DoReset(false);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(InputOf(s), nullptr);
    EXPECT_EQ(s.bot.walker->GetCharacterInput(), nullptr);
    EXPECT_TRUE(s.view->shouldRefreshRpcComponentCache);
    s.setUp->DoReset(true);
    NpcCharacterInput* second = InputOf(s);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s.bot.walker->GetCharacterInput(), second);
    // Medium is the second strength of the rotation, so the hiding in between used none.
    EXPECT_EQ(second->GetAILevel(), AILevel::Medium);
    // Two further steps show that no late removal of the first input takes the new one with it.
    Steps(2);
    EXPECT_EQ(InputOf(s), second);
}

TEST_F(NpcBehaviourTest, ACharacterWithItsOwnInputKeepsItButStillTakesAStrength)
{
    // Put together without MakeBot, because the character itself has to be the Duck that carries
    // the marker.
    Engine::SceneObject* object = Engine::SceneObject::Create("Duck_AI");
    Duck* duck = object->AddComponent<Duck>();
    auto* own = object->AddComponent<NpcCharacterInput>();
    auto* walker = object->AddComponent<AdvancedWalkerController>();
    duck->controller = walker;
    auto* setUp = object->AddComponent<NpcBehaviour>();
    setUp->DoReset(false);
    EXPECT_EQ(object->GetComponent<NpcCharacterInput>(), own);
    // Hiding neither removes the duck's input nor spends a strength; only the showing below moves
    // the counter to 1.
    EXPECT_EQ(NpcBehaviour::_npcLevelIndex, 0);
    setUp->DoReset(true);
    EXPECT_EQ(object->GetComponent<NpcCharacterInput>(), own);
    EXPECT_EQ(NpcBehaviour::_npcLevelIndex, 1);
    EXPECT_EQ(walker->GetCharacterInput(), own);
}

TEST_F(NpcBehaviourTest, NothingHappensOnAClientOrWithoutABotCharacter)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    SetUpBot s = MakeSetUpBot();
    s.setUp->DoReset(true);
    EXPECT_EQ(InputOf(s), nullptr);
    // Back on the server, so the second object is passed over only because it has no bot
    // character.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Engine::SceneObject* human = Engine::SceneObject::Create("Human");
    human->AddComponent<NpcBehaviour>()->DoReset(true);
    EXPECT_EQ(human->GetComponent<NpcCharacterInput>(), nullptr);
    // Neither of the two refused set-ups may move the strength rotation.
    EXPECT_EQ(NpcBehaviour::_npcLevelIndex, 0);
}

} // namespace
} // namespace Wobbly
