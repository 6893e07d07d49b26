/*
 * Runs the flag component in the engine's test loop with both name panel hooks replaced by a
 * recorder. Setting a flag stores a number under its character and hiding one erases it, so
 * Shown() gives the visible result as user id and number. The tests create characters with
 * ready-made profiles, let frames pass for the start routine, and then call the enter and
 * game-start handlers directly.
 */
#include "player/character/PlayerTeamFlag.h"

#include "engine/loop/EngineTest.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

class PlayerTeamFlagTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The map key is a plain pointer, so a Ref is stored beside it to tell later whether the
        // character still exists.
        PlayerTeamFlag::SetTeamFlag = [this](PlayerBase& c, int32_t number) { _shown[&c] = {&c, number}; };
        PlayerTeamFlag::HideFlags = [this](PlayerBase& c) { _shown.erase(&c); };
    }
    void TearDown() override
    {
        // The hooks are static and capture this fixture, so they must not outlive it.
        PlayerTeamFlag::SetTeamFlag = nullptr;
        PlayerTeamFlag::HideFlags = nullptr;
        EngineTest::TearDown();
    }

    // The defaults describe a player already in play with no battle team.
    PlayerBase* Character(uint64_t uid, uint64_t lobbyTeamId, int32_t battleTeamId = -1,
                          PlayerState state = PlayerState::Playing)
    {
        PlayerBase* character =
            Engine::SceneObject::Create("player " + std::to_string(uid))->AddComponent<PlayerBase>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->LobbyTeamId = lobbyTeamId;
        profile->BattleTeamId = battleTeamId;
        profile->State = state;
        character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        _uids[character] = uid;
        return character;
    }
    PlayerTeamFlag* Flags(PlayerBase*& local)
    {
        PlayerTeamFlag* flags = Engine::SceneObject::Create("battle")->AddComponent<PlayerTeamFlag>();
        // Captures the caller's variable by reference, so a test can start with null and assign
        // the local character later. That variable must outlive the component's use of it.
        flags->localPlayer = [&local] { return local; };
        flags->gameMode = [this] { return gameMode; };
        return flags;
    }
    // Numbers shown above characters that exist, by user id.
    std::map<uint64_t, int32_t> Shown() const
    {
        std::map<uint64_t, int32_t> byUid;
        for (const auto& [character, flag] : _shown)
        {
            // A destroyed character is skipped; its old pointer serves only as a key and is never
            // followed.
            if (flag.first)
                byUid[_uids.at(character)] = flag.second;
        }
        return byUid;
    }

    GameMode gameMode = GameMode::Relax;

private:
    std::map<PlayerBase*, std::pair<Engine::Ref<PlayerBase>, int32_t>> _shown;
    std::map<PlayerBase*, uint64_t> _uids;
};

TEST_F(PlayerTeamFlagTest, APlayerWhoCameAloneSeesNoFlags)
{
    PlayerBase* local = Character(1, 0);
    PlayerTeamFlag* flags = Flags(local);
    Frames(3);
    // These two share a team with each other but not with the local player, whose team id of 0
    // ends each update early.
    flags->OnPlayerEnter(Character(2, 7));
    flags->OnPlayerEnter(Character(3, 7));
    flags->OnClientGameStart();
    EXPECT_THAT(Shown(), IsEmpty());
}

TEST_F(PlayerTeamFlagTest, ALobbyTeamOfFiveIsNumberedBeforePlayAndOnlyFourPlacesAfterTheStart)
{
    // Two mates were there before the component started, two enter later; 99 is of another team.
    PlayerBase* local = nullptr;
    Character(20, 7);
    Character(40, 7);
    Character(99, 8);
    PlayerTeamFlag* flags = Flags(local);
    // With no local character yet, the start routine is still in its first wait.
    Frames(3);
    local = Character(10, 7, -1, PlayerState::Login);
    Frames(3);
    EXPECT_THAT(Shown(), IsEmpty()) << "waits for the local profile past Login";
    local->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
    Frames(1);
    // The team sorts to 10, 20, 40; the local player 10 takes number 1 unseen.
    EXPECT_THAT(Shown(), UnorderedElementsAre(Pair(20, 2), Pair(40, 3)));
    flags->OnPlayerEnter(Character(50, 7));
    flags->OnPlayerEnter(Character(30, 7));
    flags->OnPlayerEnter(Character(60, 8));
    // When 50 enters it is fourth; 30 then moves 40 from 3 to 4 and 50 from 4 to 5. Player 60 is
    // of another team and changes nothing.
    EXPECT_THAT(Shown(), UnorderedElementsAre(Pair(20, 2), Pair(30, 3), Pair(40, 4), Pair(50, 5)));
    flags->OnClientGameStart();
    // Player 50 holds the fifth position, so its flag is hidden at the start and not set again.
    EXPECT_THAT(Shown(), UnorderedElementsAre(Pair(20, 2), Pair(30, 3), Pair(40, 4)));
}

TEST_F(PlayerTeamFlagTest, TheLocalPositionTakesANumberNobodyShows)
{
    PlayerBase* local = Character(5, 7);
    PlayerTeamFlag* flags = Flags(local);
    Frames(3);
    flags->OnPlayerEnter(Character(3, 7));
    flags->OnPlayerEnter(Character(9, 7));
    EXPECT_THAT(Shown(), UnorderedElementsAre(Pair(3, 1), Pair(9, 3)));
    flags->OnClientGameStart();
    EXPECT_THAT(Shown(), UnorderedElementsAre(Pair(3, 1), Pair(9, 3)));
}

TEST_F(PlayerTeamFlagTest, ACharacterThatLeftKeepsItsPlaceWithoutAFlag)
{
    PlayerBase* local = Character(1, 7);
    PlayerTeamFlag* flags = Flags(local);
    Frames(3);
    PlayerBase* leaver = Character(2, 7);
    flags->OnPlayerEnter(leaver);
    flags->OnPlayerEnter(Character(3, 7));
    // The cache still holds the record of user 2, so user 3 stays third and does not move up.
    Engine::Object::DestroyImmediate(leaver->GetSceneObject());
    flags->OnClientGameStart();
    EXPECT_THAT(Shown(), ElementsAre(Pair(3, 3)));
}

TEST_F(PlayerTeamFlagTest, InATeamCompetitionTheFlagsFollowTheBattleTeam)
{
    gameMode = GameMode::GroupCompetition;
    PlayerBase* local = Character(4, 7, 2);
    PlayerTeamFlag* flags = Flags(local);
    Frames(3);
    flags->OnPlayerEnter(Character(1, 0, 2));
    flags->OnPlayerEnter(Character(2, 7, 1));
    flags->OnPlayerEnter(Character(6, 9, 2));
    // Lobby team 7 holds 2 and the local 4, so only number 1 is visible.
    EXPECT_THAT(Shown(), ElementsAre(Pair(2, 1))) << "before play: the lobby team";
    flags->OnClientGameStart();
    // Battle team 2 sorts to 1, 4, 6, with the local 4 taking number 2. Player 2 is in battle team
    // 1 and loses its flag.
    EXPECT_THAT(Shown(), UnorderedElementsAre(Pair(1, 1), Pair(6, 3)));

    local->PlayerWrap()->SetBattleTeamId(-1);
    // This player has the same -1 as the local one, so a plain comparison of ids would pair them.
    flags->OnPlayerEnter(Character(7, 0, -1));
    flags->OnClientGameStart();
    EXPECT_THAT(Shown(), IsEmpty()) << "-1 makes no team";
}

TEST_F(PlayerTeamFlagTest, HidingTheTeamFlagsReachesTheFirstFourOnly)
{
    std::vector<Engine::Ref<PlayerBase>> team;
    for (uint64_t uid = 1; uid <= 5; ++uid)
        team.emplace_back(Character(uid, 7));
    // The hook is called directly to put a flag on everyone without running the component.
    for (const Engine::Ref<PlayerBase>& c : team)
        PlayerTeamFlag::SetTeamFlag(*c, 1);
    // The destroyed second entry still fills its position, so the four places cover ids 1 to 4 and
    // 5 keeps its flag.
    Engine::Object::DestroyImmediate(team[1]->GetSceneObject());
    PlayerTeamFlag::UpdateHideMyTeamFlags(team);
    EXPECT_THAT(Shown(), ElementsAre(Pair(5, 1)));
}

} // namespace
} // namespace Wobbly
