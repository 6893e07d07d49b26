/*
 * Puts a bot back on a save point in two halves that run side by side. The server chooses the
 * point and teleports after a delay, while RpcDoReset restores control and starts hiding the skin.
 * ResetPlayerPosition skips both and moves the bot at once.
 */
#include "player/respawn/AIResetBehaviour.h"

#include "engine/scene/Transform.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/SavePoint.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

void AIResetBehaviour::DoReset()
{
    if (!isServer())
        return;
    GenerateSavePoints();
    int32_t pointId = -1;
    // Neither the result nor the id is needed, because the teleport reads savePoint and tests it
    // for null.
    ChoosePoint(pointId);
    if (AdvancedWalkerController* walker = Controller())
        walker->DisableRagdoll(true);
    ClientRpc("RpcDoReset");
    StartRoutine(TeleportAfterDelay());
}

Engine::Routine AIResetBehaviour::TeleportAfterDelay()
{
    co_await Engine::WaitForSeconds(resetDelay);
    // Point and walker are fetched after the wait, as either may have gone during it.
    SavePoint* point = savePoint.Get();
    AdvancedWalkerController* walker = Controller();
    // Without a save point the bot stays where it fell.
    if (point != nullptr && walker != nullptr)
        walker->ResetPosition(point->GetTransform()->Position(), point->GetTransform()->Rotation());
}

void AIResetBehaviour::ResetPlayerPosition()
{
    if (!savePoint)
        GenerateSavePoints();
    SavePoint* point = savePoint.Get();
    AdvancedWalkerController* walker = Controller();
    if (point != nullptr && walker != nullptr)
        walker->ResetPosition(*point->GetTransform());
}

void AIResetBehaviour::RpcDoReset()
{
    if (PlayerBase* character = SelfPlayer())
        character->OnPlayerDrop();
    if (AdvancedWalkerController* walker = Controller())
    {
        walker->DisableRagdoll(false);
        walker->isPlayerOutOfControl = false;
    }
    StartRoutine(HideAndResumeSkin());
}

} // namespace Wobbly
