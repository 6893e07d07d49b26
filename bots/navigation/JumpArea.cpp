/*
 * Entry records the bot by instance id, rolls its chance and then presses jump at once or starts a
 * routine that does so after a delay. The stay handler acts only on recorded bots, and exit
 * removes the record. The routines hold their own reference to the bot, not to the record, so
 * leaving the volume does not cancel a jump already scheduled.
 */
#include "bots/navigation/JumpArea.h"

#include "bots/AIConfigData.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/PlayerBase.h"

#include <algorithm>

namespace Wobbly
{

void JumpArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("stayJump", stayJump);
    f.Field("douleJump", douleJump);
    f.Field("BigJump", BigJump);
    f.Field("jumpDelay", jumpDelay);
}

void JumpArea::OnCreated()
{
    npcCharaterInputDict.reserve(8);
    SwitchOffOnPureClient(*this);
}

// Null means either an id that never entered or a bot destroyed since, so callers need just one
// check.
NpcCharacterInput* JumpArea::Recorded(int32_t id) const
{
    for (const Inside& inside : npcCharaterInputDict)
    {
        if (inside.id == id)
            return inside.input.Get();
    }
    return nullptr;
}

Engine::Routine JumpArea::PressAfter(Engine::Ref<NpcCharacterInput> input, float delay)
{
    // The bot may be destroyed during the wait, so the reference is resolved only afterwards.
    co_await Engine::WaitForSeconds(delay);
    if (NpcCharacterInput* bot = input.Get())
        bot->startJump();
}

Engine::Routine JumpArea::HoldAfter(Engine::Ref<NpcCharacterInput> input, float delay)
{
    // Without a delay the routine reaches JumpStart before its first wait, so the hold begins
    // inside the call that started it.
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    if (NpcCharacterInput* bot = input.Get())
        bot->JumpStart();
    co_await Engine::WaitForSeconds(kHeldJumpSeconds);
    // Resolved a second time, because the bot can also vanish during the hold.
    if (NpcCharacterInput* bot = input.Get())
        bot->JumpEnd();
}

// No delay presses at once, in the step the bot entered.
void JumpArea::DelayedPress(NpcCharacterInput& input, float delay)
{
    if (delay <= 0.0f)
        input.startJump();
    else
        StartRoutine(PressAfter(&input, delay));
}

void JumpArea::DelayedHeldJump(NpcCharacterInput& input, float delay)
{
    StartRoutine(HoldAfter(&input, delay));
}

void JumpArea::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!object->CompareTag("Player"))
        return;
    auto* input = object->GetComponent<NpcCharacterInput>();
    if (input == nullptr)
        return;
    const int32_t id = object->GetInstanceId();
    // A repeated entry refreshes its record instead of adding another, which keeps InsideCount at
    // one per bot.
    auto it = std::find_if(npcCharaterInputDict.begin(), npcCharaterInputDict.end(),
                           [id](const Inside& inside) { return inside.id == id; });
    if (it != npcCharaterInputDict.end())
        it->input = input;
    else
        npcCharaterInputDict.push_back(Inside{id, input});

    // The bot is already recorded here, so without a character it misses the entry jump but still
    // gets the stay presses.
    const PlayerBase* character = object->GetComponent<PlayerBase>();
    if (character == nullptr)
        return;
    const AIConfigData* tuning = input->AIConfig().get();
    // Without tuning the chance is 1.
    const float chance = tuning == nullptr ? 1.0f : (douleJump ? tuning->doubleJump : tuning->firstJump);
    const float delay = input->fishing ? 0.0f : jumpDelay;
    // A double jump depends on the skin: Cloud gets two separate presses and skips the tuned
    // chance, while other skins roll it for one held jump. With a `jumpDelay` of 0.4 the Cloud
    // presses come at 0.4 and 0.9 s.
    if (douleJump)
    {
        if (character->GetCharacterSkinType() == PlayerBase::CharacterSkinType::Cloud)
        {
            DelayedPress(*input, delay);
            // The second press keeps the volume's own delay even for a fishing bot.
            if (AIConfigData::GetDice(1.0f))
                DelayedPress(*input, jumpDelay + douleJumpDelay);
        }
        else if (AIConfigData::GetDice(chance))
        {
            DelayedHeldJump(*input, delay);
        }
    }
    else if (AIConfigData::GetDice(chance))
    {
        DelayedPress(*input, delay);
    }
    // The big jump comes on top of the jump above and does not depend on its roll.
    if (BigJump)
        DelayedHeldJump(*input, delay);
}

void JumpArea::OnTriggerStay(Engine::Collider& other)
{
    if (!stayJump)
        return;
    // Looking up the record instead of the component limits this to bots that passed the tag and
    // input checks on entry.
    if (NpcCharacterInput* input = Recorded(other.GetSceneObject()->GetInstanceId()))
        input->startJump();
}

void JumpArea::OnTriggerExit(Engine::Collider& other)
{
    const int32_t id = other.GetSceneObject()->GetInstanceId();
    // An object that was never recorded, such as a human, matches nothing and leaves the list
    // unchanged.
    npcCharaterInputDict.erase(std::remove_if(npcCharaterInputDict.begin(), npcCharaterInputDict.end(),
                                              [id](const Inside& inside) { return inside.id == id; }),
                               npcCharaterInputDict.end());
}

void JumpArea19::OnCreated()
{
    JumpArea::OnCreated();
    // This must follow the base call, which may have switched the object off; in the other order
    // it would stay off on a pure client.
    GetSceneObject()->SetActive(true);
}

void AutoAddJumpArea::OnBegin()
{
    // The jump volumes would switch the obstacle itself off on a pure client, and act only on the server.
    if (IGameFlowController::Instance() != nullptr &&
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType == RuntimeType::client)
        return;
    // Only the boxes that exist now: the trigger boxes added here get no jump volume of their own.
    std::vector<Engine::BoxCollider*> boxes =
        GetSceneObject()->GetComponentsInChildren<Engine::BoxCollider>();
    // The search includes the obstacle's own object as well as its children. The added volumes
    // keep the field defaults, so they use the double jump without delay and press on every step.
    for (Engine::BoxCollider* box : boxes)
    {
        Engine::SceneObject* owner = box->GetSceneObject();
        const Engine::Vector3 center = box->Center();
        // Doubling around the same centre turns a width of 2 into 4, so the trigger reaches 1 unit
        // past the box on either side and bots meet it before the obstacle.
        const Engine::Vector3 size = box->Size() * 2.0f;
        owner->AddComponent<JumpArea>();
        Engine::BoxCollider* trigger = owner->AddComponent<Engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetCenter(center);
        trigger->SetSize(size);
    }
}

} // namespace Wobbly
