// View-state synchronisation: the send pass, its batches and the receive step.
#include <chrono>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/scene/SceneObject.h"
#include "framework/log/LogUtils.h"
#include "framework/text/StringFormat.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidMessageInfo.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/monitor/MonitorRecords.h"
#include "net/room/monitor/NetworkMonitor.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/wire/Message.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{

// Gives null for an empty entry as well as for a component without the interface. The write and
// the read loop both skip on null.
ICorvidObservable* Observable(const Engine::Ref<Engine::Component>& entry)
{
    return dynamic_cast<ICorvidObservable*>(entry.Get());
}

// Finds the batch for this pair of group and reliability or adds one, so a group used both ways
// has two. Batches stay in the vector, which keeps their capacity for later passes. The reference
// holds only until another batch is added, because emplace_back may move the storage.
CorvidNetworkState::SerializeViewBatch& BatchOf(CorvidNetworkState& state, std::uint8_t group, bool reliable)
{
    for (CorvidNetworkState::SerializeViewBatch& batch : state.serializeViewBatches)
    {
        if (batch.group == group && batch.reliable == reliable)
        {
            return batch;
        }
    }
    CorvidNetworkState::SerializeViewBatch& batch = state.serializeViewBatches.emplace_back();
    batch.group = group;
    batch.reliable = reliable;
    batch.ObjectUpdates.reserve(CorvidNetworkState::SerializeViewBatch::defaultSize);
    return batch;
}

// One observed component's write, timed and filed with the traffic monitor.
void SerializeMonitored(CorvidNetworkView& view, Engine::Component& component, ICorvidObservable& observable,
                        CorvidWriter& writer)
{
    // The writer already holds the view id and the values of earlier components, so only what is
    // added from here on is measured. With 4 values before the call and 7 after it, the size
    // covers the 3 from index 4.
    const std::size_t first = writer.ValueList().size();
    const FrameWork::LocalDateTime startTime = FrameWork::LocalDateTime::Now();
    const auto start = std::chrono::steady_clock::now();
    observable.OnCorvidSerializeView(writer, CorvidMessageInfo{});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::size_t size = writer.ByteSize(first, writer.ValueList().size() - first);
    NetworkMonitor::Record(
        SerializationRecord(FrameWork::Format("S-{0}-{1}-{2}", view.GetName(), view.ViewID(),
                                              LogUtils::ShortTypeName(typeid(component))),
                            static_cast<int>(size), startTime, took));
}

} // namespace

// Runs one send pass: views controlled here are written, filed by group and reliability, and sent
// in batches. With fewer than two players there is nobody to receive anything, so the views are
// not even serialized.
void CorvidNetwork::RunViewUpdate()
{
    Room* room = CurrentRoom();
    if (OfflineMode() || !room || room->PlayerCount() < 2)
    {
        return;
    }
    CorvidNetworkState& state = State();
    for (const auto& node : state.networkViewList)
    {
        CorvidNetworkView* view = node.Val;
        if (!view || view->Synchronization == ViewSynchronization::Off || !view->IsMine() ||
            !view->IsActiveAndEnabled())
        {
            continue;
        }
        const std::vector<Value>* values = OnSerializeWrite(*view);
        if (!values)
        {
            continue;
        }
        // Read after the write: an observable may move its view to another group.
        CorvidNetworkState::SerializeViewBatch& batch =
            BatchOf(state, view->Group, view->mixedModeIsReliable);
        batch.ObjectUpdates.push_back(values);
        // Sending empties the batch, which then fills again. 45 updates for one group and
        // reliability go out as 20, 20 and, from the loop below, 5.
        if (batch.ObjectUpdates.size() >= CorvidNetworkState::SerializeViewBatch::defaultSize)
        {
            SendSerializeViewBatch(batch);
        }
    }
    for (CorvidNetworkState::SerializeViewBatch& batch : state.serializeViewBatches)
    {
        SendSerializeViewBatch(batch);
    }
}

// Collects the view id and then the values of each observable, and lets the synchronization mode
// decide whether they go out. The returned list belongs to the view and is overwritten by later
// writes, so it must be sent before the view is written again. Null means there is nothing to
// send.
const std::vector<Value>* CorvidNetwork::OnSerializeWrite(CorvidNetworkView& view)
{
    view.syncValues.clear();
    CorvidWriter writer(view.syncValues);
    writer.Write(Value(view.ViewID()));
    const bool monitored = State()._enableNetworkMonitor;
    int counted = 0;
    for (const Engine::Ref<Engine::Component>& entry : view.ObservedComponents)
    {
        ICorvidObservable* observable = Observable(entry);
        if (!observable)
        {
            continue;
        }
        // Counts components, not values: an observable that writes nothing still yields a list
        // with just the id.
        ++counted;
        if (monitored)
        {
            SerializeMonitored(view, *entry.Get(), *observable, writer);
            continue;
        }
        observable->OnCorvidSerializeView(writer, CorvidMessageInfo{});
    }
    if (counted == 0)
    {
        return nullptr;
    }
    switch (view.Synchronization)
    {
    case ViewSynchronization::Unreliable:
        return &view.syncValues;
    case ViewSynchronization::UnreliableOnChange:
        // Compares with the last list sent. States A, A, A, B, starting from an empty last list,
        // give an unreliable A, a reliable A, nothing, and an unreliable B.
        if (AlmostEquals(view.syncValues, view.lastOnSerializeDataSent))
        {
            if (view.mixedModeIsReliable)
            {
                // Returning before the swap keeps the last sent list as the baseline, so slow
                // drift adds up. If the tolerance were 0.01, steps of 0.004 would be held back
                // twice and sent at the third, when the difference is 0.012.
                return nullptr;
            }
            // The last unchanged state goes out once more, reliably.
            view.mixedModeIsReliable = true;
        }
        else
        {
            view.mixedModeIsReliable = false;
        }
        // The two lists alternate so that neither is reallocated once warm.
        view.syncValues.swap(view.lastOnSerializeDataSent);
        // After the swap this list holds the fresh values, and it is also the baseline for the
        // next comparison.
        return &view.lastOnSerializeDataSent;
    default:
        return nullptr;
    }
}

void CorvidNetwork::SendSerializeViewBatch(CorvidNetworkState::SerializeViewBatch& batch)
{
    // Batches outlive the pass, so one whose group had no updates, or was just sent full, arrives
    // here empty.
    if (batch.ObjectUpdates.empty())
    {
        return;
    }
    CorvidNetworkState& state = State();
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    batch.timestamp = ServerTimestamp();
    batch.currentLevelPrefix = state.currentLevelPrefix;
    MessageWriter& writer = state.viewUpdateWriter;
    // All batches share this writer, so the previous message's contents must go before the header
    // is written.
    writer.Clear();
    SendSerializeHeader header;
    header.clientId = client ? client->ID() : 0;
    header.serverTimestamp = batch.timestamp;
    header.group = batch.group;
    header.levelPrefix = batch.currentLevelPrefix;
    header.Write(writer);
    std::string error;
    bool encoded = true;
    // One list that cannot be encoded gives up the whole message, including the views already
    // written to it.
    for (const std::vector<Value>* values : batch.ObjectUpdates)
    {
        if (!CorvidWriter::DrainToMessageWriter(*values, writer, 0, values->size(), &error))
        {
            encoded = false;
            break;
        }
    }
    // Cleared ahead of both early returns, so that no pointer to a view's list is carried into the
    // next pass, where those lists are rewritten.
    batch.ObjectUpdates.clear();
    if (!encoded)
    {
        LogUtils::Error(error);
        return;
    }
    if (!client)
    {
        return;
    }
    MessagePtr message = Message::Create(OperationCode::SendSerialize, writer);
    client->SendMessage(*message, batch.reliable ? SendMode::Reliable : SendMode::Unreliable);
}

// Lists of different length always count as changed; otherwise the first differing pair decides.
bool CorvidNetwork::AlmostEquals(const std::vector<Value>& a, const std::vector<Value>& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (!AlmostEquals(a[i], b[i]))
        {
            return false;
        }
    }
    return true;
}

// The tolerance applies only when both values are floats; other types must be equal. A difference
// of exactly the tolerance counts as a change.
bool CorvidNetwork::AlmostEquals(const Value& a, const Value& b)
{
    if (a == b)
    {
        return true;
    }
    const float* x = a.Get<float>();
    const float* y = b.Get<float>();
    return x && y && std::fabs(*x - *y) < PrecisionForFloatSynchronization;
}

// Applies one view's entry from the shared reader. After false the reader stands before or inside
// that entry, so the start of the next one is unknown. A senderActorNr of -1 means the sender is
// not known and skips the controller check.
bool CorvidNetwork::HandleReceiveSerializeForView(std::int32_t viewId, MessageReader& reader,
                                                  std::int32_t serverTimestamp, std::uint8_t levelPrefix,
                                                  std::int32_t senderActorNr)
{
    CorvidNetworkView* view = GetNetworkView(viewId);
    if (!view || !view->GetSceneObject())
    {
        LogUtils::Error(FrameWork::Format(
            "Could not find View with ID {0}. Skipping all the serialization after it.", viewId));
        return false;
    }
    const std::int32_t prefix = view->Prefix();
    // A local prefix of 0 or less turns this check off. A view with prefix 2 refuses an update
    // sent with 1, while a view with prefix 0 lets it pass.
    if (prefix > 0 && prefix != levelPrefix)
    {
        LogUtils::Error("Received OnSerialization for view ID " + std::to_string(viewId) + " with prefix " +
                        std::to_string(levelPrefix) + ". Our prefix is " + std::to_string(prefix));
        return false;
    }
    // Only the controller writes a view's state; state for a view this peer controls came from
    // someone else. Its entry has no length, so the rest of the message is dropped.
    if (view->IsMine())
    {
        Authority().Refuse(AuthorityRefusal::ViewUpdateForOwnView,
                           "view update for view " + std::to_string(viewId) + " controlled here");
        return false;
    }
    // Where the sender is known (the server sees every player enter) it must control the view.
    if (senderActorNr != -1 && senderActorNr != view->ControllerActorNr())
    {
        Authority().Refuse(AuthorityRefusal::ViewUpdateNotFromController,
                           "view update for view " + std::to_string(viewId) + " from actor " +
                               std::to_string(senderActorNr));
        return false;
    }
    const CorvidMessageInfo info{serverTimestamp};
    // Nothing in the entry names a component, so the observables must read in the order in which
    // OnSerializeWrite wrote them. Both peers therefore need matching observed components in the
    // same order.
    for (const Engine::Ref<Engine::Component>& entry : view->ObservedComponents)
    {
        ICorvidObservable* observable = Observable(entry);
        if (!observable)
        {
            continue;
        }
        // The wrapper is new for each component, but the reader beneath is shared and carries on
        // where the previous component stopped.
        CorvidReader corvidReader(reader);
        observable->OnCorvidDeserializeView(corvidReader, info);
        // Checked after each component, so that the next one does not start on a failed reader.
        // What earlier components have applied stays in place.
        if (!reader.Ok())
        {
            LogUtils::Error(
                FrameWork::Format("Error happened when deserialize the message. Make sure the serialize "
                                  "and deserialize process in the ICorvidObservable implementation are "
                                  "matched. {0} {1}",
                                  reader.ErrorText(), ""));
            return false;
        }
    }
    return true;
}

} // namespace Corvid::Network
