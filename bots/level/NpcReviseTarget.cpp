/*
 * Steers the bots by rewriting the `target` of their inputs. The game-start event sorts the
 * playing bots into two lists, and the physics step works from those lists, so a bot whose state
 * changes later stays where it was put. Attackers share one table of ball costs, which makes their
 * order in the list matter, while goalkeepers are matched to defend areas by counting along both
 * lists.
 */
#include "bots/level/NpcReviseTarget.h"

#include "bots/AIConfigData.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/DefendArea.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "match/CorvidGameFlowManager.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

#include <cmath>

namespace Wobbly
{

void NpcReviseTarget::OnCreated()
{
    _events.Add(GameEventAdapter::OnServerGameStart, [this] { OnServerGameStart(); });
}

void NpcReviseTarget::OnDestroyed()
{
    // The handler captures `this`, so it must be gone before the component is.
    _events.Clear();
}

void NpcReviseTarget::OnServerGameStart()
{
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return;
    for (PlayerBase* character : roster->PlayingPlayerList())
    {
        NpcCharacterInput* input =
            character != nullptr ? character->GetComponent<NpcCharacterInput>() : nullptr;
        if (input == nullptr)
            continue;
        if (input->GetNpcState() == NpcState::Chase)
            npcAttacks.emplace_back(input);
        else if (input->GetNpcState() == NpcState::Goaltender)
            npcGoaltenders.emplace_back(input);
    }
    // Keepers and volumes pair up by order: the second live keeper tagged "0" gets
    // defendAreasRed[1]. ReviseTargets counts the same way, so the two loops must change together.
    size_t red = 0;
    size_t blue = 0;
    for (const Engine::Ref<NpcCharacterInput>& keeper : npcGoaltenders)
    {
        const NpcCharacterInput* input = keeper.Get();
        if (input == nullptr)
            continue;
        DefendArea* area = nullptr;
        if (input->tag == "0" && red < defendAreasRed.size())
            area = defendAreasRed[red++].Get();
        else if (input->tag == "1" && blue < defendAreasBlue.size())
            area = defendAreasBlue[blue++].Get();
        if (area == nullptr)
            continue;
        const float s = input->AIConfig() ? input->AIConfig()->defendAreaScale : 1.0f;
        area->GetTransform()->SetLocalScale(Engine::Vector3(s, s, s));
    }
}

void NpcReviseTarget::AddBall(Engine::SceneObject& ball)
{
    balls.emplace_back(&ball);
}

void NpcReviseTarget::PruneBalls()
{
    // Erasing shifts the next ball into slot i, so the index moves on just when a ball is kept.
    for (size_t i = 0; i < balls.size();)
    {
        if (balls[i].Get() == nullptr)
            balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void NpcReviseTarget::OnPhysicsStep()
{
    // Comes before the play check, so lost balls leave the list even while no level plays.
    PruneBalls();
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    if (flow == nullptr || !flow->IsGaming())
        return;
    ReviseTargets();
}

void NpcReviseTarget::ReviseTargets()
{
    // Costs restart from zero; otherwise choices of earlier steps would go on pushing attackers
    // away from a ball.
    _counters.assign(balls.size(), 0.0f);
    for (const Engine::Ref<NpcCharacterInput>& attacker : npcAttacks)
    {
        NpcCharacterInput* input = attacker.Get();
        if (input == nullptr)
            continue;
        Engine::Vector3 target = GestCloserBall(_counters, input->Position());
        // A remainder keeps the sign of x: attack targets wrap rather than stop at the limit.
        target.x = std::fmod(target.x, static_cast<float>(ATTACK_AREA_LIMIT));
        input->target = target;
    }
    size_t red = 0;
    size_t blue = 0;
    for (const Engine::Ref<NpcCharacterInput>& keeper : npcGoaltenders)
    {
        NpcCharacterInput* input = keeper.Get();
        if (input == nullptr)
            continue;
        // A keeper with another tag, or with no volume left for it, keeps the target it had.
        DefendArea* area = nullptr;
        if (input->tag == "0")
            area = red < defendAreasRed.size() ? defendAreasRed[red++].Get() : nullptr;
        else if (input->tag == "1")
            area = blue < defendAreasBlue.size() ? defendAreasBlue[blue++].Get() : nullptr;
        if (area != nullptr)
            input->target = area->DefendTarget(input->Position());
    }
}

// The cost is distance plus the ball's counter. With balls 5 and 18 away, the first attacker takes
// the near one, the next compares 25 with 18 and takes the far one, and a third compares 25 with
// 38 and returns to the near one.
Engine::Vector3 NpcReviseTarget::GestCloserBall(std::vector<float>& counters, Engine::Vector3 position) const
{
    float best = kNoBallCost;
    size_t chosen = balls.size();
    for (size_t i = 0; i < balls.size(); ++i)
    {
        const Engine::SceneObject* ball = balls[i].Get();
        if (ball == nullptr)
            continue;
        const float extra = i < counters.size() ? counters[i] : 0.0f;
        const float cost = Engine::Vector3::Distance(position, ball->GetTransform()->Position()) + extra;
        // Strictly less, so a tie goes to the earlier ball and a cost of 9999 or more is not
        // taken.
        if (cost < best)
        {
            best = cost;
            chosen = i;
        }
    }
    Engine::Vector3 result = Engine::Vector3::Zero();
    if (chosen < balls.size())
    {
        const Engine::SceneObject* ball = balls[chosen].Get();
        // The choice was made on present positions; the prediction is added afterwards, and a ball
        // without a Rigidbody is aimed at where it is.
        result = ball->GetTransform()->Position();
        if (const Engine::Rigidbody* body = ball->GetComponent<Engine::Rigidbody>())
            result = result + body->Velocity() * PREDICTION_TIME;
        if (chosen < counters.size())
            counters[chosen] += kTakenBallCost;
    }
    else if (!counters.empty())
    {
        counters[0] += kTakenBallCost;
    }
    return result;
}

void NpcReviseTarget::Fields(Engine::FieldVisitor& f)
{
    f.Field("defendAreasRed", defendAreasRed);
    f.Field("defendAreasBlue", defendAreasBlue);
}

} // namespace Wobbly
