// The duck and scene-NPC characters: golden above 3 points, a hop for a special attack and nothing for
// a jump attack, the cannon's path run and count, the bot set-up keeping the duck's own input, and a
// scene NPC with a generated profile of role 1 outside the roster.
#include "bots/DuckTestSupport.h"
#include "bots/NPC_AI.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/loop/Runtime.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/SpawnLinks.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Quaternion;
using Engine::Vector3;

// Adds a visible body to the plain test duck, so the tests can read from its material and layer
// what the look and the gold paint did.
class DuckCharacterTest : public DuckTest
{
protected:
    // A duck with one skinned mesh below it and the gold material.
    Duck DressedDuck(Vector3 at)
    {
        Duck d = MakeDuck(at);
        Engine::SceneObject* body = Engine::SceneObject::Create("duck_body");
        body->GetTransform()->SetParent(d.object->GetTransform(), false);
        // Starts on layer 8, so finding it on layer 0 later proves that the duck's look moved it.
        body->SetLayer(8);
        body->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMaterial(
            Engine::MaterialLibrary::Get("duck_body"));
        d.character->GoldMaterial = Engine::MaterialLibrary::Get("duck_gold");
        return d;
    }
    static Engine::SkinnedMeshRenderer* Mesh(const Duck& d)
    {
        return d.object->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    }
};

// Scores 4 and 3 sit on either side of the gold limit, and 1 is the default worth. Each case sets
// the template score first, since a duck reads it while it is being created.
TEST_F(DuckCharacterTest, ADuckWorthMoreThanThreeIsGoldenOnTheServer)
{
    struct Case
    {
        int32_t score;
        bool gold;
    };
    int index = 0;
    for (const Case c : {Case{4, true}, Case{3, false}, Case{1, false}})
    {
        SCOPED_TRACE(c.score);
        // The cannon sets the score before the spawn.
        Duck_AI::Bots().SetScore(c.score);
        Duck d = DressedDuck(CasePlace(index++));
        EXPECT_EQ(d.character->DuckScore(), c.score);
        // Called by hand, as the duck is built directly and not spawned over the network.
        d.character->OnStartServer();
        EXPECT_EQ(d.character->IsGold(), c.gold);
        EXPECT_EQ(Mesh(d)->GetSharedMaterial()->name, c.gold ? "duck_gold" : "duck_body");
        EXPECT_EQ(Mesh(d)->GetSceneObject()->GetLayer(), 0) << "the small-duck look puts meshes on Default";
        EXPECT_TRUE(d.input->Enabled());
    }
}

// Covers both ways a client's duck may turn gold: its own score, which is too low here, and the
// server's call.
TEST_F(DuckCharacterTest, TheGoldCallTurnsAClientsCopyGold)
{
    // Has to be set before OnStartClient, which returns at once on a peer that is the server.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Duck d = DressedDuck({0, 0, 0});
    d.character->OnStartClient();
    // The fixture cleared the template score, so the duck keeps its default of 1 and starting it
    // must not paint it.
    EXPECT_FALSE(d.character->IsGold()) << "a client's template is worth 1";
    d.character->TurnGold4Client();
    EXPECT_EQ(Mesh(d)->GetSharedMaterial()->name, "duck_gold");
}

TEST_F(DuckCharacterTest, ASpecialAttackMakesItHopAndAJumpAttackDoesNothing)
{
    Flow();
    Duck d = MakeDuck({0, 0, 0});
    Bot attacker = Chaser({0, 0, -1}, 90);
    Steps(1);
    // Reading the key uses up a pending jump. This read clears whatever the first step may have
    // left, so the next check sees the jump attack alone.
    d.input->IsJumpKeyPressed();
    d.character->BeJumpAttacked(*attacker.character, {0, 0, 5});
    EXPECT_FALSE(d.input->IsJumpKeyPressed());
    EXPECT_FALSE(d.walker->isPlayerOutOfControl);
    // Two rounds show that a hop is spent by one read and that a later hit asks for a new one.
    for (int hit = 0; hit < 2; ++hit)
    {
        d.character->BeCommonAttacked(*attacker.character, *attacker.walker);
        EXPECT_TRUE(d.input->IsJumpKeyPressed()) << "one hop per hit";
        EXPECT_FALSE(d.input->IsJumpKeyPressed());
    }
    EXPECT_FALSE(d.walker->isPlayerOutOfControl) << "no knock-down";
}

// Follows the run frame by frame around its end: one frame short of the limit, the frame that
// passes it, and the one that finds it passed and turns the duck to the default rotation.
TEST_F(DuckCharacterTest, APathRunEndsAfterItsPathTimeFacingTheDefaultWay)
{
    int index = 0;
    for (const float speed : {1.0f, 2.0f})
    {
        SCOPED_TRACE(speed);
        const Vector3 o = CasePlace(index++);
        auto* path = Engine::SceneObject::Create("DuckPath")->AddComponent<SmoothPath>();
        path->GetTransform()->SetPosition(o);
        path->m_Waypoints = {{Vector3(0, 0, 0)}, {Vector3(10, 0, 0)}, {Vector3(10, 0, 10)}};
        Duck d = MakeDuck(o + Vector3(0, 0, -5));
        d.character->m_Speed = speed;
        ASSERT_TRUE(Duck_AI::Bots().SetPath(*d.object, *path));
        // The run ends the first frame after the position passes 0.99: 0.99 / speed of path time.
        const int frames = static_cast<int>(std::ceil(0.99f / (speed * kStep) - 1e-4f));
        Steps(frames - 1);
        EXPECT_LT(d.character->m_Position, 0.99f);
        // Compared with the path at the duck's own position value, so the check holds for any
        // speed and needs no coordinates worked out by hand.
        EXPECT_LT(Vector3::Distance(d.object->GetTransform()->Position(),
                                    path->EvaluatePosition(d.character->m_Position)),
                  1e-3f);
        EXPECT_FALSE(d.object->GetTransform()->Rotation() == Quaternion::Identity());
        Steps(1);
        EXPECT_GE(d.character->m_Position, 0.99f);
        // The frame before still placed the duck on the path; the rotation is reset only by the
        // step that starts with the position at or past 0.99.
        Steps(1);
        EXPECT_TRUE(d.object->GetTransform()->Rotation() == Quaternion::Identity());
        const Vector3 end = d.object->GetTransform()->Position();
        Steps(5);
        // The tolerance leaves room for slight movement once the path has let go of the duck.
        EXPECT_LT(Vector3::Distance(d.object->GetTransform()->Position(), end), 0.5f) << "the run is over";
    }
    // A null path is kept and nothing moves.
    Duck still = MakeDuck({0, 0, 0});
    // SetPath starts no routine for null, so the position stays at the zero it was just given.
    still.character->SetPath(nullptr);
    Steps(5);
    EXPECT_EQ(still.character->m_Position, 0.0f);
}

TEST_F(DuckCharacterTest, TheCannonCountsLiveDucksAndPathsOnlyDucks)
{
    ASSERT_EQ(IDuckBots::Current(), &Duck_AI::Bots());
    // The count belongs to the whole process, so the test compares with its starting value and
    // does not expect zero.
    const int32_t before = Duck_AI::Bots().InstanceCount();
    Duck a = MakeDuck({0, 0, 0});
    Duck b = MakeDuck({5, 0, 0});
    EXPECT_EQ(Duck_AI::Bots().InstanceCount(), before + 2);
    // Destroyed at once, so that the duck's OnDestroyed has lowered the count before the next line
    // reads it.
    Engine::Object::DestroyImmediate(b.object);
    EXPECT_EQ(Duck_AI::Bots().InstanceCount(), before + 1);
    auto* path = Engine::SceneObject::Create("DuckPath")->AddComponent<SmoothPath>();
    Bot bot = MakeBot({9, 0, 0});
    // An ordinary bot has no Duck_AI, so it is turned down and only the duck gets the path.
    EXPECT_FALSE(Duck_AI::Bots().SetPath(*bot.object, *path));
    EXPECT_TRUE(Duck_AI::Bots().SetPath(*a.object, *path));
    EXPECT_NE(_CorvidGearBase::IsDuckNpc, nullptr);
    EXPECT_TRUE(_CorvidGearBase::IsDuckNpc(*a.object));
    EXPECT_FALSE(_CorvidGearBase::IsDuckNpc(*bot.object));
}

// Shows, hides and shows the duck again. An ordinary bot would lose its input on the hide and get
// a new one, while this one must come through with the same single component.
TEST_F(DuckCharacterTest, TheBotSetUpKeepsTheDucksOwnInputThroughHideAndShow)
{
    Flow();
    Duck d = MakeDuck({0, 0, 0});
    auto* setUp = d.object->AddComponent<NpcBehaviour>();
    setUp->DoReset(true);
    // Strengths go round as Strong, Medium, Weak from a counter shared by all bots, so this
    // expects it to start at a multiple of three. The hide in between takes no strength, which is
    // why Medium follows.
    EXPECT_EQ(d.input->GetAILevel(), AILevel::Strong);
    setUp->DoReset(false);
    ASSERT_EQ(d.object->GetComponent<NpcCharacterInput>(), d.input) << "hidden, it keeps its input";
    setUp->DoReset(true);
    EXPECT_EQ(d.object->GetComponent<NpcCharacterInput>(), d.input);
    EXPECT_EQ(d.object->GetComponents<NpcCharacterInput>().size(), 1u);
    EXPECT_EQ(d.input->GetAILevel(), AILevel::Medium) << "shown again, it takes the next strength";
    EXPECT_EQ(d.walker->GetCharacterInput(), d.input);
    // A tree would be added after two ends of frame, so five steps are enough for an unwanted one
    // to show up.
    Steps(5);
    EXPECT_EQ(d.object->GetComponent<Engine::BehaviourTree>(), nullptr) << "no tree for a duck";
}

// The profile comes from the server start alone. The roster checks then make sure that it was not
// entered as a participant.
TEST_F(DuckCharacterTest, ASceneNpcGetsAGeneratedProfileOfRoleOneOutsideTheRoster)
{
    FakeCharacterMatch rules;
    ICharacterMatch::SetCurrent(&rules);
    Engine::SceneObject* object = Engine::SceneObject::Create("NPC");
    object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(77);
    auto* npc = object->AddComponent<NPC_AI>();
    npc->OnStartServer();
    const std::shared_ptr<PlayerBasicInfo> profile = npc->PlayerWrap()->BasicInfo();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->RoleId, 1u);
    EXPECT_TRUE(profile->IsAI);
    EXPECT_TRUE(profile->NickName.has_value());
    EXPECT_FALSE(roster->HasPlayerByUid(profile->UID));
    EXPECT_EQ(roster->AiCount(), 0);
    // Both calls are empty overrides for a scene NPC, so its group stays at -1 even after a team
    // was given.
    npc->SetTeamFlag(1);
    npc->HideFlags();
    EXPECT_EQ(npc->GetGroupId(), -1);
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

// Unloads an unrelated scene first and the duck's level second, so the duck must tell the two
// apart by the name it noted.
TEST_F(DuckCharacterTest, ADuckGoesWithTheLevelItWasSpawnedIn)
{
    Engine::SceneRegistry& scenes = Engine::Runtime::Get().Scenes();
    Engine::Scene* level = scenes.CreateScene("Level_Duck");
    Engine::Scene* other = scenes.CreateScene("Level_Other");
    // The level must be active before OnStartServer, which takes the active scene's name as the
    // duck's level.
    ASSERT_TRUE(scenes.SetActiveScene(level));
    Duck d = MakeDuck({0, 0, 0});
    d.character->OnStartServer();
    // A Ref turns null when the duck is destroyed, whereas the plain pointer could not be tested
    // afterwards.
    const Engine::Ref<Duck_AI> duck(d.character);
    ASSERT_EQ(d.object->GetScene(), scenes.KeptScene()) << "like every character, kept across loads";
    ASSERT_TRUE(scenes.UnloadScene(other));
    Steps(1);
    EXPECT_NE(duck.Get(), nullptr) << "another scene going leaves it";
    ASSERT_TRUE(scenes.UnloadScene(level));
    // One frame lets the requested destruction take place.
    Steps(1);
    EXPECT_EQ(duck.Get(), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
