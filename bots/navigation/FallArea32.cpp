/*
 * The handlers look the bot up from the collider at each event and keep no list, so all lasting
 * state sits in the bot's own input. For the fall volume, enter and stay set the hold flag and
 * exit clears it, whatever it was before entry.
 */
#include "bots/navigation/FallArea32.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace Wobbly
{

void FallArea32::Fields(Engine::FieldVisitor& f)
{
    f.Field("startTransform", startTransform);
    f.Field("endTransForm", endTransForm);
}

void FallArea32::OnCreated()
{
    SwitchOffOnPureClient(*this);
}

void FallArea32::OnTriggerEnter(Engine::Collider& other)
{
    if (NpcCharacterInput* input = TrackedBots::BotOf(other))
        input->SetIsAIStayGear(true);
}

void FallArea32::OnTriggerStay(Engine::Collider& other)
{
    NpcCharacterInput* input = TrackedBots::BotOf(other);
    if (input == nullptr)
        return;
    // Setting the flag again each step restores the hold if something else cleared it meanwhile.
    input->SetIsAIStayGear(true);
    // With no end point the bot is held but gets no special target.
    if (const Engine::Transform* end = endTransForm.Get())
        input->SpecialTarget(end->Position());
}

void FallArea32::OnTriggerExit(Engine::Collider& other)
{
    NpcCharacterInput* input = TrackedBots::BotOf(other);
    if (input == nullptr)
        return;
    input->SetIsAIStayGear(false);
    // The state change puts the bot back on its route after the special targets handed out during
    // the stay.
    input->SetNpcState(NpcState::FindPath);
}

void ResetPosition::Fields(Engine::FieldVisitor& f)
{
    f.Field("targetIndex", targetIndex);
}

void ResetPosition::OnCreated()
{
    SwitchOffOnPureClient(*this);
}

void ResetPosition::OnTriggerEnter(Engine::Collider& other)
{
    if (NpcCharacterInput* input = TrackedBots::BotOf(other))
        input->setCurrentCheckPoint(targetIndex);
}

} // namespace Wobbly
