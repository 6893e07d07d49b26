/*
 * Turns the presence of bots of the owner's side into a sideways nudge on the owner's input. The
 * trigger callbacks keep the list of bots inside, and OnFrame, on a timer, prunes it and writes
 * `reviseTarget`. Between two ticks the last value stays in place.
 */
#include "bots/navigation/AiRandomMoveBehaviour.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/BotSchedule.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "bots/navigation/TrackedBots.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Wobbly
{

using Engine::Vector3;

void AiRandomMoveBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("Input", Input);
    f.Field("enable", enable);
}

void AiRandomMoveBehaviour::OnCreated()
{
    _inputs.reserve(8);
    SwitchOffOnPureClient(*this);
}

void AiRandomMoveBehaviour::OnBegin()
{
    _intervalTick = _interval * BotSchedule::PhaseFraction(BotSchedule::BotNumberOf(*this));
}

// Bots already inside are not counted after switching on until they enter anew. The timer in
// OnFrame runs on regardless, so after a switch-off its next tick finds the list empty and zeroes
// `reviseTarget`.
void AiRandomMoveBehaviour::SetEnable(bool value)
{
    enable = value;
    _inputs.clear();
}

void AiRandomMoveBehaviour::OnTriggerEnter(Engine::Collider& other)
{
    if (!enable)
        return;
    NpcCharacterInput* input = TrackedBots::BotOf(other);
    const NpcCharacterInput* own = Input.Get();
    // An empty tag matches nobody, so bots without a side do not crowd each other.
    if (input == nullptr || own == nullptr || input->tag.empty() || input->tag != own->tag)
        return;
    _inputs.emplace_back(input);
}

void AiRandomMoveBehaviour::OnTriggerExit(Engine::Collider& other)
{
    if (!enable)
        return;
    NpcCharacterInput* input = TrackedBots::BotOf(other);
    if (input == nullptr)
        return;
    const auto it =
        std::find_if(_inputs.begin(), _inputs.end(),
                     [input](const Engine::Ref<NpcCharacterInput>& i) { return i.Get() == input; });
    if (it != _inputs.end())
        _inputs.erase(it);
}

void AiRandomMoveBehaviour::OnFrame()
{
    if (_intervalTick < _interval)
    {
        _intervalTick += Engine::Time::DeltaTime();
        return;
    }
    _intervalTick = 0.0f;
    // Pruned before the emptiness test, so a bot destroyed or switched off inside does not keep
    // the drift going.
    _inputs.erase(std::remove_if(_inputs.begin(), _inputs.end(),
                                 [](const Engine::Ref<NpcCharacterInput>& i)
                                 { return !i || !i->GetSceneObject()->ActiveInHierarchy(); }),
                  _inputs.end());
    NpcCharacterInput* own = Input.Get();
    if (own == nullptr)
        return;
    if (_inputs.empty() || own->randomMoveLocker)
    {
        own->reviseTarget = Vector3::Zero();
        return;
    }
    const float degrees = static_cast<float>(Engine::Random::Range(-45, 45));
    // Turning about the vertical axis keeps the length at 1 and the direction level.
    own->reviseTarget = Engine::Quaternion::Euler(0.0f, degrees, 0.0f) * Vector3::Forward();
}

} // namespace Wobbly
