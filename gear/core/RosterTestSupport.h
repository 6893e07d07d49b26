#pragma once
// Test support for mode gear over a roster: characters numbered by team and started in the battle's
// roster, and a level-flow double installed as the current rule object.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gear/core/FloorTestSupport.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <memory>
#include <string>

namespace Wobbly::Testing
{

// A respawn behaviour that counts the resets it is asked for.
class CountingReset : public ResetBehaviourBase
{
public:
    void DoReset() override { ++resets; }
    int resets = 0;
};

// A human under a chosen player number.
class NumberedHuman : public Player
{
public:
    int32_t GetPlayerNr() const override { return nr; }
    int32_t nr = 0;
};

class RosterSceneTest : public FloorSceneTest
{
protected:
    static constexpr uint64_t kHumanUid = 5000;

    void SetUp() override
    {
        FloorSceneTest::SetUp();
        rosterObject = Engine::SceneObject::Create("Battle");
        roster = rosterObject->AddComponent<PlayerManager>();
    }
    void TearDown() override
    {
        CorvidGameFlowManager::instance = nullptr;
        FloorSceneTest::TearDown();
    }

    // A rule object double, the level's flow from now on, in the state given.
    template <class F> F* Flow(GameState state = GameState::Gaming)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("LevelFlow");
        F* flow = object->AddComponent<F>();
        CorvidGameFlowManager::instance = flow;
        flow->Play(state);
        return flow;
    }

    // A character of the team (its groupId), started in the roster under its number; uid
    // `kHumanUid` + nr for humans, nr for bots.
    GearCharacter Member(const std::string& name, int32_t team, int32_t nr, Who who = Who::Remote,
                         Engine::Vector3 at = {100, 0, 100})
    {
        GearCharacter c;
        c.object = Engine::SceneObject::Create(name);
        c.object->SetTag("Player");
        c.object->SetLayer(8);
        c.object->GetTransform()->SetPosition(at);
        c.body = c.object->AddComponent<Engine::Rigidbody>();
        c.body->SetUseGravity(false);
        c.body->SetIsKinematic(true);
        c.collider = c.object->AddComponent<Engine::CapsuleCollider>();
        c.view = c.object->AddComponent<Corvid::Network::CorvidNetworkView>();
        c.view->SetViewID(nextViewId++);
        if (who == Who::Own)
            c.view->SetIsMine(true);
        PlayerBase* character = nullptr;
        if (who == Who::Bot)
        {
            auto* bot = c.object->AddComponent<Player_AI>();
            bot->AINr = nr;
            character = bot;
        }
        else
        {
            auto* human = c.object->AddComponent<NumberedHuman>();
            human->nr = nr;
            human->SetIsCommandEnabled(who == Who::Command);
            character = human;
        }
        c.object->AddComponent<Mover>();
        c.object->AddComponent<CharacterKeyboardInput>();
        c.walker = c.object->AddComponent<AdvancedWalkerController>();
        Engine::Object::KeepAcrossLoads(c.object);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = who == Who::Bot ? static_cast<uint64_t>(nr) : kHumanUid + static_cast<uint64_t>(nr);
        profile->IsAI = who == Who::Bot;
        character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        character->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
        character->groupId = team;
        roster->OnScenePlayerStart(*character);
        return c;
    }
    static PlayerBase& Character(const GearCharacter& c) { return *c.object->GetComponent<PlayerBase>(); }
    static void GameStart() { GameEventAdapter::OnServerGameStart.Invoke(); }

    Engine::SceneObject* rosterObject = nullptr;
    PlayerManager* roster = nullptr;
};

} // namespace Wobbly::Testing
