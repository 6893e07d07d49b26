/*
 * Checks the human character's hits, team art, hiding, finishing, client commands and position
 * record on characters built by the CharacterTest fixture. A test makes its characters, calls
 * their RPCs, commands or handlers directly, and reads the outcome from the walker, the materials
 * or the fixture's match, events, log and presentation. Where the network role matters,
 * RuntimeType is set before the character is made. Game time moves on through Wait or Steps, so
 * the timed checks depend on the exact order of waits and calls.
 */
#include "player/character/Player.h"

#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "framework/routine/RoutineManager.h"
#include "player/character/CharacterTestSupport.h"
#include "player/roster/PlayerManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly
{
namespace
{
using Engine::Vector3;
using Walker = AdvancedWalkerController;

// Wait rounds to the nearest frame because a quotient such as 0.15 / 0.05 can fall just below 3 in
// floating point, and a plain cast would then lose a frame.
class PlayerTest : public Testing::CharacterTest
{
protected:
    // Game time moves on by whole frames of 0.05 s.
    static void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds / 0.05f)), 0.05f); }
};

TEST(BeHitterSet, TextOfOneVictimAndTextsThatAreRefused)
{
    PlayerBase::BeHitterSet set;
    set.bhsList.push_back({1.0f, 2.5f, -3.0f});
    const std::string text = set.ToText();
    // The comparison is on the exact text: whole numbers keep one decimal and there are no spaces,
    // so a change of formatting fails here even if it still parses.
    EXPECT_EQ(text, R"({"bhsList":[{"x":1.0,"y":2.5,"z":-3.0}]})");
    const auto back = PlayerBase::BeHitterSet::FromText(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->bhsList.size(), 1u);
    EXPECT_EQ(back->bhsList[0], (Vector3{1.0f, 2.5f, -3.0f}));
    EXPECT_EQ(PlayerBase::BeHitterSet{}.ToText(), R"({"bhsList":[]})");
    std::string many = R"({"bhsList":[)";
    // Each of the 200 entries is well formed, so this text can only be refused for its size.
    for (int i = 0; i < 200; ++i)
        many += std::string(i ? "," : "") + R"({"x":0,"y":0,"z":0})";
    many += "]}";
    // In order: no text, a list instead of an object, a number instead of the list, a coordinate
    // that is text, a missing z, and too many entries. The failure message is cut at 40 characters
    // to keep the long case readable.
    for (const std::string& bad : {std::string(""), std::string("[]"), std::string(R"({"bhsList":5})"),
                                   std::string(R"({"bhsList":[{"x":"a","y":0,"z":0}]})"),
                                   std::string(R"({"bhsList":[{"x":1,"y":0}]})"), many})
        EXPECT_FALSE(PlayerBase::BeHitterSet::FromText(bad)) << bad.substr(0, 40);
}

TEST_F(PlayerTest, CatchHitsOnOneVictimWithinTheWindowCountOnceAndEveryAttemptRefreshesTheGuard)
{
    Floor();
    Character attacker = MakeCharacter({0.0f, 0.75f, 0.0f}, true, false, "A");
    Character victim = MakeCharacter({1.0f, 0.75f, 0.0f}, false, false, "V");
    Character mate = MakeCharacter({2.0f, 0.75f, 0.0f}, false, false, "M");
    // The profile gives the victim user number 7, the key under which the attacker's guard is
    // looked up at the end.
    victim.player->PlayerWrap()->UpdateUserPlayerInfo(Profile(7), nullptr);
    attacker.walker->setAttackType(Walker::AttackType::CatchAttack);
    int hits = 0;
    victim.player->onBeCatchAttacked.push_back([&](PlayerBase&) { ++hits; });
    int mateHits = 0;
    mate.player->onBeCatchAttacked.push_back([&](PlayerBase&) { ++mateHits; });
    // Attacker and mate share group 1. The victim is put in no group, so it stays a valid target.
    match.SetGroup(*attacker.player, 1);
    match.SetGroup(*mate.player, 1);
    Steps(1);

    // The wait comes before the attempt, and hitsThen is the running total after it, not the hits
    // of that attempt alone.
    struct Attempt
    {
        float after;
        int hitsThen;
    };
    // 0.2 s window: 0.1 s later no; 0.15 s after that no (the second refreshed the time); 0.25 s later yes.
    for (const Attempt a : {Attempt{0.0f, 1}, Attempt{0.1f, 1}, Attempt{0.15f, 1}, Attempt{0.25f, 2}})
    {
        Wait(a.after);
        // The attempts fall at 0, 0.1, 0.25 and 0.5 s. The third comes 0.25 s after the counted
        // hit and would count if refused attempts did not refresh the guard; the fourth comes 0.25
        // s after the third and does count.
        attacker.player->OnAttackPlayer(*victim.object);
        EXPECT_EQ(hits, a.hitsThen) << a.after;
    }
    attacker.player->OnAttackPlayer(*mate.object);
    EXPECT_EQ(mateHits, 0) << "a team-mate is not hit";
    // Without a profile the victim's object is the key.
    EXPECT_EQ(attacker.player->alreadyAttackedPlayer.count(7), 1u);
    // One entry also means that the refused hit on the team-mate left nothing in the guard.
    EXPECT_EQ(attacker.player->alreadyAttackedPlayer.size(), 1u);
}

TEST_F(PlayerTest, AJumpAttackHitsEachCharacterOnceHoweverManyOfItsCollidersAreInReach)
{
    Floor();
    Character attacker = MakeCharacter({0.0f, 0.75f, 0.0f}, true, false, "A");
    Character victim = MakeCharacter({1.0f, 0.75f, 0.0f}, false, false, "V");
    victim.object->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    // Unlike the box above, this collider is on a child object, so it leads to the same character
    // through another scene object.
    Engine::SceneObject* part = Engine::SceneObject::Create("RagdollPart");
    part->SetLayer(8);
    part->GetTransform()->SetParent(victim.object->GetTransform(), false);
    part->AddComponent<Engine::BoxCollider>();
    int hits = 0;
    victim.player->onBeJumpAttacked.push_back([&](PlayerBase&) { ++hits; });
    Steps(1);
    attacker.player->JumpAttackOnServer();
    EXPECT_EQ(hits, 1);
}

TEST_F(PlayerTest, GroupArrowNameDecidesTheArtAndTheReceivedColourIsStored)
{
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f});
    c.player->PlayerWrap()->UpdateUserPlayerInfo(Profile(42), nullptr);
    c.player->skinType = "dinosaur";
    c.walker->SetSkinnedMeshRendererList({c.body_, c.suit});
    CharacterAssets::RegisterTexture("dinosaur_diffuse_01");
    // The red trigger is set beforehand to show that taking the blue art clears the former colour
    // and does not just add to it.
    c.suit->GetMaterial()->SetInt("_TriggerRed", 1);

    // The two arguments disagree: the name selects the blue art, while 6 is stored as Yellow. Were
    // one used in place of the other, the checks below would fail.
    c.player->RpcGenerateGroupArrow("arrowsGroup1", 6);
    EXPECT_EQ(c.body_->GetMaterial()->GetTexture(CharacterAssets::kBaseMap), "dinosaur_diffuse_01");
    EXPECT_EQ(c.suit->GetMaterial()->GetInt("_TriggerBlue"), 1);
    EXPECT_EQ(c.suit->GetMaterial()->GetInt("_TriggerRed"), 0);
    EXPECT_EQ(c.player->TeamColorType(), PlayerBase::TeamColor::Yellow);
    ASSERT_FALSE(match.groupColors.empty());
    // The match receives the user number from the profile and the colour number as it was sent.
    EXPECT_EQ(match.groupColors.back(), (std::pair<uint64_t, int32_t>{42, 6}));

    // A name outside the table leaves the art; the received colour still decides; an undefined one is Black.
    c.player->RpcGenerateGroupArrow("arrowsGroup9", 3);
    EXPECT_EQ(c.body_->GetMaterial()->GetTexture(CharacterAssets::kBaseMap), "dinosaur_diffuse_01");
    EXPECT_EQ(c.player->TeamColorType(), PlayerBase::TeamColor::Blue);
    c.player->RpcGenerateGroupArrow("arrowsGroup9", 0);
    EXPECT_EQ(c.player->TeamColorType(), PlayerBase::TeamColor::Black);
}

TEST_F(PlayerTest, TheBodyOfADucklingIsNamedDuckAndAnEmptyMaterialNameRestoresTheBuiltArt)
{
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f});
    Engine::SceneObject* model = c.body_->GetSceneObject()->GetTransform()->GetParent()->GetSceneObject();
    // The skin type is duckling but its body mesh goes by the name of duck. The second renderer
    // carries the skin type's own name and must keep its texture, so matching on skinType alone
    // would fail.
    Engine::SkinnedMeshRenderer* duck = Renderer(model, "duck_lod2", "duck_body");
    Engine::SkinnedMeshRenderer* other = Renderer(model, "duckling_lod2", "other");
    c.player->skinType = "duckling";
    c.walker->SetSkinnedMeshRendererList({duck, other, c.suit});
    // Caching comes before the first recolouring, because the empty material name at the end has
    // to bring back duck_body_base and not the red art.
    c.player->CacheMaterials();
    CharacterAssets::RegisterTexture("duckling_diffuse_03");
    c.player->SetTeamColorOnClient("Red");
    EXPECT_EQ(duck->GetMaterial()->GetTexture(CharacterAssets::kBaseMap), "duckling_diffuse_03");
    EXPECT_EQ(other->GetMaterial()->GetTexture(CharacterAssets::kBaseMap), "other_base");
    EXPECT_EQ(c.suit->GetMaterial()->GetInt("_TriggerRed"), 1);
    // An unknown colour name is reported in the log.
    c.player->SetTeamColorOnClient("Pink");
    EXPECT_TRUE(log.Contains("Could not parse Pink"));

    c.player->RpcSetMatClient("");
    EXPECT_EQ(duck->GetMaterial()->GetTexture(CharacterAssets::kBaseMap), "duck_body_base");
    EXPECT_EQ(c.suit->GetMaterial()->GetInt("_TriggerRed"), 0);
}

TEST_F(PlayerTest, HidingOnAClientDeactivatesAfterTheNextSceneLoadAndShowingKeepsTheHandler)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f});
    Engine::SceneRegistry& scenes = Engine::Runtime::Get().Scenes();
    // Hiding freezes the walker at once but leaves the object active, so both checks belong before
    // the scene load.
    c.player->RpcEnableSimulateClient(false);
    EXPECT_TRUE(c.object->ActiveSelf());
    EXPECT_TRUE(c.walker->getFreeze());
    scenes.FinishLoad(scenes.BeginLoad("Level2", -1, Engine::LoadSceneMode::Single),
                      Engine::LoadSceneMode::Single);
    EXPECT_FALSE(c.object->ActiveSelf()) << "kept across the load, then deactivated";

    c.player->RpcEnableSimulateClient(false);
    c.player->RpcEnableSimulateClient(true);
    EXPECT_TRUE(c.object->ActiveSelf());
    EXPECT_FALSE(c.walker->getFreeze());
    scenes.FinishLoad(scenes.BeginLoad("Level3", -1, Engine::LoadSceneMode::Single),
                      Engine::LoadSceneMode::Single);
    EXPECT_FALSE(c.object->ActiveSelf()) << "showing does not remove the scene-loaded handler";
}

TEST_F(PlayerTest, FinishingByModeAndFlag)
{
    // The elimination member is the argument of the RPC; finishedFlag and observing are what must
    // result. Elimination in Elimination mode sets the flag without observing, finishing there
    // without elimination does both, and elimination in Relax observes but leaves the flag unset.
    struct Case
    {
        GameMode mode;
        bool elimination;
        bool finishedFlag;
        int observing;
    };
    for (const Case k : {Case{GameMode::Elimination, true, true, 0},
                         Case{GameMode::Elimination, false, true, 1}, Case{GameMode::Relax, true, false, 1}})
    {
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
        Character c = MakeCharacter({0.0f, 0.75f, 0.0f});
        match.gameMode = k.mode;
        // The match and the event list outlive a pass of the loop, so they are reset to let each
        // case count from zero.
        match.observing = 0;
        events.messages.clear();
        c.player->RpcSelfPlayerFinished(k.elimination);
        EXPECT_EQ(c.player->selfPlayerFinished, k.finishedFlag);
        EXPECT_EQ(match.observing, k.observing);
        EXPECT_FALSE(c.object->ActiveSelf());
        EXPECT_TRUE(c.walker->isBlockInputByServer);
        // Each case must announce the end exactly once, whichever way the character finished.
        ASSERT_EQ(events.messages.size(), 1u);
        EXPECT_EQ(events.messages[0].type, CharacterMessageType::PlayerDead);
    }
}

TEST_F(PlayerTest, ADropNamesNoTriggerAndTheDroppedCharacterAsTheOnlyTarget)
{
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f});
    c.player->PlayerWrap()->UpdateUserPlayerInfo(Profile(9), nullptr);
    c.player->OnPlayerDrop();
    ASSERT_EQ(events.messages.size(), 1u);
    const CharacterBattleMessage& m = events.messages[0];
    EXPECT_EQ(m.type, CharacterMessageType::PlayerDrop);
    // A default-constructed struct is how the message says that nobody caused the drop.
    EXPECT_EQ(m.trigger, GamePlayerInfoStruct{});
    ASSERT_EQ(m.targets.size(), 1u);
    EXPECT_EQ(m.targets[0].UID, 9u);
    EXPECT_EQ(m.effectValue, 0);
    EXPECT_EQ(m.triggerTime, 0.0f);
}

TEST_F(PlayerTest, NamePanelShowsTheNickAndTheLobbyTeamNumber)
{
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f});
    Engine::SceneObject* panel = Engine::SceneObject::Create("NamePanel");
    panel->GetTransform()->SetParent(c.object->GetTransform(), false);
    auto* name = Engine::SceneObject::Create("Name")->AddComponent<NamePanelText>();
    name->GetTransform()->SetParent(panel->GetTransform(), false);
    auto* number = Engine::SceneObject::Create("Team")->AddComponent<NamePanelText>();
    // The kind tells the panel which text takes the team number; the one left at its default takes
    // the nick.
    number->kind = NamePanelText::Kind::TeamNumber;
    number->GetTransform()->SetParent(panel->GetTransform(), false);
    Engine::SceneObject* flag = Engine::SceneObject::Create("rankicon");
    flag->GetTransform()->SetParent(panel->GetTransform(), false);
    // Flag and panel both start inactive, so the checks for active can pass only if SetTeamFlag
    // switched them on.
    flag->SetActive(false);
    panel->SetActive(false);
    c.player->namePanelObj = panel;
    c.player->PlayerWrap()->UpdateUserPlayerInfo(Profile(1, "Ada"), nullptr);

    // Team 0 counts as no team and leaves the panel hidden.
    c.player->SetTeamFlag(0);
    EXPECT_FALSE(panel->ActiveSelf());
    c.player->SetTeamFlag(3);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(flag->ActiveSelf());
    EXPECT_EQ(name->text, "Ada");
    EXPECT_EQ(number->text, "3");
    c.player->HideFlags();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(PlayerTest, ClientCommandsWithUnsoundValuesAreRefusedAndCounted)
{
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f}, false);
    Steps(1);
    Player& p = *c.player;
    // A time that is not a number and one of an hour are both refused before they touch the
    // walker, which gives the count of 2.
    p.CmdHitByInkBottleCmd(std::nanf(""), 1.0f);
    p.CmdHitByInkBottleCmd(1.0f, 3600.0f);
    EXPECT_FALSE(c.walker->IsInked());
    EXPECT_EQ(p.RefusedCommands(), 2u);
    // A sound value is still accepted after refusals.
    p.CmdHitByInkBottleCmd(1.0f, 1.0f);
    EXPECT_TRUE(c.walker->IsInked());

    // An unknown attack name is logged but not counted: the total is still 2 here and becomes 3
    // only with the CatchAttack below.
    p.CmdPushAttackCommand("Bogus");
    EXPECT_TRUE(log.Contains("Could not parse Bogus to type AdvancedWalkerController.AttackType"));
    EXPECT_FALSE(p.AttackWindowOpen());
    p.CmdPushAttackCommand("SpecialAttack");
    EXPECT_TRUE(p.AttackWindowOpen());
    p.CmdPushAttackCommand("CatchAttack");
    EXPECT_EQ(p.RefusedCommands(), 3u) << "a second window within the attack duration";

    // Four more refusals take the count from 3 to 7: a view that is not the sender's own, a
    // position 1000 units off, an infinite animator speed and a landing point that is not a
    // number.
    p.CmdAttackSpeedBallCommand(p.ViewId() + 1, 5, {}, {1.0f, 0.0f, 0.0f});
    p.CmdAttackSpeedBallCommand(p.ViewId(), 5, {1000.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    p.CmdSetAnimatorSpeedCommand(std::numeric_limits<float>::infinity());
    p.CmdOnLandCommand({std::nanf(""), 0.0f, 0.0f});
    EXPECT_EQ(p.RefusedCommands(), 7u);

    // A command-driven character's attacks are the server's own simulation's.
    Wait(1.0f);
    // The wait of one second lets the earlier attack window run out, so the eighth refusal comes
    // from the command-driven state and not from an open window.
    p.SetIsCommandEnabled(true);
    p.CmdSpecialAttackCommand();
    EXPECT_EQ(p.RefusedCommands(), 8u);
}

TEST_F(PlayerTest, ThePositionRecordKeepsTenAndReadsAsFixedTwoDecimalTriples)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Character c = MakeCharacter({1.0f, 0.75f, -2.5f}, false);
    // There is no floor in this test; a kinematic body does not fall, so every recorded position
    // stays the starting one.
    c.object->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    // The record starts with the dedicated server's start-up; here by its routine alone.
    c.player->OnStartServer();
    // That is 500 frames, enough for the record to reach its limit and drop older entries.
    Wait(25.0f);
    EXPECT_EQ(c.player->PositionRecord().size(), Player::kPositionRecordLength);
    const std::string text = c.player->GetPosRecordString();
    // The first entry takes 19 characters and the twentieth opens the next, which shows that
    // nothing separates them.
    EXPECT_EQ(text.substr(0, 20), "(1.00, 0.75, -2.50)(");
    EXPECT_EQ(std::count(text.begin(), text.end(), '('), 10);
    // Reading the text empties the record, so a second read straight after gives an empty string.
    EXPECT_TRUE(c.player->PositionRecord().empty());
    EXPECT_EQ(c.player->GetPosRecordString(), "");
}

TEST_F(PlayerTest, AnInkHitOnAnotherPhonesCharacterChangesTheSkinButShowsNoInkImage)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f}, false);
    auto ink = std::make_shared<Engine::Material>();
    ink->name = "ink";
    CharacterAssets::RegisterMaterial(ink);
    // Brings the routine manager into being before the RPC, whose timed skin change is followed by
    // the waits below.
    FrameWork::RoutineManager::Instance();
    c.player->RpcHitByInkBottleClient(1.0f, 1.0f);
    // With both times at 1 s the skin is still ink after 0.5 s, and the built material is back by
    // 2.5 s.
    Wait(0.5f);
    EXPECT_EQ(c.body_->GetMaterial()->name, "ink");
    Wait(2.0f);
    EXPECT_EQ(c.body_->GetMaterial()->name, "dinosaur_body");
    // The character is not the local one, so no call to the presentation is expected at any point.
    EXPECT_TRUE(presentation.calls.empty());
}

TEST(PlayerButtons, ADucklingUsesTheDuckArt)
{
    EXPECT_EQ(Player::ButtonSkinName("duckling"), "duck");
    EXPECT_EQ(Player::ButtonSkinName("fish"), "fish");
    // The rate is the inverse of the frame time: 1 / 0.02 gives 50.
    EXPECT_EQ(Player::HeartbeatText(12, 0.02f, 9, 5, 7, 30), "Frame:12 FPS:50\nTime:9:5:7:30\n");
}

} // namespace
} // namespace Wobbly
