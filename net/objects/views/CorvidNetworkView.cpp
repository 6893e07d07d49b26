#include "net/objects/views/CorvidNetworkView.h"

#include "net/objects/sync/NetObject.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/IRpcCallable.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/objects/views/NestedComponentUtilities.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

CorvidNetworkView::CorvidNetworkView() : _network(&CorvidNetwork::State()) {}

CorvidNetworkView::~CorvidNetworkView() = default;

void CorvidNetworkView::Fields(Engine::FieldVisitor& f)
{
    f.Field("viewIdField", viewIdField);
    f.Field("ownershipTransfer", ownershipTransfer);
    f.Field("observableSearch", observableSearch);
    f.Field("Synchronization", Synchronization);
    std::int32_t group = Group;
    f.Field("Group", group);
    Group = static_cast<std::uint8_t>(group);
    f.Field("prefixField", prefixField);
}

std::shared_ptr<Player> CorvidNetworkView::ResolvePlayer(std::int32_t actorNr) const
{
    const CorvidNetworkState* state = _network;
    Room* room = nullptr;
    if (state->offlineMode)
    {
        room = state->offlineModeRoom.get();
    }
    else if (state->NetworkingClient)
    {
        room = state->NetworkingClient->CurrentRoom.get();
    }
    if (!room)
    {
        return nullptr;
    }
    return room->GetPlayerShared(actorNr == 0 ? room->MasterClientId() : actorNr);
}

void CorvidNetworkView::SetViewID(std::int32_t value)
{
    if (value != 0 && viewIdField != 0 && _viewIdInitialized)
    {
        LogUtils::Warning(
            "Changing a ViewID while it's in use is not possible (except setting it to 0 (not being "
            "used). Current ViewID: " +
            std::to_string(viewIdField));
        return;
    }
    if (viewIdField != 0 && viewIdField != value)
    {
        // The old id no longer names this view.
        CorvidNetworkView* registered = nullptr;
        if (_network->networkViewList.TryGetValue(viewIdField, registered) && registered == this)
        {
            _network->networkViewList.Remove(viewIdField);
        }
    }
    viewIdField = value;
    creatorActorNr = value / CorvidNetwork::MAX_VIEW_IDS;
    SetOwnerActorNr(creatorActorNr);
    SetControllerActorNr(creatorActorNr);
    RebuildControllerCache();
    if (value != 0)
    {
        CorvidNetworkState* previous = CorvidNetwork::UseState(_network);
        CorvidNetwork::RegisterNetworkView(this);
        CorvidNetwork::UseState(previous);
    }
}

void CorvidNetworkView::SetOwnerActorNr(std::int32_t value)
{
    if (value != 0 && value == ownerActorNr)
    {
        return;
    }
    std::shared_ptr<Player> previous = owner.lock();
    ownerActorNr = value;
    std::shared_ptr<Player> next = ResolvePlayer(value);
    owner = next;
    const std::shared_ptr<Player>& local =
        _network->NetworkingClient ? _network->NetworkingClient->LocalPlayer : std::shared_ptr<Player>();
    amOwner = local && value == local->ActorNumber();
    UpdateCallbackLists();
    for (IOnCorvidViewOwnerChange* callback : OnOwnerChangeCallbacks)
    {
        callback->OnOwnerChange(next.get(), previous.get());
    }
    if (NetObject* netObject = GetComponent<NetObject>())
    {
        netObject->OnOwnerChange(isMine);
    }
}

void CorvidNetworkView::ApplyController(std::int32_t value, bool notify)
{
    if (value != 0 && value == controllerActorNr)
    {
        return;
    }
    std::shared_ptr<Player> previous = controller.lock();
    controllerActorNr = value;
    std::shared_ptr<Player> next = ResolvePlayer(value);
    controller = next;
    const std::shared_ptr<Player>& local =
        _network->NetworkingClient ? _network->NetworkingClient->LocalPlayer : std::shared_ptr<Player>();
    isMine = local && value == local->ActorNumber();
    if (!notify)
    {
        return;
    }
    UpdateCallbackLists();
    for (IOnCorvidViewControllerChange* callback : OnControllerChangeCallbacks)
    {
        callback->OnControllerChange(next.get(), previous.get());
    }
    if (NetObject* netObject = GetComponent<NetObject>())
    {
        netObject->OnControllerChange(isMine);
    }
}

void CorvidNetworkView::SetControllerActorNr(std::int32_t value)
{
    ApplyController(value, true);
}

void CorvidNetworkView::RebuildControllerCache(bool notify)
{
    std::shared_ptr<Player> ownerRecord = owner.lock();
    if (controllerActorNr != 0 && ownerActorNr != 0 && ownerRecord && !ownerRecord->IsInactive())
    {
        ApplyController(ownerActorNr, notify);
        return;
    }
    CorvidNetworkState* previous = CorvidNetwork::UseState(_network);
    Player* master = CorvidNetwork::MasterClient();
    const std::int32_t masterNr = master ? master->ActorNumber() : -1;
    CorvidNetwork::UseState(previous);
    ApplyController(masterNr, notify);
}

std::int32_t CorvidNetworkView::Prefix()
{
    if (prefixField != -1)
    {
        return prefixField;
    }
    if (!_network->NetworkingClient)
    {
        return -1;
    }
    prefixField = _network->currentLevelPrefix;
    return prefixField;
}

CorvidNetworkView* CorvidNetworkView::Get(const Engine::Component& component)
{
    const Engine::SceneObject* object = component.GetSceneObject();
    return object ? Get(*object) : nullptr;
}

CorvidNetworkView* CorvidNetworkView::Get(const Engine::SceneObject& object)
{
    return NestedComponentUtilities::GetParentComponent<CorvidNetworkView>(object.GetTransform());
}

void CorvidNetworkView::RPC(std::string_view methodName, RpcTarget target, const Value& parameters)
{
    CorvidNetwork::RPC(this, methodName, target, parameters);
}

void CorvidNetworkView::RPC(std::string_view methodName, Player* targetPlayer, const Value& parameters)
{
    CorvidNetwork::RPC(this, methodName, targetPlayer, parameters);
}

namespace
{
std::string AttemptText(const char* operation, CorvidNetworkView& view)
{
    Engine::SceneObject* object = view.GetSceneObject();
    return std::string("Attempting to ") + operation + " of GameObject '" +
           (object ? object->GetName() : "") + "' viewId: " + std::to_string(view.ViewID());
}
} // namespace

void CorvidNetworkView::RequestOwnership()
{
    if (ownershipTransfer == OwnershipOption::Fixed)
    {
        LogUtils::Warning(AttemptText("RequestOwnership", *this) +
                          ", but CorvidNetworkView.OwnershipTransfer is set to Fixed.");
        return;
    }
    CorvidNetwork::RequestOwnership(viewIdField, ownerActorNr);
}

void CorvidNetworkView::TransferOwnership(Player* newOwner)
{
    if (!newOwner)
    {
        LogUtils::Warning(AttemptText("TransferOwnership", *this) +
                          ", but provided Player newOwner is null.");
        return;
    }
    TransferOwnership(newOwner->ActorNumber());
}

void CorvidNetworkView::TransferOwnership(std::int32_t newOwnerId)
{
    switch (ownershipTransfer)
    {
    case OwnershipOption::CanTake:
        CorvidNetwork::TransferOwnership(viewIdField, newOwnerId);
        break;
    case OwnershipOption::NeedRequest:
        if (!isMine)
        {
            LogUtils::Warning(
                AttemptText("TransferOwnership", *this) +
                " without the authority to do so. CorvidNetworkView.OwnershipTransfer is set to "
                "Request, so only the controller of this object can TransferOwnership.");
            return;
        }
        CorvidNetwork::TransferOwnership(viewIdField, newOwnerId);
        break;
    case OwnershipOption::Fixed:
        LogUtils::Warning(AttemptText("TransferOwnership", *this) +
                          " without the authority to do so. TransferOwnership is not allowed if "
                          "CorvidNetworkView.OwnershipTransfer is set to Fixed.");
        break;
    }
}

void CorvidNetworkView::RefreshRpcComponentCache()
{
    RpcComponents.clear();
    Engine::SceneObject* object = GetSceneObject();
    if (!object)
    {
        return;
    }
    for (int i = 0; i < object->ComponentCount(); ++i)
    {
        Engine::Component* component = object->GetComponentAt(i);
        if (auto* callable = dynamic_cast<IRpcCallable*>(component))
        {
            RpcComponents.push_back(RpcComponent{Engine::Ref<Engine::Component>(component), callable});
        }
    }
}

void CorvidNetworkView::FindObservables(bool force)
{
    if (!force && observableSearch == ObservableSearch::Manual)
    {
        return;
    }
    ObservedComponents.clear();
    Engine::SceneObject* start = GetSceneObject();
    if (!start)
    {
        return;
    }
    const bool includeInactive = force || observableSearch == ObservableSearch::AutoFindAll;
    NestedComponentUtilities::GetNestedComponentsInChildren<Engine::Ref<Engine::Component>, ICorvidObservable,
                                                            CorvidNetworkView>(
        start->GetTransform(), includeInactive, ObservedComponents);
}

void CorvidNetworkView::QueueChange(ICorvidViewCallback* obj, ViewCallbackType type, bool add)
{
    CallbackChangeQueue.push_back(ViewCallbackTargetChange{obj, type, add});
}

template <class Interface>
void CorvidNetworkView::RegisterCallback(std::vector<Interface*>& list, Interface* obj, bool add)
{
    const auto it = std::find(list.begin(), list.end(), obj);
    if (add && it == list.end())
    {
        list.push_back(obj);
    }
    else if (!add && it != list.end())
    {
        list.erase(it);
    }
}

void CorvidNetworkView::UpdateCallbackLists()
{
    while (!CallbackChangeQueue.empty())
    {
        const ViewCallbackTargetChange change = CallbackChangeQueue.front();
        CallbackChangeQueue.pop_front();
        auto* preDestroy = dynamic_cast<IOnCorvidViewPreNetDestroy*>(change.obj);
        auto* ownerChange = dynamic_cast<IOnCorvidViewOwnerChange*>(change.obj);
        auto* controllerChange = dynamic_cast<IOnCorvidViewControllerChange*>(change.obj);
        const bool any = change.type == ViewCallbackType::None;
        if (preDestroy && (any || change.type == ViewCallbackType::PreNetDestroy))
        {
            RegisterCallback(OnPreNetDestroyCallbacks, preDestroy, change.add);
        }
        if (ownerChange && (any || change.type == ViewCallbackType::OwnerChange))
        {
            RegisterCallback(OnOwnerChangeCallbacks, ownerChange, change.add);
        }
        if (controllerChange && (any || change.type == ViewCallbackType::ControllerChange))
        {
            RegisterCallback(OnControllerChangeCallbacks, controllerChange, change.add);
        }
    }
}

void CorvidNetworkView::OnPreNetDestroy(CorvidNetworkView* rootView)
{
    UpdateCallbackLists();
    const std::vector<IOnCorvidViewPreNetDestroy*> callbacks = OnPreNetDestroyCallbacks;
    for (IOnCorvidViewPreNetDestroy* callback : callbacks)
    {
        callback->OnPreNetDestroy(rootView);
    }
}

std::string CorvidNetworkView::ToString()
{
    Engine::SceneObject* object = GetSceneObject();
    const std::int32_t prefix = Prefix();
    return "View " + std::to_string(viewIdField) + (prefix >= 1 ? "lvl" + std::to_string(prefix) : "") +
           " on " + (object ? object->GetName() : std::string("GO==null")) + " " +
           (creatorActorNr == 0 ? "(scene)" : "");
}

void CorvidNetworkView::OnCreated()
{
    if (viewIdField != 0 && _viewIdInitialized)
    {
        return;
    }
    const std::int32_t stored = viewIdField;
    viewIdField = 0;
    SetViewID(stored);
    FindObservables(false);
    _viewIdInitialized = true;
}

void CorvidNetworkView::OnDestroyed()
{
    if (removedFromLocalViewList)
    {
        return;
    }
    const bool wasRegistered = CorvidNetwork::LocalCleanCorvidView(this);
    if (wasRegistered && InstantiationId > 0 && !NetworkHandler::applicationIsQuitting)
    {
        LogUtils::Log("Corvid-instantiated '" + GetName() +
                      "' got destroyed by engine. This is OK when loading levels. Otherwise use: "
                      "CorvidNetwork.Destroy().");
    }
}

} // namespace Corvid::Network
