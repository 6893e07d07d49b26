#pragma once
// Test support for the duck level's bots: a duck built the way its template builds it (walker, duck
// input, a warning volume and a small jump volume below it), chasers, and a level flow double whose
// state the test sets.
#include "bots/BotTestSupport.h"
#include "bots/Duck_AI.h"
#include "bots/inputs/NpcCharacterInputDuck.h"
#include "bots/navigation/WarningArea.h"
#include "engine/physics/SphereCollider.h"
#include "match/FlowDoubleTestSupport.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Wobbly::Testing
{

struct NoFlowInterface
{
};
using PlayingFlow = FlowDouble<NoFlowInterface>;

class DuckTest : public BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        RegisterDuckCharacters();
        Duck_AI::templateScore.reset();
    }
    void TearDown() override
    {
        CorvidGameFlowManager::instance = nullptr;
        Duck_AI::templateScore.reset();
        BotTest::TearDown();
    }

    // Cases of a table each get a place of their own, this far apart.
    static Engine::Vector3 CasePlace(int index)
    {
        return {300.0f * static_cast<float>(index + 1), 0.0f, 0.0f};
    }

    PlayingFlow* Flow(GameState state = GameState::Gaming)
    {
        auto* flow = Engine::SceneObject::Create("LevelFlow")->AddComponent<PlayingFlow>();
        CorvidGameFlowManager::instance = flow;
        flow->Play(state);
        return flow;
    }

    struct Duck
    {
        Engine::SceneObject* object = nullptr;
        Duck_AI* character = nullptr;
        NpcCharacterInputDuck* input = nullptr;
        AdvancedWalkerController* walker = nullptr;
    };

    static WarningArea* Volume(Engine::SceneObject& parent, const char* name, float radius)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(2);
        o->GetTransform()->SetParent(parent.GetTransform(), false);
        auto* body = o->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* sphere = o->AddComponent<Engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(radius);
        return o->AddComponent<WarningArea>();
    }

    // A duck at the point; its view id when given.
    static Duck MakeDuck(Engine::Vector3 at, int32_t viewId = 0)
    {
        Duck d;
        d.object = Engine::SceneObject::Create("Duck_AI");
        d.object->SetTag("Player");
        d.object->SetLayer(8);
        d.object->GetTransform()->SetPosition(at);
        if (viewId != 0)
            d.object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        d.object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        d.object->AddComponent<Engine::CapsuleCollider>();
        d.object->AddComponent<Mover>();
        d.input = d.object->AddComponent<NpcCharacterInputDuck>();
        d.character = d.object->AddComponent<Duck_AI>();
        d.walker = d.object->AddComponent<AdvancedWalkerController>();
        d.character->controller = d.walker;
        d.walker->SetInput(d.input);
        d.input->_warningArea = Volume(*d.object, "WarningArea", 4.0f);
        d.input->_warningJumpArea = Volume(*d.object, "JumpArea", 1.0f);
        d.input->startEscapeDelay = 1.0f;
        d.input->endEscapeDelay = 1.0f;
        d.input->warningAreaRadius = 6.0f;
        d.input->jumpAreaRadius = 1.5f;
        return d;
    }

    // A character standing still (no input of its own), with its view id unless 0.
    static Bot Chaser(Engine::Vector3 at, int32_t viewId)
    {
        Bot b = MakeBot(at, false);
        if (viewId != 0)
            b.object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(viewId);
        return b;
    }
    static void MoveTo(const Bot& b, Engine::Vector3 at)
    {
        b.object->GetComponent<Engine::Rigidbody>()->SetPosition(at);
        b.object->GetTransform()->SetPosition(at);
    }
    static void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
};

} // namespace Wobbly::Testing
