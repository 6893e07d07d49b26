/*
 * Steers bots past a gear through trigger events. Entering records the bot and draws once between
 * stopping, a double jump and running on; each stay event then sets the stop flag from the gear's
 * current phase; leaving clears the bot's flags and its record. Stay and exit change only bots
 * that the enter event put into the list.
 */
#include "bots/navigation/WaitArea.h"

#include "bots/AIConfigData.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Random.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"

#include <algorithm>

namespace Wobbly
{

// The second press of a jump out of a wait.
static constexpr float kSecondPressDelay = 0.5f;

void WaitArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("gear", gear);
    f.Field("gear2", gear2);
    f.Field("min", min);
    f.Field("max", max);
    f.Field("reverse", reverse);
}

void WaitArea::OnCreated()
{
    _inside.reserve(8);
    SwitchOffOnPureClient(*this);
}

bool WaitArea::IsWaiting()
{
    bool waiting = false;
    if (_CorvidGearBase* second = gear.Get())
        waiting = second->IsWaiting(min, max);
    else if (CorvidGearBase* first = gear2.Get())
        waiting = first->IsWaiting(min, max);
    else
        return false;
    // The return above skips the inversion: otherwise a reversed volume without a gear would hold
    // its bots for good.
    return reverse ? !waiting : waiting;
}

NpcCharacterInput* WaitArea::Recorded(int32_t id) const
{
    for (const Inside& inside : _inside)
    {
        if (inside.id == id)
            return inside.input.Get();
    }
    return nullptr;
}

// Takes a reference rather than a pointer because the bot may vanish during the delay; it is
// resolved only after the wait.
Engine::Routine WaitArea::PressAfter(Engine::Ref<NpcCharacterInput> input, float delay)
{
    co_await Engine::WaitForSeconds(delay);
    if (NpcCharacterInput* bot = input.Get())
        bot->startJump();
}

void WaitArea::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!object->CompareTag("Player"))
        return;
    auto* input = object->GetComponent<NpcCharacterInput>();
    if (input == nullptr)
        return;
    const int32_t id = object->GetInstanceId();
    // Null also covers an entry whose input is gone, so that stale entry is removed first to keep
    // one record per id.
    if (Recorded(id) == nullptr)
    {
        _inside.erase(
            std::remove_if(_inside.begin(), _inside.end(), [id](const Inside& i) { return i.id == id; }),
            _inside.end());
        _inside.push_back(Inside{id, input});
    }
    input->SetIsAIStayGear(true);
    // Without a tuning asset there is nothing to draw with.
    const AIConfigData* tuning = input->AIConfig().get();
    if (tuning == nullptr || !IsWaiting())
        return;
    const float r = Engine::Random::Value();
    const float wait = tuning->waitReallyWait;
    const float jump = tuning->waitDoubleJump;
    // One draw is split into adjoining ranges. With waitReallyWait 0.5 and waitDoubleJump 0.3, r =
    // 0.2 stops, r = 0.6 jumps (below 0.8) and r = 0.9 runs on.
    if (r < wait)
    {
        input->stop = true;
    }
    else if (r < wait + jump)
    {
        // A double jump across.
        input->startJump();
        StartRoutine(PressAfter(input, kSecondPressDelay));
    }
}

void WaitArea::OnTriggerStay(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!object->CompareTag("Player"))
        return;
    if (NpcCharacterInput* input = Recorded(object->GetInstanceId()))
    {
        // Written in both directions, so this ends a wait when the gear's phase passes, and also
        // overrides what the draw on entry chose.
        input->stop = IsWaiting();
        input->SetIsAIStayGear(true);
    }
}

void WaitArea::OnTriggerExit(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!object->CompareTag("Player"))
        return;
    const int32_t id = object->GetInstanceId();
    // The flags are cleared before the erase, because Recorded needs the entry to find the bot.
    if (NpcCharacterInput* input = Recorded(id))
    {
        input->stop = false;
        input->SetIsAIStayGear(false);
    }
    _inside.erase(
        std::remove_if(_inside.begin(), _inside.end(), [id](const Inside& i) { return i.id == id; }),
        _inside.end());
}

} // namespace Wobbly
