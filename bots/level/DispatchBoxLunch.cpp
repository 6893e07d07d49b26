/*
 * Gathers the bot inputs of the playing characters into AIs, either at once through DoPickOne or
 * after a wait through PickOneToDie, and publishes itself as Instance.
 */
#include "bots/level/DispatchBoxLunch.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "engine/assets/FieldVisitor.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

namespace Wobbly
{

DispatchBoxLunch* DispatchBoxLunch::Instance = nullptr;

void DispatchBoxLunch::Fields(Engine::FieldVisitor& f)
{
    f.Field("Method", Method);
}

void DispatchBoxLunch::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    Instance = this;
}

void DispatchBoxLunch::OnDestroyed()
{
    // A later dispatcher may have taken Instance over, so only its current holder clears it.
    if (Instance == this)
        Instance = nullptr;
    NetworkBehaviorAdapter::OnDestroyed();
}

Engine::Routine DispatchBoxLunch::PickOneToDie(float delay)
{
    if (!isServer())
        co_return;
    // The roster is read after the wait, so characters who start playing meanwhile are included.
    co_await Engine::WaitForSeconds(delay);
    DoPickOne();
}

void DispatchBoxLunch::DoPickOne()
{
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return;
    for (PlayerBase* player : roster->PlayingPlayerList())
    {
        if (player == nullptr)
            continue;
        if (auto* input = player->GetSceneObject()->GetComponent<NpcCharacterInput>())
            AIs.emplace_back(input);
    }
}

} // namespace Wobbly
