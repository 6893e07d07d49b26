// The registry of network views by id, and the allocation of view ids.
#include "net/objects/facade/CorvidNetwork.h"

#include <stdexcept>

#include "framework/log/LogUtils.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

// --- view registry and ids ---

CorvidNetworkView* CorvidNetwork::GetNetworkView(std::int32_t viewId)
{
    // The lookup may miss, so callers check for null, as HandleReceiveSerializeForView does.
    CorvidNetworkView* view = nullptr;
    State().networkViewList.TryGetValue(viewId, view);
    return view;
}

// Files the view under its current ViewID, and the newest registration wins. Registering the same
// view again changes nothing, while a different view under that id is evicted and its object
// removed.
void CorvidNetwork::RegisterNetworkView(CorvidNetworkView* view)
{
    if (!view)
    {
        return;
    }
    CorvidNetworkState& state = State();
    const std::int32_t id = view->ViewID();
    if (id == 0)
    {
        LogUtils::Log("CorvidNetworkView register is ignored, because viewID is 0. No id assigned yet to: " +
                      view->ToString());
        return;
    }
    CorvidNetworkView* existing = nullptr;
    if (state.networkViewList.TryGetValue(id, existing))
    {
        if (existing == view)
        {
            return;
        }
        LogUtils::Error("CorvidNetworkView ID duplicate found: " + std::to_string(id) +
                        ". New: " + view->ToString() + " old: " + existing->ToString() +
                        ". Maybe one wasn't destroyed on scene load?! Check for 'DontDestroyOnLoad'. "
                        "Destroying old entry, adding new.");
        // The old entry leaves the table before its object is removed, so a LocalCleanCorvidView
        // call for it during the removal would find nothing left to take out.
        state.networkViewList.Remove(id);
        existing->removedFromLocalViewList = true;
        RemoveInstantiatedObject(existing->GetSceneObject(), true);
    }
    state.networkViewList.Set(id, view);
}

// Works on the view's own state, which need not be the current one. The entry goes only if it
// still points to this view: once a duplicate has taken over the id, cleaning the old view must
// leave the new one registered.
bool CorvidNetwork::LocalCleanCorvidView(CorvidNetworkView* view)
{
    view->removedFromLocalViewList = true;
    CorvidNetworkView* registered = nullptr;
    CorvidNetworkState& state = *view->Network();
    if (state.networkViewList.TryGetValue(view->ViewID(), registered) && registered == view)
    {
        return state.networkViewList.Remove(view->ViewID());
    }
    return false;
}

// An id is ownerId * MAX_VIEW_IDS + sub, with sub never 0, so each owner has a separate block and
// the room, as owner 0, gets the ids below MAX_VIEW_IDS. If the limit were 1000, owner 3 with a
// last sub of 999 would skip 0 and get 3001, if free.
std::int32_t CorvidNetwork::AllocateViewID(std::int32_t ownerId)
{
    CorvidNetworkState& state = State();
    const std::int32_t n = MAX_VIEW_IDS;
    if (ownerId != 0)
    {
        std::int32_t sub = state.lastUsedViewSubId;
        // The search starts behind the last sub handed out, so a freed id is not reused at once.
        // One turn is spent on sub 0, hence n tries for n - 1 candidates.
        for (std::int32_t tries = 0; tries < n; ++tries)
        {
            sub = (sub + 1) % n;
            if (sub == 0)
            {
                continue;
            }
            const std::int32_t id = ownerId * n + sub;
            if (!state.networkViewList.ContainsKey(id))
            {
                state.lastUsedViewSubId = sub;
                return id;
            }
        }
        throw std::runtime_error("AllocateViewID() failed. User " + std::to_string(ownerId) +
                                 " is out of viewIDs. It seems all available are in use.");
    }
    std::int32_t sub = state.lastUsedViewSubIdStatic;
    // Wrapping goes straight to 1 here and costs no turn, so n - 1 tries reach every candidate
    // once.
    for (std::int32_t tries = 0; tries < n - 1; ++tries)
    {
        sub = (sub + 1) % n;
        if (sub == 0)
        {
            sub = 1;
        }
        if (!state.networkViewList.ContainsKey(sub))
        {
            state.lastUsedViewSubIdStatic = sub;
            return sub;
        }
    }
    throw std::runtime_error(
        "AllocateViewID() failed. The room (user 0) is out of 'room' viewIDs. It seems all "
        "available are in use.");
}

// A refused room request returns -1, which the caller must test for, whereas running out of ids
// throws.
std::int32_t CorvidNetwork::AllocateViewID(bool roomObject)
{
    if (roomObject && !IsMasterClient())
    {
        LogUtils::Error(
            "Only a Master Client can AllocateViewID() for room objects. This client/player is not "
            "a Master Client. Returning an invalid viewID: -1.");
        return -1;
    }
    return AllocateViewID(roomObject ? 0 : LocalActorNumber());
}

bool CorvidNetwork::AllocateViewID(CorvidNetworkView* view)
{
    // Zero marks a view without an id; a view that has one is refused and left unchanged.
    if (view->ViewID() != 0)
    {
        LogUtils::Error(
            "AllocateViewID() can't be used for NetworkViews that already have a viewID. This view "
            "is: " +
            view->ToString());
        return false;
    }
    view->SetViewID(AllocateViewID(LocalActorNumber()));
    return true;
}

bool CorvidNetwork::AllocateRoomViewID(CorvidNetworkView* view)
{
    if (!IsMasterClient())
    {
        LogUtils::Error("Only the Master Client can AllocateRoomViewID.");
        return false;
    }
    if (view->ViewID() != 0)
    {
        LogUtils::Error("AllocateRoomViewID() can't be used for NetworkViews that already have a viewID.");
        return false;
    }
    // The literal 0 selects the integer overload, which does not check the master role itself;
    // that is why it is checked above.
    view->SetViewID(AllocateViewID(0));
    return true;
}

} // namespace Corvid::Network
