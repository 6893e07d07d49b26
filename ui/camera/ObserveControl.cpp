/*
 * Points the camera at other players, one at a time, while observing is on. StartObserving fills
 * observeList and starts a routine that shows a player and then checks at each kCheckInterval that
 * the current one is still there. ObserveNext and ObservePrevious move observeListCusor; they and
 * the routine go through Observe, which drops players that are gone before it updates camera and
 * UI. The list is filled at the start, so players who appear later aren't added.
 */
#include "ui/camera/ObserveControl.h"

#include "engine/scene/SceneObject.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/ICameraBinding.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"
#include "ui/hud/GameUIManager.h"

namespace Wobbly
{

namespace
{
// False for a destroyed player and for one whose object is inactive in the hierarchy.
bool Alive(const Engine::Ref<PlayerBase>& player)
{
    const PlayerBase* p = player.Get();
    return p != nullptr && p->GetSceneObject()->ActiveInHierarchy();
}

int32_t GroupOf(const PlayerBase& player)
{
    const std::shared_ptr<PlayerWrapper>& wrap = player.PlayerWrap();
    return wrap ? wrap->BattleGroupId() : -1;
}
} // namespace

PlayerBase* ObserveControl::currentObservePlayer() const
{
    if (observeListCusor < 0 || observeListCusor >= static_cast<int32_t>(observeList.size()))
        return nullptr;
    return observeList[static_cast<size_t>(observeListCusor)].Get();
}

void ObserveControl::StartObserving(CorvidGameFlowManager& flow)
{
    if (isObserving)
        return;
    // Set before the routine starts, because the loop in Observing runs only while it is true.
    // Init must also come first, as the routine's first step picks from the list.
    isObserving = true;
    if (GameUIManager* ui = GameUIManager::singleton())
        ui->SetGameUIManagerEnable(false);
    Init(flow);
    GameEventAdapter::OnClientEnterObserve.Invoke();
    _routine = StartRoutine(Observing());
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->SetUpdateMode(1);
}

void ObserveControl::StopObserving()
{
    if (!isObserving)
        return;
    GameEventAdapter::OnClientStopObserve.Invoke();
    // Ends the loop in Observing when it next wakes. The stop event above is sent while the flag
    // is still true.
    isObserving = false;
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->SetNormalAimMiddleRigParam();
}

void ObserveControl::Init(CorvidGameFlowManager& flow)
{
    observeList.clear();
    observeListCusor = 0;
    InitObserveList(flow);
}

void ObserveControl::InitObserveList(CorvidGameFlowManager& flow)
{
    GameFlowController* controller = GameFlowController::Instance();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    // A spectator in a hunt watches only its own side.
    const bool hunt = dynamic_cast<CorvidGameFlowManager_Hunt*>(&flow) != nullptr;
    const int32_t localGroup = local != nullptr ? GroupOf(*local) : -1;
    for (Engine::SceneObject* object : Engine::SceneObject::FindObjectsWithTag("Player"))
    {
        PlayerBase* player = object->GetComponent<PlayerBase>();
        if (player == nullptr || !object->ActiveInHierarchy() || player == local)
            continue;
        // In a hunt without a local player there is no side to compare, so nobody is added.
        if (hunt && (local == nullptr || GroupOf(*player) != localGroup))
            continue;
        observeList.emplace_back(player);
    }
}

Engine::Routine ObserveControl::Observing()
{
    Observe(false);
    while (isObserving)
    {
        if (!observeList.empty() && CurrentObservePlayerNotAlive())
            Observe(false);
        co_await Engine::WaitForSeconds(kCheckInterval);
    }
}

void ObserveControl::ObserveNext()
{
    if (observeList.empty())
        return;
    // Wraps at the end: with three entries, index 2 goes on to 0.
    observeListCusor =
        observeListCusor + 1 >= static_cast<int32_t>(observeList.size()) ? 0 : observeListCusor + 1;
    Observe(false);
}

void ObserveControl::ObservePrevious()
{
    if (observeList.empty())
        return;
    // Wraps at the front: with three entries, index 0 goes to 2. Passing true keeps the search
    // going backward if that player is gone.
    observeListCusor =
        observeListCusor - 1 < 0 ? static_cast<int32_t>(observeList.size()) - 1 : observeListCusor - 1;
    Observe(true);
}

// With A, B, C and the cursor on a gone B, the list becomes A, C: forward keeps index 1 and shows
// C, backward goes to 0 and shows A. If the list runs empty, camera and UI are left as they were.
void ObserveControl::Observe(bool backward)
{
    // Each pass drops at most one player that is gone; the list only shrinks, so this ends.
    while (!observeList.empty())
    {
        if (!CurrentObservePlayerNotAlive())
        {
            ChangCamAndUpdateUI();
            return;
        }
        RemoveCurrentObservePlayer();
        if (observeList.empty())
            break;
        const int32_t count = static_cast<int32_t>(observeList.size());
        // Forward, the player that moved into the dropped one's place is the next one.
        if (backward)
            observeListCusor = observeListCusor - 1 < 0 ? count - 1 : observeListCusor - 1;
        else if (observeListCusor >= count)
            observeListCusor = 0;
    }
    observeListCusor = 0;
}

bool ObserveControl::CurrentObservePlayerNotAlive() const
{
    // A cursor outside the list counts as not alive, which is also the answer for an empty list;
    // Observing therefore tests for empty first.
    if (observeListCusor < 0 || observeListCusor >= static_cast<int32_t>(observeList.size()))
        return true;
    return !Alive(observeList[static_cast<size_t>(observeListCusor)]);
}

void ObserveControl::RemoveCurrentObservePlayer()
{
    if (observeListCusor >= 0 && observeListCusor < static_cast<int32_t>(observeList.size()))
        observeList.erase(observeList.begin() + observeListCusor);
}

void ObserveControl::ChangCamAndUpdateUI()
{
    PlayerBase* player = currentObservePlayer();
    if (player == nullptr)
        return;
    if (ICameraBinding* camera = ICameraBinding::instance())
    {
        camera->SetCameraFollowTarget(player->GetTransform());
        camera->SetCameraLookAt(player->GetTransform());
        camera->SetUpdateMode(1);
    }
    if (updateObserveUI)
    {
        const std::shared_ptr<PlayerWrapper>& wrap = player->PlayerWrap();
        // The callback gets null when the player has no wrapper, so a handler must accept that.
        updateObserveUI(wrap ? wrap->BasicInfo().get() : nullptr);
    }
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->SetObserveAimMiddleRigParam();
}

} // namespace Wobbly
