/*
 * Drives the human and bot resets through small scenes and checks what each peer does with them. A
 * test lays a floor, creates characters and save points, runs a step so the behaviours begin, then
 * calls the server entry points or the client handlers directly and advances game time. `As`
 * switches the role of the running process, so one test can play the server and then a client.
 * Results are read from the teleport count, the renderers' visibility, the lock flag and the
 * recorded effects, sounds and log entries. Times are checked just before and just after a limit,
 * because time moves in whole frames.
 */
#include "player/respawn/PlayerResetBehaviour.h"

#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/AIResetBehaviour.h"
#include "player/respawn/RespawnTestSupport.h"
#include "player/respawn/SavePointGroupWithTeam.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// `Seconds` rounds to the nearest frame instead of truncating, so a quotient such as 32.999 still
// gives 33 frames.
class PlayerResetTest : public RespawnTest
{
protected:
    // Frames of 0.02 s until `seconds` of game time have passed.
    static void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
    static float X(const Character& c) { return c.object->GetTransform()->Position().x; }
};

TEST_F(PlayerResetTest, HumanResetMovesAfterTheDelayAndIgnoresAnotherResetUntilTheLockEnds)
{
    struct Row
    {
        float resetDelay;
        float lock; // max(delay, 2)
    };
    // The first row has a delay below the two-second floor, so the lock outlasts the move; in the
    // second the delay is longer, so lock and move end together and the middle wait is skipped.
    for (const Row row : {Row{0.7f, 2.0f}, Row{2.5f, 2.5f}})
    {
        SCOPED_TRACE(row.resetDelay);
        Floor(0.0f);
        PlayerResetBehaviour* reset = nullptr;
        auto c = NetworkCharacter({-10.0f, kStandHeight, 0.0f}, &reset, false);
        c->object->AddComponent<PlayerBase>();
        reset->resetDelay = row.resetDelay;
        SavePointGroup* group = Group({10.0f, kStandHeight, 0.0f}, 1, {{0.0f, 0.0f, 0.0f}});
        Steps(1);
        reset->SetSaveGroup(group);

        reset->DoReset();
        // Two frames short of the delay, and the 0.08 s wait below ends two frames past it: for
        // 0.7 s the checks fall at 0.66 s and 0.74 s.
        Seconds(row.resetDelay - 0.04f);
        EXPECT_TRUE(reset->reseting);
        EXPECT_EQ(c->teleports, 0) << "not before the delay";
        reset->DoReset(); // within the lock: ignored
        Seconds(0.08f);
        EXPECT_EQ(c->teleports, 1);
        EXPECT_NEAR(X(*c), 10.0f, 0.05f);
        // One record for two calls shows that the ignored reset is not logged either.
        EXPECT_EQ(eventLog.records, (std::vector<std::string>{"revive 1"}));
        if (row.lock > row.resetDelay)
        {
            // With a delay of 0.7 s the clock stands at 0.74 s here; 1.2 s more gives 1.94 s,
            // still locked, and the 0.14 s after it gives 2.08 s, past the lock.
            Seconds(row.lock - row.resetDelay - 0.1f);
            EXPECT_TRUE(reset->reseting) << "the lock holds until " << row.lock << " s";
            Seconds(0.14f);
        }
        EXPECT_FALSE(reset->reseting);
        Seconds(1.0f);
        EXPECT_EQ(c->teleports, 1) << "the reset within the lock was ignored";
        reset->DoReset();
        Seconds(row.resetDelay + 0.04f);
        EXPECT_EQ(c->teleports, 2) << "accepted once the lock ended";

        // The log check compares the whole list, so a record left from this row would fail the
        // next one. The runtime is reset too, so the next row does not meet this row's floor and
        // group.
        eventLog.records.clear();
        Engine::Runtime::Reset();
        world.reset(); // before the next one, which becomes the current world
        world = std::make_unique<Engine::PhysicsWorld>();
    }
}

TEST_F(PlayerResetTest, OnAHostTheServerCopyIsNotMovedByTheServerSide)
{
    Floor(0.0f);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({-10.0f, kStandHeight, 0.0f}, &reset, false);
    SavePointGroup* group = Group({10.0f, kStandHeight, 0.0f}, 1, {{0.0f, 0.0f, 0.0f}});
    Steps(1);
    reset->SetSaveGroup(group);
    // The character is created as not controlled by this peer. The first test moves such a
    // character without the host role, so the role is what makes the difference here.
    As(RuntimeType::host);
    reset->DoReset();
    Seconds(1.0f);
    EXPECT_EQ(c->teleports, 0) << "the controlling phone moves it";
}

TEST_F(PlayerResetTest, NoSavePointAndNoGroupMeansNoReset)
{
    Floor(0.0f);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({0.0f, kStandHeight, 0.0f}, &reset, false);
    Steps(1);
    // The floor carries no start point, so the detection sweep finds nothing and there is no group
    // to fall back on. The reset must then end before it takes the lock, or the character would be
    // locked without ever being moved.
    reset->DoReset();
    EXPECT_FALSE(reset->reseting);
    Seconds(1.0f);
    EXPECT_EQ(c->teleports, 0);
    EXPECT_EQ(reset->GetSavePointIndex(), 0);
}

TEST_F(PlayerResetTest, ClientHidesTheCharacterForOneSecondAndTheControllingPhoneMovesItAtTheDelay)
{
    // The handlers are called directly below, in place of a server's message, so this test covers
    // the client side alone.
    As(RuntimeType::client);
    Floor(0.0f);
    PlayerResetBehaviour* own = nullptr;
    PlayerResetBehaviour* remote = nullptr;
    auto mine = NetworkCharacter({-10.0f, kStandHeight, 0.0f}, &own, true);
    auto other = NetworkCharacter({-10.0f, kStandHeight, 5.0f}, &remote, false);
    own->reviveEffect = "Revive";
    // The two points differ only in z, so the landing position tells which id was used: point 1
    // lies at z = 1.5.
    SavePointGroup* group = Group({10.0f, kStandHeight, 0.0f}, 1, {{0.0f, 0.0f, -1.5f}, {0.0f, 0.0f, 1.5f}});
    Steps(1);
    own->SetSaveGroup(group);
    remote->SetSaveGroup(group);

    own->RpcDoReset(1);
    remote->RpcDoReset(1);
    EXPECT_EQ(own->CurrentSavePoint(), group->GetSavePoint(1)) << "the point the server chose";
    EXPECT_FALSE(Visible(*mine));
    EXPECT_FALSE(Visible(*other));
    EXPECT_TRUE(mine->walker->IsBlockInput());
    // Two characters were reset, but only `own` was given an effect name, so one entry is
    // expected.
    EXPECT_EQ(respawnPresentation.effects, (std::vector<std::string>{"Revive"}));

    // The checks fall at 0.66 s and 0.74 s, on either side of the default delay of 0.7 s.
    Seconds(0.66f);
    EXPECT_EQ(mine->teleports, 0);
    Seconds(0.08f);
    EXPECT_EQ(mine->teleports, 1);
    EXPECT_NEAR(mine->object->GetTransform()->Position().z, 1.5f, 0.05f);
    EXPECT_FALSE(mine->walker->IsBlockInput()) << "without a follow camera the input comes back at once";
    EXPECT_EQ(other->teleports, 0) << "only the controlling phone moves the character";

    // The clock reaches 0.96 s here and 1.04 s after the next wait, around the hiding time of 0.7
    // + 0.3 = 1.0 s.
    Seconds(0.22f);
    EXPECT_FALSE(Visible(*mine));
    Seconds(0.08f);
    EXPECT_TRUE(Visible(*mine)) << "shown again 1.0 s after the reset started";
    EXPECT_TRUE(Visible(*other));
}

TEST_F(PlayerResetTest, PredictedResetMovesAtOnceAndShowsTheCharacterAtTheEnd)
{
    Floor(0.0f);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({-10.0f, kStandHeight, 0.0f}, &reset, false);
    auto* human = c->object->AddComponent<Player>();
    // This flag selects the predicted path: the teleport is expected inside the `DoReset` call,
    // with no frame run in between.
    human->SetIsCommandEnabled(true);
    SavePointGroup* group = Group({10.0f, kStandHeight, 0.0f}, 1, {{0.0f, 0.0f, 0.0f}});
    Steps(1);
    reset->SetSaveGroup(group);
    reset->DoReset();
    EXPECT_EQ(c->teleports, 1);
    EXPECT_TRUE(reset->reseting);
    // The early move does not shorten the lock: it still holds at 1.9 s and is gone at 2.02 s.
    Seconds(1.9f);
    EXPECT_TRUE(reset->reseting);
    Seconds(0.12f);
    EXPECT_FALSE(reset->reseting);

    As(RuntimeType::client);
    // An id of -1 is what `ChoosePoint` reports when the point does not come from a group. The
    // character must be hidden all the same, and it stays so until the end handler, not until a
    // timer, shows it.
    reset->RpcDoResetStart(-1);
    EXPECT_FALSE(Visible(*c));
    reset->RpcDoResetEnd();
    EXPECT_TRUE(Visible(*c));
}

TEST_F(PlayerResetTest, DisablingTheBehaviourForgetsThePointAndLiftsTheLock)
{
    Floor(0.0f);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({-10.0f, kStandHeight, 0.0f}, &reset, false);
    SavePointGroup* group = Group({10.0f, kStandHeight, 0.0f}, 1, {{0.0f, 0.0f, 0.0f}});
    Steps(1);
    reset->SetSaveGroup(group);
    reset->DoReset();
    // Deactivating takes effect within this call, so the checks below need no frame.
    c->object->SetActive(false);
    EXPECT_FALSE(reset->reseting) << "a character hidden during a reset can be reset when shown again";
    EXPECT_EQ(reset->CurrentSavePoint(), nullptr);
    c->object->SetActive(true);
    Seconds(0.1f);
    // The save point was forgotten and the scene has no start point, so this reset can start only
    // because the group survived the deactivation.
    reset->DoReset();
    EXPECT_TRUE(reset->reseting);
}

TEST_F(PlayerResetTest, EnteringGroupsKeepsTheHighestIndexAndSkipsOtherTeams)
{
    Floor(0.0f);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({0.0f, kStandHeight, 0.0f}, &reset, false);
    auto* character = c->object->AddComponent<PlayerBase>();
    character->groupId = 2;
    // The groups are created out of index order, so the outcome cannot come from the order of
    // creation.
    SavePointGroup* second = Group({20.0f, 1.0f, 0.0f}, 2, {{0.0f, 0.0f, 0.0f}});
    SavePointGroup* first = Group({30.0f, 1.0f, 0.0f}, 1, {{0.0f, 0.0f, 0.0f}});
    SavePointGroup* third = Group({40.0f, 1.0f, 0.0f}, 3, {{0.0f, 0.0f, 0.0f}});
    // Built by hand because it needs the team component; the trigger collider is what the enter
    // helper passes on.
    auto* otherTeam = Engine::SceneObject::Create("TeamGroup")->AddComponent<SavePointGroupWithTeam>();
    otherTeam->GetTransform()->SetPosition({50.0f, 1.0f, 0.0f});
    otherTeam->index = 9;
    otherTeam->savePointGroupTeamNum = 1;
    otherTeam->GetSceneObject()->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    Steps(1);
    // Calls the hook directly, as a physics contact would. The groups stand 20 m or more from the
    // character, so no real contact interferes.
    auto enter = [&](Engine::Component* group)
    { reset->OnTriggerEnter(*group->GetSceneObject()->GetComponent<Engine::Collider>()); };

    enter(second);
    EXPECT_EQ(reset->CurrentSaveGroup(), second);
    enter(first);
    EXPECT_EQ(reset->CurrentSaveGroup(), second) << "a lower index leaves the current group";
    // Index 9 is higher than the current 2, so the team rule alone can refuse this group. Once its
    // team number matches the character's 2, the same call succeeds.
    enter(otherTeam);
    EXPECT_EQ(reset->CurrentSaveGroup(), second) << "another team's group is ignored";
    otherTeam->savePointGroupTeamNum = 2;
    enter(otherTeam);
    EXPECT_EQ(reset->CurrentSaveGroup(), otherTeam) << "its own team's group counts";
    EXPECT_EQ(eventLog.records, std::vector<std::string>{}) << "only humans with a profile are logged";

    flow.kind = RespawnFlowKind::Bump;
    PlayerResetBehaviour* waver = nullptr;
    auto w = NetworkCharacter({0.0f, kStandHeight, 5.0f}, &waver, false);
    auto* waveCharacter = w->object->AddComponent<PlayerBase>();
    Steps(1);
    // This character holds no group, so index 3 would be accepted in another flow. Here the server
    // reports the character to the flow and then drops the group again.
    waver->OnTriggerEnter(*third->GetSceneObject()->GetComponent<Engine::Collider>());
    EXPECT_EQ(waver->CurrentSaveGroup(), nullptr) << "in the wave flows a character keeps no group";
    EXPECT_EQ(flow.entered, std::vector<PlayerBase*>{waveCharacter});
}

TEST_F(PlayerResetTest, CrossingAGroupVolumeTakesItOnEveryPeerAndThePhoneShowsTheEffect)
{
    As(RuntimeType::client);
    Floor(0.0f);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({0.0f, kStandHeight, 0.0f}, &reset, true);
    reset->enterGroupEffect = "EnterGroup";
    SavePointGroup* group = Group({0.0f, 1.0f, 6.0f}, 1, {{0.0f, 0.0f, 0.0f}});
    Steps(1);
    // Moves the character into the volume and leaves the contact to the physics steps, unlike the
    // previous test, which calls the hook itself.
    c->object->GetTransform()->SetPosition({0.0f, kStandHeight, 6.0f});
    Steps(2);
    EXPECT_EQ(reset->CurrentSaveGroup(), group);
    EXPECT_EQ(respawnPresentation.effects, (std::vector<std::string>{"EnterGroup"}));
    // Sounds are recorded as text; 22 is `kVictoryStageSound`. A count of one shows that staying
    // inside the volume does not play it again.
    EXPECT_EQ(std::count(presentation.sounds.begin(), presentation.sounds.end(), "22"), 1);
}

TEST_F(PlayerResetTest, SavePointDetectionTakesTheStartPointBelowUnlessOneIsHeldAndNotReplaceable)
{
    Floor(0.0f);
    // The arguments are the position, whether the point may replace a held one, and its index. The
    // points lie 20 m apart and the sweep has a radius of 1 m, so each sweep meets one of them at
    // most.
    StartPoint({0.0f, 0.5f, 0.0f}, false, 4);
    Engine::SceneObject* replaceable = StartPoint({20.0f, 0.5f, 0.0f}, true, 6);
    Engine::SceneObject* fixed = StartPoint({40.0f, 0.5f, 0.0f}, false, 8);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({0.0f, 3.0f, 0.0f}, &reset, false);
    Steps(1);
    EXPECT_EQ(reset->GetSavePointIndex(), 4) << "detected once before the first frame";

    c->object->GetTransform()->SetPosition({40.0f, 3.0f, 0.0f});
    reset->GenerateSavePoints();
    EXPECT_EQ(reset->GetSavePointIndex(), 4) << "a held point stays against a fixed register";
    c->object->GetTransform()->SetPosition({20.0f, 3.0f, 0.0f});
    reset->GenerateSavePoints();
    EXPECT_EQ(reset->GetSavePointIndex(), 6) << "a replaceable register replaces it";

    reset->OnTriggerEnter(*fixed->GetComponent<Engine::Collider>());
    EXPECT_EQ(reset->GetSavePointIndex(), 6) << "entering a fixed start point keeps the held point";
    // `SetSavePoint` does not ask whether the point is replaceable, so it can install the fixed
    // point that the trigger has just refused.
    reset->SetSavePoint(fixed->GetComponent<SavePoint>());
    reset->OnTriggerEnter(*replaceable->GetComponent<Engine::Collider>());
    EXPECT_EQ(reset->CurrentSavePoint(), replaceable->GetComponent<SavePoint>());
}

TEST_F(PlayerResetTest, BallFlowKeepsThePointItHandedOut)
{
    Floor(0.0f);
    // The point under the character is replaceable, so a detection sweep would exchange the held
    // point 6 for 4. Keeping 6 shows that the ball flow does without the sweep.
    StartPoint({0.0f, 0.5f, 0.0f}, true, 4);
    Engine::SceneObject* handedOut = StartPoint({20.0f, 0.5f, 0.0f}, false, 6);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({0.0f, 3.0f, 0.0f}, &reset, false);
    Steps(1);
    reset->SetSavePoint(handedOut->GetComponent<SavePoint>());
    flow.kind = RespawnFlowKind::Ball;
    reset->DoReset();
    EXPECT_EQ(reset->GetSavePointIndex(), 6);
    Engine::Runtime::Get().Frame(0.02f);
    flow.kind = RespawnFlowKind::Other;
    // Lifts the lock by hand; otherwise the second reset would be ignored and the index would stay
    // 6.
    reset->reseting = false;
    reset->DoReset();
    EXPECT_EQ(reset->GetSavePointIndex(), 4) << "elsewhere the point below is detected again";
}

TEST_F(PlayerResetTest, BotResetHasNoLockAndMovesTheBotOnlyWithASavePoint)
{
    Floor(0.0f);
    AIResetBehaviour* reset = nullptr;
    auto bot = NetworkCharacter({-10.0f, kStandHeight, 0.0f}, &reset, true, CharacterKind::Bot);
    Steps(1);
    reset->DoReset();
    Seconds(1.0f);
    EXPECT_EQ(bot->teleports, 0) << "without a save point the bot stays";

    SavePointGroup* group = Group({10.0f, kStandHeight, 0.0f}, 1, {{0.0f, 0.0f, 0.0f}});
    Steps(1);
    reset->SetSaveGroup(group);
    reset->DoReset();
    // The second reset starts at 0.3 s, while the first is still waiting. The moves are due at 0.7
    // s and 1.0 s, so the count is 1 at 0.8 s and 2 at 1.1 s.
    Seconds(0.3f);
    reset->DoReset();
    Seconds(0.5f);
    EXPECT_EQ(bot->teleports, 1);
    Seconds(0.3f);
    EXPECT_EQ(bot->teleports, 2) << "a bot reset twice runs twice";
    EXPECT_TRUE(eventLog.records.empty());

    As(RuntimeType::client);
    // Set beforehand so that the check below proves the client handler clears it.
    bot->walker->isPlayerOutOfControl = true;
    reset->RpcDoReset();
    EXPECT_FALSE(bot->walker->isPlayerOutOfControl);
    EXPECT_FALSE(Visible(*bot));
    Seconds(1.04f);
    EXPECT_TRUE(Visible(*bot));
}

TEST_F(PlayerResetTest, WaitToResetRunsOnlyOnTheServer)
{
    Floor(0.0f);
    PlayerResetBehaviour* reset = nullptr;
    auto c = NetworkCharacter({-10.0f, kStandHeight, 0.0f}, &reset, false);
    SavePointGroup* group = Group({10.0f, kStandHeight, 0.0f}, 1, {{0.0f, 0.0f, 0.0f}});
    Steps(1);
    reset->SetSaveGroup(group);
    As(RuntimeType::client);
    // On a client the routine ends before its wait, so it leaves nothing pending that could fire
    // after the switch to the server role.
    reset->WaitToReset(0.5f);
    Seconds(0.6f);
    EXPECT_FALSE(reset->reseting);
    As(RuntimeType::server);
    reset->WaitToReset(0.5f);
    // At 0.46 s the wait of 0.5 s is still running; at 0.54 s it has ended and the reset holds its
    // lock.
    Seconds(0.46f);
    EXPECT_FALSE(reset->reseting);
    Seconds(0.08f);
    EXPECT_TRUE(reset->reseting);
}

} // namespace
} // namespace Wobbly::Testing
