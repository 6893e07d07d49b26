/*
 * Entering bots get one pull vector and a place in `_inputs`, which the limit counts; leaving or
 * switching off zeroes the vector and frees the place. While `enable` is false both trigger
 * handlers return at once, which works because Enable has already released the drawn bots.
 */
#include "bots/navigation/GravitationArea.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "bots/navigation/TrackedBots.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Wobbly
{

void GravitationArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("enable", enable);
    f.Field("Limit", Limit);
}

void GravitationArea::OnCreated()
{
    // The clamp bounds only the reserved capacity, not the number drawn; a negative `Limit` cast
    // to size_t would otherwise ask for a huge block.
    _inputs.reserve(static_cast<size_t>(std::clamp(Limit, 1, 16)));
    SwitchOffOnPureClient(*this);
}

void GravitationArea::OnDeactivated()
{
    // Passing the current value keeps the switch as it was while the bots are released.
    Enable(enable);
}

void GravitationArea::Enable(bool value)
{
    for (Engine::Ref<NpcCharacterInput>& input : _inputs)
    {
        if (NpcCharacterInput* bot = input.Get())
            bot->reviseTarget = Engine::Vector3::Zero();
    }
    _inputs.clear();
    enable = value;
}

void GravitationArea::OnTriggerEnter(Engine::Collider& other)
{
    if (!enable)
        return;
    NpcCharacterInput* input = TrackedBots::BotOf(other);
    if (input == nullptr)
        return;
    // A bot destroyed while drawn sends no exit: its entry would hold a place for good.
    _inputs.erase(std::remove_if(_inputs.begin(), _inputs.end(),
                                 [](const Engine::Ref<NpcCharacterInput>& i) { return !i; }),
                  _inputs.end());
    // A `Limit` of zero or less draws nobody, since even an empty list reaches it.
    if (static_cast<int32_t>(_inputs.size()) >= Limit)
        return;
    // A centre at (5, 0, 0) and a bot at (2, 0, 0) give a pull of (3, 0, 0), which is not updated
    // as the bot moves.
    input->reviseTarget = GetTransform()->Position() - other.GetTransform()->Position();
    _inputs.emplace_back(input);
}

void GravitationArea::OnTriggerExit(Engine::Collider& other)
{
    if (!enable)
        return;
    NpcCharacterInput* input = TrackedBots::BotOf(other);
    if (input == nullptr)
        return;
    input->reviseTarget = Engine::Vector3::Zero();
    const auto it =
        std::find_if(_inputs.begin(), _inputs.end(),
                     [input](const Engine::Ref<NpcCharacterInput>& i) { return i.Get() == input; });
    if (it != _inputs.end())
        _inputs.erase(it);
}

} // namespace Wobbly
