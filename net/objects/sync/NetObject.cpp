#include "net/objects/sync/NetObject.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/PackError.h"
#include "net/objects/sync/SyncObject.h"
#include "net/room/server/room/ViewStateBoard.h"

#include <string>

namespace Corvid::Network
{

using Compression::ArraySerializeExt;

namespace
{
template <class I> void AddOnce(std::vector<NetObject::Entry<I>>& list, Engine::Component& c)
{
    I* item = dynamic_cast<I*>(&c);
    if (item == nullptr)
        return;
    for (const auto& e : list)
        if (e.item == item)
            return;
    list.push_back({item, &c});
}

int64_t packErrors = 0;

bool IsPowerOfTwo(int64_t n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

bool Live(const Engine::Component* c)
{
    return c != nullptr && !c->IsDestroyed() && c->IsActiveAndEnabled();
}

void WriteMask(std::span<uint8_t> buffer, const FastBitMask128& mask, int32_t fieldCount,
               int32_t& bitposition)
{
    ArraySerializeExt::Write(buffer, mask.Seg1(), bitposition, fieldCount < 64 ? fieldCount : 64);
    if (fieldCount > 64)
        ArraySerializeExt::Write(buffer, mask.Seg2(), bitposition, fieldCount - 64);
}

void ReadMask(std::span<const uint8_t> buffer, FastBitMask128& mask, int32_t fieldCount, int32_t& bitposition)
{
    const uint64_t low = ArraySerializeExt::Read(buffer, bitposition, fieldCount < 64 ? fieldCount : 64);
    const uint64_t high = fieldCount > 64 ? ArraySerializeExt::Read(buffer, bitposition, fieldCount - 64) : 0;
    for (int32_t i = 0; i < fieldCount; ++i)
        mask.Set(i, i < 64 ? ((low >> i) & 1u) != 0 : ((high >> (i - 64)) & 1u) != 0);
}
} // namespace

NetObject::NetObject(NetMaster* master) : master(master) {}

int64_t NetObject::PackErrors()
{
    return packErrors;
}

void NetObject::LogPackError(const Engine::Component& component, const char* step,
                             const std::exception& error)
{
    // Logged at the 1st, 2nd, 4th ... error so that a persistent fault does not flood the log.
    ++packErrors;
    if (IsPowerOfTwo(packErrors))
        Engine::Log::Error("Packed state of " + std::string(typeid(component).name()) + " on '" + GetName() +
                           "' (viewId " + std::to_string(viewID) + "): " + step + " failed: " + error.what() +
                           " (" + std::to_string(packErrors) + " errors so far).");
}

NetObject::~NetObject()
{
    if (master == nullptr)
        return;
    master->Tables().Unbind(*this);
    // Released without its destruction hook (engine reset): leave no entry behind in the lists.
    if (registered)
        master->Callbacks().RegisterCallbackInterfaces(*this, false);
}

void NetObject::OnMasterDestroyed()
{
    master = nullptr;
    registered = false;
}

int32_t NetObject::Wrap(int32_t frameId) const
{
    frameId %= frameCount;
    return frameId < 0 ? frameId + frameCount : frameId;
}

void NetObject::OnCreated()
{
    if (master == nullptr)
        master = NetMaster::single;
    if (master != nullptr)
    {
        frameCount = master->Settings().frameCount;
        master->Tables().Bind(*this);
    }
    frameValidMask.SetBitCount(frameCount);
    originHistory.assign(static_cast<size_t>(frameCount), -1);
    view = GetComponent<ITickView>();
    if (view == nullptr)
        if (ITickViewSource* source = GetComponent<ITickViewSource>())
            view = &source->TickView();
    if (view == nullptr)
        Engine::Log::Warning("NetObject on '" + GetName() +
                             "' has no network view; it takes no part in the tick engine.");
    else
        viewID = view->ViewID();
    CollectAndOrderComponents();
    for (const auto& e : onCreatedIfs)
        e.item->OnNetCreated();
}

void NetObject::Gather(Engine::SceneObject& object, std::vector<Engine::Component*>& out) const
{
    for (Engine::Component* c : object.GetComponents<Engine::Component>())
        if (c != this)
            out.push_back(c);
    Engine::Transform* t = object.GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
    {
        Engine::SceneObject* child = t->GetChild(i)->GetSceneObject();
        // A child with its own networked object is a networked object of its own.
        if (child != nullptr && child->GetComponent<NetObject>() == nullptr)
            Gather(*child, out);
    }
}

void NetObject::CollectAndOrderComponents()
{
    std::vector<Engine::Component*> gathered;
    Gather(*GetSceneObject(), gathered);
    for (int32_t order = 0; order <= ApplyOrderConstants::MAX_ORDER_VAL; ++order)
    {
        for (Engine::Component* c : gathered)
        {
            if (const auto* ordered = dynamic_cast<IApplyOrder*>(c))
            {
                if (ordered->ApplyOrder() == order)
                    AddToLists(*c);
            }
            else if (order == ApplyOrderConstants::DEFAULT)
            {
                AddToLists(*c);
                OfferAsPackObject(*c);
            }
        }
    }
    syncObjReadyMask.SetBitCount(static_cast<int32_t>(syncObjects.size()));
    packObjReadyMask.SetBitCount(static_cast<int32_t>(packObjects.size()));
    for (size_t i = 0; i < syncObjects.size(); ++i)
    {
        syncObjects[i]->syncObjIndex = static_cast<int32_t>(i);
        syncObjReadyMask.Set(static_cast<int32_t>(i),
                             syncObjects[i]->ReadyState() != ReadyStateEnum::Unready);
    }
}

void NetObject::AddToLists(Engine::Component& c)
{
    AddOnce(onCreatedIfs, c);
    AddOnce(onNetBeginIfs, c);
    AddOnce(onPostEnableIfs, c);
    AddOnce(onPostDisableIfs, c);
    AddOnce(onPreFrameIfs, c);
    AddOnce(onAuthorityChangedIfs, c);
    AddOnce(onCaptureStateIfs, c);
    AddOnce(onPreSimulateIfs, c);
    AddOnce(onPostSimulateIfs, c);
    AddOnce(onPreQuitIfs, c);
    AddOnce(onPreNetDestroyIfs, c);
    AddOnce(onNetObjReadyIfs, c);
    AddOnce(onJoinedRoomIfs, c);
    AddOnce(onServerChangedIfs, c);
    const auto* optional = dynamic_cast<ISerializationOptional*>(&c);
    if (optional == nullptr || optional->IncludeInSerialization())
    {
        AddOnce(onNetSerializeIfs, c);
        AddOnce(onServerClientSerializeIfs, c);
        AddOnce(onCorrectionIfs, c);
        AddOnce(onQuantizeIfs, c);
        AddOnce(onIncrementFrameIfs, c);
        AddOnce(onSnapshotIfs, c);
        AddOnce(onCriticallyLateFrameIfs, c);
        AddOnce(onInterpolateIfs, c);
    }
    if (auto* sync = dynamic_cast<SyncObject*>(&c))
    {
        bool known = false;
        for (SyncObject* s : syncObjects)
            known |= s == sync;
        if (!known)
            syncObjects.push_back(sync);
    }
}

void NetObject::OfferAsPackObject(Engine::Component& c)
{
    const PackObjectDatabase::PackObjectInfo* info = PackObjectDatabase::GetPackObjectInfo(c);
    if (info == nullptr || packObjIndexLookup.contains(&c))
        return;
    PackObjRecord record;
    record.component = &c;
    record.info = info;
    try
    {
        record.packFrames = info->FactoryFramesObj(c, frameCount);
    }
    catch (const PackError& e)
    {
        LogPackError(c, "making the frame ring", e);
        return;
    }
    record.prevReadyMask.SetBitCount(info->fieldCount);
    record.readyMask.SetBitCount(info->fieldCount);
    record.onReadyCallback = dynamic_cast<IPackObjOnReadyChange*>(&c);
    packObjIndexLookup[&c] = static_cast<int32_t>(packObjects.size());
    packObjects.push_back(std::move(record));
    unpackFlags.push_back(SerializationFlags::None);
}

void NetObject::OnBegin()
{
    for (const auto& e : onNetBeginIfs)
        e.item->OnNetBegin();
    if (master != nullptr && view != nullptr && master->Network().IsJoined())
        OnChangeAuthority(view->IsMine(), true);
    if (view != nullptr)
        viewID = view->ViewID();
}

void NetObject::OnActivated()
{
    if (master == nullptr)
        return;
    if (!registered)
    {
        master->Callbacks().RegisterCallbackInterfaces(*this, true);
        registered = true;
    }
    DetermineActiveAndControlled(CurrentIsMine());
    for (const auto& e : onPostEnableIfs)
        e.item->OnPostEnable();
}

void NetObject::OnDeactivated()
{
    if (master == nullptr)
        return;
    if (registered)
    {
        master->Callbacks().RegisterCallbackInterfaces(*this, false);
        registered = false;
    }
    DetermineActiveAndControlled(CurrentIsMine());
    for (const auto& e : onPostDisableIfs)
        e.item->OnPostDisable();
}

void NetObject::OnDestroyed()
{
    if (master == nullptr)
        return;
    master->Tables().RemoveFromAll(*this);
    // A phone's object the server let go of (its level unloaded): the phone may make another.
    constexpr int32_t viewIdsPerActor = 10000;
    if (view != nullptr && master->Network().IsServerClient() && view->ViewID() >= viewIdsPerActor &&
        view->ViewID() / viewIdsPerActor != master->Network().LocalActorNumber())
        Server::ViewStateBoard::Process().Retire(view->ViewID());
    if (registered)
    {
        master->Callbacks().RegisterCallbackInterfaces(*this, false);
        registered = false;
    }
}

bool NetObject::AllObjsAreReady() const
{
    return (view != nullptr && view->IsMine()) || _allObjsAreReady;
}

int32_t NetObject::OwnerActorNr() const
{
    return view != nullptr ? view->OwnerActorNr() : -1;
}

int32_t NetObject::ControllerActorNr() const
{
    return view != nullptr ? view->ControllerActorNr() : -1;
}

uint8_t NetObject::Group() const
{
    return view != nullptr ? view->Group() : 0;
}

int32_t NetObject::SourceConnection() const
{
    if (serverClientNetObject && master != nullptr)
        return master->Network().ServerClientActorNumber();
    return ControllerActorNr();
}

bool NetObject::CurrentIsMine() const
{
    if (serverClientNetObject && master != nullptr)
        return master->Network().IsServerClient();
    return view != nullptr && view->IsMine();
}

void NetObject::ResetServerClientNetObject(bool value)
{
    if (value == serverClientNetObject)
        return;
    serverClientNetObject = value;
    // The room relays no phone's state for a view that the server simulates.
    if (master != nullptr && view != nullptr && master->Network().IsServerClient())
        Server::ViewStateBoard::Process().SetServerDriven(view->ViewID(), value);
    OnChangeAuthority(view != nullptr && view->IsMine(), true);
}

void NetObject::DetermineActiveAndControlled(bool isMine)
{
    if (master == nullptr)
        return;
    NetObjectTables& tables = master->Tables();
    if (tables.QueueIfLocked(*this))
        return;
    if (serverClientNetObject)
        isMine = master->Network().IsServerClient();
    if (IsDestroyed() || !IsActiveAndEnabled())
    {
        tables.RemoveFromAll(*this);
        return;
    }
    if (isMine)
    {
        tables.activeControlledNetObjs.Add(this);
        tables.activeUncontrolledNetObjs.Remove(this);
    }
    else
    {
        tables.activeControlledNetObjs.Remove(this);
        if (serverClientNetObject && view != nullptr && view->IsMine())
            tables.activeUncontrolledNetObjs.Remove(this);
        else
            tables.activeUncontrolledNetObjs.Add(this);
    }
    if (serverClientNetObject)
        tables.activeServerClientNetObjs.Add(this);
    else
        tables.activeServerClientNetObjs.Remove(this);
}

void NetObject::OnChangeAuthority(bool isMine, bool controllerChanged)
{
    DetermineActiveAndControlled(isMine);
    for (const auto& e : onAuthorityChangedIfs)
        e.item->OnAuthorityChanged(isMine, controllerChanged);
    if (isMine && !_allObjsAreReady)
    {
        _allObjsAreReady = true;
        for (const auto& e : onNetObjReadyIfs)
            e.item->OnNetObjReadyChange(true);
        packObjReadyMask.SetAllTrue();
    }
}

void NetObject::SetAllReady(bool ready)
{
    _allObjsAreReady = ready;
    for (const auto& e : onNetObjReadyIfs)
        e.item->OnNetObjReadyChange(ready);
    syncObjReadyMask.SetAllTrue();
    packObjReadyMask.SetAllTrue();
}

void NetObject::OnSyncObjReadyChange(SyncObject& syncObject, ReadyStateEnum readyState)
{
    if (syncObject.syncObjIndex >= 0 && syncObject.syncObjIndex < syncObjReadyMask.BitCount())
        syncObjReadyMask.Set(syncObject.syncObjIndex, readyState != ReadyStateEnum::Unready);
    const bool ready = syncObjReadyMask.AllAreTrue() && packObjReadyMask.AllAreTrue();
    if (ready != _allObjsAreReady)
        SetAllReady(ready);
}

void NetObject::OnPackObjReadyChange(Engine::Component& component, bool ready)
{
    const auto found = packObjIndexLookup.find(&component);
    if (found != packObjIndexLookup.end())
        packObjReadyMask.Set(found->second, ready);
    const bool all = syncObjReadyMask.AllAreTrue() && packObjReadyMask.AllAreTrue();
    if (all != _allObjsAreReady)
        SetAllReady(all);
}

void NetObject::BroadcastReadyMaskChange(PackObjRecord& record)
{
    const bool ready = record.readyMask.AllAreTrue();
    OnPackObjReadyChange(*record.component, ready);
    if (record.onReadyCallback != nullptr)
        record.onReadyCallback->OnPackObjReadyChange(record.readyMask, ready);
    record.prevReadyMask = record.readyMask;
}

void NetObject::OnJoinedRoom()
{
    for (const auto& e : onJoinedRoomIfs)
        e.item->OnJoinedRoom();
    OnChangeAuthority(view != nullptr && view->IsMine(), true);
}

void NetObject::OnMasterClientSwitched(int32_t newMasterClient)
{
    for (const auto& e : onServerChangedIfs)
        e.item->OnServerChanged(newMasterClient);
}

void NetObject::OnOwnerChange(bool isMine)
{
    OnChangeAuthority(isMine, false);
}

void NetObject::OnControllerChange(bool isMine)
{
    OnChangeAuthority(isMine, true);
}

void NetObject::OnPreNetDestroy(NetObject& rootNetObj)
{
    for (const auto& e : onPreNetDestroyIfs)
        e.item->OnPreNetDestroy(rootNetObj);
}

void NetObject::OnSnapshot(int32_t localFrameId)
{
    if (view == nullptr || !view->ViewEnabled() || master == nullptr || master->Connections() == nullptr)
        return;
    const ConnectionTickOffsets* offsets = master->Connections()->GetOffsets(SourceConnection());
    if (offsets == nullptr || !offsets->hadInitialSnapshot || offsets->advanceCount == 0)
        return;
    const int32_t origin = offsets->ConvertFrameLocalToOrigin(localFrameId);
    const int32_t half = master->Settings().halfFrameCount;
    for (int32_t k = 0; k < offsets->advanceCount; ++k)
    {
        const int32_t target = Wrap(origin + k);
        const int32_t snap = Wrap(target - 1);
        const int32_t prev = Wrap(target - 2);
        for (PackObjRecord& record : packObjects)
        {
            const PackFrame& snapFrame = *record.packFrames[static_cast<size_t>(snap)];
            PackFrame& targFrame = *record.packFrames[static_cast<size_t>(target)];
            record.readyMask.OR(record.info->defaultReadyMask | snapFrame.isCompleteMask);
            try
            {
                // A frame that never arrived repeats the last one.
                if (!frameValidMask.Get(target))
                {
                    record.info->CopyFrameToFrame(snapFrame, targFrame);
                    targFrame.mask = snapFrame.mask;
                    targFrame.isCompleteMask = snapFrame.isCompleteMask;
                }
                int32_t offset = 0;
                record.info->SnapObject(snapFrame, targFrame, *record.component, record.readyMask, offset);
                if (frameValidMask.Get(snap))
                {
                    offset = 0;
                    record.info->CopyFrameToObj(snapFrame, *record.component, snapFrame.mask, offset);
                }
            }
            catch (const PackError& e)
            {
                LogPackError(*record.component, "applying a snapshot", e);
            }
            if (!(record.readyMask == record.prevReadyMask))
                BroadcastReadyMaskChange(record);
        }
        const bool prevValid = frameValidMask.Get(prev);
        const bool snapValid = frameValidMask.Get(snap);
        const bool targValid = frameValidMask.Get(target);
        for (const auto& e : onSnapshotIfs)
            e.item->OnSnapshot(prev, snap, target, prevValid, snapValid, targValid);
        frameValidMask.Set(Wrap(target - half), false);
    }
}

void NetObject::OnInterpolate(int32_t prevLocalFrameId, int32_t localFrameId, float t)
{
    if (master == nullptr || master->Connections() == nullptr)
        return;
    const ConnectionTickOffsets* offsets = master->Connections()->GetOffsets(SourceConnection());
    if (offsets == nullptr || !offsets->hadInitialSnapshot)
        return;
    const int32_t snap = offsets->ConvertFrameLocalToOrigin(prevLocalFrameId);
    const int32_t target = offsets->ConvertFrameLocalToOrigin(localFrameId);
    if (offsets->validFrameMask.Get(target))
    {
        for (PackObjRecord& record : packObjects)
        {
            int32_t offset = 0;
            try
            {
                record.info->InterpFrameToObj(*record.packFrames[static_cast<size_t>(snap)],
                                              *record.packFrames[static_cast<size_t>(target)],
                                              *record.component, t, record.readyMask, offset);
            }
            catch (const PackError& e)
            {
                LogPackError(*record.component, "interpolating", e);
            }
        }
    }
    for (const auto& e : onInterpolateIfs)
        if (Live(e.component))
            e.item->OnInterpolate(snap, target, t);
}

void NetObject::OnPreFrame()
{
    for (const auto& e : onPreFrameIfs)
        e.item->OnPreFrame();
}

void NetObject::OnIncrementFrame(int32_t newFrameId, int32_t newSubFrameId, int32_t previousFrameId,
                                 int32_t previousSubFrameId)
{
    for (const auto& e : onIncrementFrameIfs)
        e.item->OnIncrementFrame(newFrameId, newSubFrameId, previousFrameId, previousSubFrameId);
}

void NetObject::OnPreSimulate(int32_t frameId, int32_t subFrameId)
{
    for (const auto& e : onPreSimulateIfs)
        if (Live(e.component))
            e.item->OnPreSimulate(frameId, subFrameId);
}

void NetObject::OnPostSimulate(int32_t frameId, int32_t subFrameId, bool isNetTick)
{
    for (const auto& e : onPostSimulateIfs)
        if (Live(e.component))
            e.item->OnPostSimulate(frameId, subFrameId, isNetTick);
}

void NetObject::OnPreQuit()
{
    for (const auto& e : onPreQuitIfs)
        e.item->OnPreQuit();
}

SerializationFlags NetObject::WritePayload(int32_t frameId, std::span<uint8_t> buffer, int32_t& bitposition,
                                           SerializationFlags writeFlags)
{
    const size_t f = static_cast<size_t>(frameId);
    const size_t prev = static_cast<size_t>(frameId == 0 ? frameCount - 1 : frameId - 1);
    for (PackObjRecord& record : packObjects)
    {
        try
        {
            record.info->CaptureObj(*record.component, *record.packFrames[f]);
        }
        catch (const PackError& e)
        {
            LogPackError(*record.component, "capturing", e);
        }
    }
    for (const auto& e : onCaptureStateIfs)
        e.item->OnCaptureCurrentState(frameId);
    for (const auto& e : onQuantizeIfs)
        if (Live(e.component))
            e.item->OnQuantize(frameId);

    SerializationFlags flags = SerializationFlags::None;
    for (PackObjRecord& record : packObjects)
    {
        PackFrame& frame = *record.packFrames[f];
        const int32_t fieldCount = record.info->fieldCount;
        int32_t maskPosition = bitposition;
        bitposition += fieldCount;
        int32_t offset = 0;
        try
        {
            flags |= record.info->PackFrameToBuffer(frame, *record.packFrames[prev], frame.mask, offset,
                                                    buffer, bitposition, frameId, writeFlags);
        }
        catch (const PackError& e)
        {
            // Nothing was written: the receiver reads an empty mask.
            frame.mask.SetAllFalse();
            LogPackError(*record.component, "packing", e);
        }
        WriteMask(buffer, frame.mask, fieldCount, maskPosition);
    }
    for (const auto& e : onNetSerializeIfs)
        flags |= e.item->OnNetSerialize(frameId, buffer, bitposition, writeFlags);
    return flags;
}

void NetObject::OnDeserialize(int32_t sender, int32_t frameId, std::span<const uint8_t> buffer,
                              int32_t& bitposition, bool isCurrent, int32_t arrival)
{
    if (!isCurrent || frameId < 0 || frameId >= frameCount)
        return;
    frameValidMask.Set(frameId, true);
    originHistory[static_cast<size_t>(frameId)] = sender;
    for (size_t i = 0; i < packObjects.size(); ++i)
    {
        PackObjRecord& record = packObjects[i];
        PackFrame& frame = *record.packFrames[static_cast<size_t>(frameId)];
        const int32_t fieldCount = record.info->fieldCount;
        ReadMask(buffer, frame.mask, fieldCount, bitposition);
        frame.isCompleteMask.SetAllFalse();
        int32_t offset = 0;
        try
        {
            const SerializationFlags flags =
                record.info->UnpackFrameFromBuffer(frame, frame.mask, frame.isCompleteMask, offset, buffer,
                                                   bitposition, frameId, SerializationFlags::None);
            unpackFlags[i] = flags;
        }
        catch (const PackError& e)
        {
            // The rest of the record cannot be read: this frame is not applied.
            frameValidMask.Set(frameId, false);
            LogPackError(*record.component, "unpacking", e);
            return;
        }
    }
    for (size_t i = 0; i < packObjects.size(); ++i)
    {
        PackObjRecord& record = packObjects[i];
        PackFrame& frame = *record.packFrames[static_cast<size_t>(frameId)];
        if (arrival > 0 && HasFlag(unpackFlags[i], SerializationFlags::IsComplete) &&
            !record.readyMask.AllAreTrue())
        {
            record.readyMask.OR(record.info->defaultReadyMask | frame.isCompleteMask);
            const FastBitMask128 apply = (!record.readyMask) & frame.mask;
            int32_t offset = 0;
            try
            {
                record.info->CopyFrameToObj(frame, *record.component, apply, offset);
            }
            catch (const PackError& e)
            {
                LogPackError(*record.component, "applying a late frame", e);
            }
            BroadcastReadyMaskChange(record);
        }
    }
    for (const auto& e : onNetSerializeIfs)
        e.item->OnNetDeserialize(frameId, buffer, bitposition, arrival);
    if (arrival > 0 && resimulateLateArrivals)
    {
        for (int32_t k = 0; k <= arrival; ++k)
        {
            const int32_t p = Wrap(frameId - 1 + k);
            const int32_t s = Wrap(frameId + k);
            const int32_t t = Wrap(frameId + 1 + k);
            for (const auto& e : onSnapshotIfs)
                e.item->OnSnapshot(p, s, t, frameValidMask.Get(p), frameValidMask.Get(s),
                                   frameValidMask.Get(t));
        }
        for (const auto& e : onCriticallyLateFrameIfs)
            e.item->HandleCriticallyLateFrame(frameId);
    }
}

SerializationFlags NetObject::WriteServerClientPayload(std::span<uint8_t> buffer, int32_t& bitposition,
                                                       SerializationFlags flags, int32_t frameId,
                                                       int32_t& originFrameId, int32_t& originSubFrameId)
{
    SerializationFlags result = SerializationFlags::None;
    for (const auto& e : onServerClientSerializeIfs)
        result |=
            e.item->OnNetSerialize(buffer, bitposition, flags, frameId, originFrameId, originSubFrameId);
    return result;
}

void NetObject::OnDeserializeServerClient(int32_t, int32_t frameId, int32_t subFrameId,
                                          std::span<const uint8_t> buffer, int32_t& bitposition,
                                          bool isCurrent)
{
    if (!isCurrent)
        return;
    for (const auto& e : onServerClientSerializeIfs)
        e.item->OnNetDeserialize(frameId, subFrameId, buffer, bitposition);
}

} // namespace Corvid::Network
