#pragma once
// Test support for the party gear: doubles of the survival, snow, pearl and team flows and of a duck, a doll
// with its turning head, and the characters and flows of the capture family's fixture.
#include "engine/loop/LogCapture.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/modes/capture/CaptureTestSupport.h"
#include "gear/modes/party/PartyComponents.h"
#include "gear/modes/party/PartyLinks.h"
#include "gear/modes/party/WoodenMan.h"
#include "player/respawn/RespawnServices.h"

#include <map>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

class SurviveFlowDouble : public FlowDouble<ISurviveFlow>
{
public:
    void KillPlayer(PlayerBase&) override {}
    void KillPlayerData(PlayerBase& character) override { losers.push_back(&character); }
    void KillPlayerModel(PlayerBase& character) override { removed.push_back(&character); }
    void GameSet() override { ++gameSets; }

    std::vector<PlayerBase*> losers;
    std::vector<PlayerBase*> removed;
    int gameSets = 0;
};

class SnowFlowDouble : public FlowDouble<ISnowFlow>
{
public:
    void AddScore(int32_t score, PlayerBase& character) override { scores[&character] += score; }
    int Total() const
    {
        int total = 0;
        for (const auto& [character, score] : scores)
            total += score;
        return total;
    }
    std::map<PlayerBase*, int> scores;
};

// The pearl flow's bank: every banking it accepts, for the groups below `groups`.
class PearlBankDouble : public FlowDouble<IPearlBank>
{
public:
    struct Banked
    {
        PlayerBase* character;
        int32_t group;
        int32_t pearls;
        int32_t points;
        bool operator==(const Banked&) const = default;
    };
    bool BankPearls(PlayerBase& character, int32_t groupIndex, int32_t pearls, int32_t points) override
    {
        if (groupIndex < 0 || groupIndex >= groups)
            return false;
        banked.push_back({&character, groupIndex, pearls, points});
        return true;
    }
    int32_t groups = 1;
    std::vector<Banked> banked;
};

// The duck bot's input with its worth and warning area.
class DuckDouble : public Engine::Component, public IDuckCharacterInput, public IDuckGateDuck
{
public:
    int32_t DuckScore() const override { return score; }
    std::vector<PlayerBase*> WarningAreaPlayers() const override { return warned; }

    int32_t score = 1;
    std::vector<PlayerBase*> warned;
};

class PartyTest : public CaptureTest
{
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        RegisterPartyComponents();
    }

    // A doll whose head turns through `waypoints` steps of `move` seconds, each staying `stay` seconds.
    WoodenMan* MakeDoll(size_t waypoints = 5, float move = 0.5f, float stay = 0.2f)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("WoodenMan");
        object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
        Engine::SceneObject* head = Engine::SceneObject::Create("Head");
        head->GetTransform()->SetParent(object->GetTransform());
        auto* rotation = head->AddComponent<RotateBehaviour>();
        rotation->isLoop = true;
        rotation->rotateMode = RotateBehaviour::RotateMode::SelfRotation;
        for (size_t i = 0; i < waypoints; ++i)
        {
            TransformStruct step;
            step.targetV3 = Engine::Vector3(0.0f, i % 2 == 0 ? 90.0f : -90.0f, 0.0f);
            step.ease = Engine::Ease::Linear;
            step.stayTime = stay;
            step.moveDuration = move;
            rotation->wayPointList.push_back(step);
        }
        return object->AddComponent<WoodenMan>();
    }
};

} // namespace Wobbly::Testing
