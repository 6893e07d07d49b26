#pragma once
// Makes a scene object with a network view take part in the tick engine: collects the object's
// tick-engine components in apply order once at creation, keeps one frame ring per packed component,
// sorts itself into the controlled, uncontrolled and server-client tables, tracks readiness and
// applies received frames to the live components at each snapshot tick.
#include "engine/scene/Component.h"
#include "net/objects/sync/FastBitMask128.h"
#include "net/objects/sync/IStateFrameObject.h"
#include "net/objects/sync/ITickView.h"
#include "net/objects/sync/PackObjectDatabase.h"
#include "net/objects/sync/TickInterfaces.h"

#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Corvid::Network
{

class NetMaster;
class SyncObject;
enum class ReadyStateEnum : int32_t;

class NetObject : public Engine::Component,
                  public IStateFrameObject,
                  public IOnPreFrame,
                  public IOnIncrementFrame,
                  public IOnPreSimulate,
                  public IOnPostSimulate,
                  public IOnPreQuit
{
public:
    struct PackObjRecord
    {
        Engine::Component* component = nullptr;
        const PackObjectDatabase::PackObjectInfo* info = nullptr;
        std::vector<std::unique_ptr<PackFrame>> packFrames;
        FastBitMask128 prevReadyMask;
        FastBitMask128 readyMask;
        IPackObjOnReadyChange* onReadyCallback = nullptr;
    };
    template <class I> struct Entry
    {
        I* item = nullptr;
        Engine::Component* component = nullptr;
    };

    // The tick engine of the peer; null takes NetMaster::single at creation.
    explicit NetObject(NetMaster* master = nullptr);
    ~NetObject() override;

    // --- settings ---
    bool skipWhenEmpty = false;
    bool ignoreNonControllerUpdates = true;
    bool resimulateLateArrivals = true;
    bool serverClientNetObject = false;
    bool serverNetObject = false;

    // --- engine hooks ---
    void OnCreated() override;
    void OnBegin() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // --- reads ---
    NetMaster* Master() const { return master; }
    // The tick engine went away before this object: it takes no further part.
    void OnMasterDestroyed();
    ITickView* View() const { return view; }
    bool ResimulateLateArrivals() const { return resimulateLateArrivals; }
    bool AllObjsAreReady() const;
    const FastBitMask128& FrameValidMask() const { return frameValidMask; }
    int32_t OriginHistory(int32_t frameId) const { return originHistory[static_cast<size_t>(frameId)]; }
    const std::vector<PackObjRecord>& PackObjects() const { return packObjects; }
    const std::vector<SyncObject*>& SyncObjects() const { return syncObjects; }
    // Failed packer operations (PackError) of every networked object in the process.
    static int64_t PackErrors();
    // The connection whose frames this object consumes: the controller, or the master client for a
    // server-client object.
    int32_t SourceConnection() const;

    // --- authority, tables and readiness ---
    void ResetServerClientNetObject(bool value);
    void OnChangeAuthority(bool isMine, bool controllerChanged);
    void DetermineActiveAndControlled(bool isMine);
    // The view's current authority (server-client objects: this peer is the server-client).
    bool CurrentIsMine() const;
    void OnSyncObjReadyChange(SyncObject& syncObject, ReadyStateEnum readyState);
    void OnPackObjReadyChange(Engine::Component& component, bool ready);

    // --- room and view callbacks (called by the facade) ---
    void OnJoinedRoom();
    void OnMasterClientSwitched(int32_t newMasterClient);
    void OnOwnerChange(bool isMine);
    void OnControllerChange(bool isMine);
    void OnPreNetDestroy(NetObject& rootNetObj);

    // --- tick loop ---
    void OnSnapshot(int32_t localFrameId);
    void OnInterpolate(int32_t prevLocalFrameId, int32_t localFrameId, float t);
    void OnPreFrame() override;
    void OnIncrementFrame(int32_t newFrameId, int32_t newSubFrameId, int32_t previousFrameId,
                          int32_t previousSubFrameId) override;
    void OnPreSimulate(int32_t frameId, int32_t subFrameId) override;
    void OnPostSimulate(int32_t frameId, int32_t subFrameId, bool isNetTick) override;
    void OnPreQuit() override;

    // --- IStateFrameObject ---
    int32_t ViewID() const override { return viewID; }
    std::string_view ObjectName() const override { return GetName(); }
    bool SkipWhenEmpty() const override { return skipWhenEmpty; }
    bool IgnoreNonControllerUpdates() const override { return ignoreNonControllerUpdates; }
    int32_t OwnerActorNr() const override;
    int32_t ControllerActorNr() const override;
    uint8_t Group() const override;
    bool ServerClientNetObject() const override { return serverClientNetObject; }
    bool ServerNetObject() const override { return serverNetObject; }
    SerializationFlags WritePayload(int32_t frameId, std::span<uint8_t> buffer, int32_t& bitposition,
                                    SerializationFlags writeFlags) override;
    void OnDeserialize(int32_t sender, int32_t frameId, std::span<const uint8_t> buffer, int32_t& bitposition,
                       bool isCurrent, int32_t arrival) override;
    SerializationFlags WriteServerClientPayload(std::span<uint8_t> buffer, int32_t& bitposition,
                                                SerializationFlags flags, int32_t frameId,
                                                int32_t& originFrameId, int32_t& originSubFrameId) override;
    void OnDeserializeServerClient(int32_t sender, int32_t frameId, int32_t subFrameId,
                                   std::span<const uint8_t> buffer, int32_t& bitposition,
                                   bool isCurrent) override;

private:
    void CollectAndOrderComponents();
    void Gather(Engine::SceneObject& object, std::vector<Engine::Component*>& out) const;
    void AddToLists(Engine::Component& component);
    void OfferAsPackObject(Engine::Component& component);
    void BroadcastReadyMaskChange(PackObjRecord& record);
    void SetAllReady(bool ready);
    int32_t Wrap(int32_t frameId) const;
    void LogPackError(const Engine::Component& component, const char* step, const std::exception& error);

    NetMaster* master;
    ITickView* view = nullptr;
    int32_t frameCount = 30;
    FastBitMask128 frameValidMask;
    std::vector<int32_t> originHistory;
    FastBitMask128 syncObjReadyMask;
    FastBitMask128 packObjReadyMask;
    std::unordered_map<const Engine::Component*, int32_t> packObjIndexLookup;
    bool _allObjsAreReady = false;
    int32_t viewID = 0;
    bool registered = false;

    std::vector<SyncObject*> syncObjects;
    std::vector<PackObjRecord> packObjects;
    // What each packed component's unpack returned for the frame being read (kept, not made per tick).
    std::vector<SerializationFlags> unpackFlags;
    std::vector<Entry<IOnCreated>> onCreatedIfs;
    std::vector<Entry<IOnNetBegin>> onNetBeginIfs;
    std::vector<Entry<IOnPostEnable>> onPostEnableIfs;
    std::vector<Entry<IOnPostDisable>> onPostDisableIfs;
    std::vector<Entry<IOnPreFrame>> onPreFrameIfs;
    std::vector<Entry<IOnAuthorityChanged>> onAuthorityChangedIfs;
    std::vector<Entry<IOnNetSerialize>> onNetSerializeIfs;
    std::vector<Entry<IOnServerClientSerialize>> onServerClientSerializeIfs;
    std::vector<Entry<IOnCorrection>> onCorrectionIfs;
    std::vector<Entry<IOnCriticallyLateFrame>> onCriticallyLateFrameIfs;
    std::vector<Entry<IOnIncrementFrame>> onIncrementFrameIfs;
    std::vector<Entry<IOnSnapshot>> onSnapshotIfs;
    std::vector<Entry<IOnQuantize>> onQuantizeIfs;
    std::vector<Entry<IOnInterpolate>> onInterpolateIfs;
    std::vector<Entry<IOnCaptureState>> onCaptureStateIfs;
    std::vector<Entry<IOnPreSimulate>> onPreSimulateIfs;
    std::vector<Entry<IOnPostSimulate>> onPostSimulateIfs;
    std::vector<Entry<IOnPreQuit>> onPreQuitIfs;
    std::vector<Entry<IOnPreNetDestroy>> onPreNetDestroyIfs;
    std::vector<Entry<IOnNetObjReady>> onNetObjReadyIfs;
    std::vector<Entry<IOnJoinedRoom>> onJoinedRoomIfs;
    std::vector<Entry<IOnServerChanged>> onServerChangedIfs;
};

} // namespace Corvid::Network
