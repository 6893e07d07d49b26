#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/objects/sync/ITickView.h"
#include "net/objects/views/ICorvidViewCallback.h"
#include "net/room/client/IDriverView.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

class CorvidNetworkState;
class ICorvidObservable;
class IRpcCallable;
class Player;

enum class OwnershipOption : std::int32_t
{
    Fixed = 0,
    CanTake = 1,
    NeedRequest = 2,
};

enum class ObservableSearch : std::int32_t
{
    Manual = 0,
    AutoFindActive = 1,
    AutoFindAll = 2,
};

enum class ViewSynchronization : std::int32_t
{
    Off = 0,
    Unreliable = 1,
    UnreliableOnChange = 2,
};

// The three view-callback lists a change may name; None means every list the object fits.
enum class ViewCallbackType : std::uint8_t
{
    None,
    PreNetDestroy,
    OwnerChange,
    ControllerChange,
    Other,
};

struct ViewCallbackTargetChange
{
    ICorvidViewCallback* obj = nullptr;
    ViewCallbackType type = ViewCallbackType::None;
    bool add = true;
};

// A component that receives remote calls, resolved once when the view's list is read.
struct RpcComponent
{
    Engine::Ref<Engine::Component> component;
    IRpcCallable* callable = nullptr;
};

// The network identity of a scene object: its view id, creator, owner and controller, how its
// ownership may change, its synchronisation settings, level prefix, observed components and the
// components that receive its remote calls. Registered with the facade under its id.
class CorvidNetworkView final : public Engine::Component, public IDriverView, public ITickViewSource
{
public:
    static constexpr const char* TypeName = "CorvidNetworkView";

    CorvidNetworkView();
    ~CorvidNetworkView() override;

    // Fields read from template and scene files.
    void Fields(Engine::FieldVisitor& f);

    OwnershipOption ownershipTransfer = OwnershipOption::NeedRequest;
    ObservableSearch observableSearch = ObservableSearch::Manual;
    std::int32_t InstantiationId = 0;
    bool removedFromLocalViewList = false;
    bool isRuntimeInstantiated = false;
    std::vector<Engine::Ref<Engine::Component>> ObservedComponents;
    ViewSynchronization Synchronization = ViewSynchronization::Unreliable;
    std::uint8_t Group = 0;
    bool mixedModeIsReliable = false;
    std::vector<RpcComponent> RpcComponents;
    bool didAwake = false;
    std::vector<Value> lastOnSerializeDataSent;
    std::vector<Value> syncValues;
    bool shouldRefreshRpcComponentCache = false;

    // --- identity and roles ---
    std::int32_t ViewID() const override { return viewIdField; }
    void SetViewID(std::int32_t value);
    std::int32_t OwnerActorNr() const override { return ownerActorNr; }
    void SetOwnerActorNr(std::int32_t value) override;
    std::int32_t ControllerActorNr() const override { return controllerActorNr; }
    void SetControllerActorNr(std::int32_t value) override;
    std::int32_t CreatorActorNr() const override { return creatorActorNr; }
    void SetCreatorActorNr(std::int32_t value) { creatorActorNr = value; }
    // Without notify the controller is set without its callbacks.
    void RebuildControllerCache(bool notify = true) override;

    bool IsMine() const { return isMine; }
    // The view as the tick engine sees it (its field Group hides the interface's Group()).
    ITickView& TickView() override { return tickView; }
    bool AmController() const { return isMine; }
    void SetIsMine(bool value) { isMine = value; }
    bool AmOwner() const { return amOwner; }
    void SetAmOwner(bool value) { amOwner = value; }
    Player* Owner() const { return owner.lock().get(); }
    std::shared_ptr<Player> OwnerShared() const { return owner.lock(); }
    void SetOwner(std::shared_ptr<Player> value) { owner = std::move(value); }
    Player* Controller() const { return controller.lock().get(); }
    void SetController(std::shared_ptr<Player> value) { controller = std::move(value); }
    bool IsOwnerActive() const { return !owner.expired(); }
    bool IsRoomView() const { return creatorActorNr == 0; }

    // The own prefix, else the facade's current level prefix (kept from then on); -1 without a
    // room client.
    std::int32_t Prefix();
    void SetPrefix(std::int32_t value) { prefixField = value; }

    const Value& InstantiationData() const { return instantiationDataField; }
    void SetInstantiationData(Value value) { instantiationDataField = std::move(value); }

    // The facade state the view registered with (the process's, or a test peer's).
    CorvidNetworkState* Network() const { return _network; }

    // The nearest view on the object or its ancestors.
    static CorvidNetworkView* Get(const Engine::Component& component);
    static CorvidNetworkView* Get(const Engine::SceneObject& object);

    // --- remote calls and ownership ---
    void RPC(std::string_view methodName, RpcTarget target, const Value& parameters = Value());
    void RPC(std::string_view methodName, Player* targetPlayer, const Value& parameters = Value());
    void RequestOwnership();
    void TransferOwnership(Player* newOwner);
    void TransferOwnership(std::int32_t newOwnerId);
    // Every component of the view's own object that receives remote calls.
    void RefreshRpcComponentCache();

    // --- observed components ---
    void FindObservables(bool force = false);

    // --- view callbacks ---
    void AddCallbackTarget(ICorvidViewCallback* obj) { QueueChange(obj, ViewCallbackType::None, true); }
    void RemoveCallbackTarget(ICorvidViewCallback* obj) { QueueChange(obj, ViewCallbackType::None, false); }
    template <class Interface> void AddCallback(ICorvidViewCallback* obj)
    {
        QueueChange(obj, TypeOf<Interface>(), true);
    }
    template <class Interface> void RemoveCallback(ICorvidViewCallback* obj)
    {
        QueueChange(obj, TypeOf<Interface>(), false);
    }
    void UpdateCallbackLists();
    void OnPreNetDestroy(CorvidNetworkView* rootView);
    std::size_t PreNetDestroyCallbackCount() const { return OnPreNetDestroyCallbacks.size(); }
    std::size_t OwnerChangeCallbackCount() const { return OnOwnerChangeCallbacks.size(); }
    std::size_t ControllerChangeCallbackCount() const { return OnControllerChangeCallbacks.size(); }

    // "View {0}{3} on {1} {2}".
    std::string ToString();

    void OnCreated() override;
    void OnDestroyed() override;

    // The object's net object as last looked up (the tick network reads it for every message it routes
    // to this view); empty until then, and again once that component is destroyed.
    Engine::Ref<Engine::Component> NetObjectCache;

private:
    class TickViewPart final : public ITickView
    {
    public:
        explicit TickViewPart(CorvidNetworkView& view) : _view(view) {}
        std::int32_t ViewID() const override { return _view.ViewID(); }
        bool IsMine() const override { return _view.IsMine(); }
        std::int32_t OwnerActorNr() const override { return _view.OwnerActorNr(); }
        std::int32_t ControllerActorNr() const override
        {
            return _view.ControllerActorNr() > 0 ? _view.ControllerActorNr() : -1;
        }
        std::uint8_t Group() const override { return _view.Group; }
        bool ViewEnabled() const override { return _view.Enabled(); }

    private:
        CorvidNetworkView& _view;
    };

    template <class Interface> static ViewCallbackType TypeOf()
    {
        if constexpr (std::is_same_v<Interface, IOnCorvidViewPreNetDestroy>)
            return ViewCallbackType::PreNetDestroy;
        else if constexpr (std::is_same_v<Interface, IOnCorvidViewOwnerChange>)
            return ViewCallbackType::OwnerChange;
        else if constexpr (std::is_same_v<Interface, IOnCorvidViewControllerChange>)
            return ViewCallbackType::ControllerChange;
        else
            return ViewCallbackType::Other;
    }
    void QueueChange(ICorvidViewCallback* obj, ViewCallbackType type, bool add);
    template <class Interface>
    static void RegisterCallback(std::vector<Interface*>& list, Interface* obj, bool add);
    std::shared_ptr<Player> ResolvePlayer(std::int32_t actorNr) const;
    void ApplyController(std::int32_t value, bool notify);

    CorvidNetworkState* _network = nullptr;
    std::int32_t viewIdField = 0;
    Value instantiationDataField;
    bool _viewIdInitialized = false;
    bool isMine = false;
    bool amOwner = false;
    std::weak_ptr<Player> owner;
    std::int32_t ownerActorNr = 0;
    std::weak_ptr<Player> controller;
    std::int32_t controllerActorNr = 0;
    std::int32_t prefixField = -1;
    std::int32_t creatorActorNr = 0;
    std::deque<ViewCallbackTargetChange> CallbackChangeQueue;
    std::vector<IOnCorvidViewPreNetDestroy*> OnPreNetDestroyCallbacks;
    std::vector<IOnCorvidViewOwnerChange*> OnOwnerChangeCallbacks;
    std::vector<IOnCorvidViewControllerChange*> OnControllerChangeCallbacks;
    TickViewPart tickView{*this};
};

} // namespace Corvid::Network
