// Remote calls: sending them to their targets, the authority checks of a received call, and running it.
#include "net/objects/facade/CorvidNetwork.h"

#include <deque>

#include "engine/scene/SceneObject.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/facade/RpcClassMethods.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// Lets the error texts name a view's object even when there is none.
std::string ObjectName(const Engine::SceneObject* object)
{
    return object ? object->GetName() : std::string("GO==null");
}

} // namespace

// --- remote calls ---

void CorvidNetwork::RPC(CorvidNetworkView* view, std::string_view methodName, RpcTarget target,
                        const Value& parameters)
{
    // The checks run from cheap to specific, and each ends the call with nothing sent or run. They
    // come before RPCInternal because that method uses the client and the view without testing
    // them.
    if (methodName.empty())
    {
        LogUtils::Error("RPC method name cannot be null or empty.");
        return;
    }
    if (!VerifyCanUseNetwork())
    {
        return;
    }
    if (!CurrentRoom())
    {
        LogUtils::Warning("RPCs can only be sent in rooms. Call of \"" + std::string(methodName) +
                          "\" gets executed locally only, if at all.");
        return;
    }
    if (!NetworkingClient())
    {
        LogUtils::Log("Could not execute RPC " + std::string(methodName) +
                      ". Possible scene loading in progress?");
        return;
    }
    RPCInternal(view, methodName, target, nullptr, parameters);
}

void CorvidNetwork::RPC(CorvidNetworkView* view, std::string_view methodName, Player* targetPlayer,
                        const Value& parameters)
{
    if (!VerifyCanUseNetwork())
    {
        return;
    }
    if (!CurrentRoom())
    {
        LogUtils::Warning("RPCs can only be sent in rooms. Call of \"" + std::string(methodName) +
                          "\" gets executed locally only, if at all.");
        return;
    }
    // Null must be caught here: RPCInternal takes a null player as a call without a particular
    // target and would address the group instead.
    if (!targetPlayer)
    {
        LogUtils::Error("RPC can't be sent to target Player being null! Did not send \"" +
                        std::string(methodName) + "\" call.");
        return;
    }
    if (!NetworkingClient())
    {
        LogUtils::Warning("Could not execute RPC " + std::string(methodName) +
                          ". Possible scene loading in progress?");
        return;
    }
    // The group is set to Others so that the call is sent and never run locally; the player's
    // number in TargetActors names the one receiver.
    RPCInternal(view, methodName, RpcTarget::Others, targetPlayer, parameters);
}

void CorvidNetwork::RPCInternal(CorvidNetworkView* view, std::string_view methodName, RpcTarget target,
                                Player* player, const Value& parameters)
{
    if (view->ViewID() < 1)
    {
        LogUtils::Error("Illegal view ID:" + std::to_string(view->ViewID()) +
                        " method: " + std::string(methodName) + " GO:" + ObjectName(view->GetSceneObject()));
    }
    // Kept bodies, one per nesting level (a call run locally may call again), so that the
    // argument copy reuses the capacity of the last call. Main thread only.
    static std::deque<NetworkRpcEvent> bodies;
    // Number of calls now in progress, and so the index of the first free body. It is 0 for an
    // outermost call and 1 for a call made by a method which that one runs locally.
    static std::size_t depth = 0;
    // Grows only when a new nesting depth is reached. A deque keeps references to its elements
    // valid when one is added at the end, so the outer call's body survives this; a vector could
    // move it.
    if (bodies.size() <= depth)
    {
        bodies.emplace_back();
    }
    NetworkRpcEvent& body = bodies[depth];
    // Takes the slot now and gives it back on every way out, the early return for an unknown
    // target and an exception from a called method included. The reference above is bound before
    // the increase, so it stays on this call's slot.
    struct Nesting
    {
        std::size_t& depth;
        ~Nesting() { --depth; }
    } nesting{++depth};
    // The bodies are reused, so each field has to be set anew; one left out would carry the value
    // of an earlier call.
    body.ViewId = view->ViewID();
    body.SenderActorNr = LocalActorNumber();
    body.ServerTimestamp = ServerTimestamp();
    body.MethodName = methodName;
    // Receivers look the method up by this hash, in RPCMethodCache, and then compare the name as
    // well.
    body.MethodHashCode = RPCMethodCache::GetStableHashCode(methodName);
    body.Target = target;
    // Holds exactly one entry: the player's actor number, or 0 when no single player is meant.
    body.TargetActors.assign(1, player ? player->ActorNumber() : 0);
    body.Parameters = parameters;
    // Lets the receiver reject a call that belongs to another prefix than its own view has now.
    body.Prefix = static_cast<std::int16_t>(view->Prefix());

    const bool offline = OfflineMode();
    // Sending and running locally are decided separately. Offline the sending does nothing, so All
    // still runs here, while Others has no effect.
    bool runLocally = false;
    switch (target)
    {
    case RpcTarget::All:
        // The target is narrowed before sending because the sender runs the call itself below;
        // sent as All it could reach the sender a second time.
        body.Target = RpcTarget::Others;
        RaiseRpcEventInternal(body);
        runLocally = true;
        break;
    case RpcTarget::Others:
        RaiseRpcEventInternal(body);
        break;
    case RpcTarget::MasterClient:
        // Goes one way or the other: the master runs the call itself without sending, everyone
        // else sends it.
        if (IsMasterClient())
        {
            runLocally = true;
        }
        else
        {
            RaiseRpcEventInternal(body);
        }
        break;
    case RpcTarget::AllBuffered:
        // Same split as for All, with the buffered form for the others.
        body.Target = RpcTarget::OthersBuffered;
        RaiseRpcEventInternal(body);
        runLocally = true;
        break;
    case RpcTarget::OthersBuffered:
        RaiseRpcEventInternal(body);
        break;
    case RpcTarget::AllViaServer:
        // Here the sender is meant to get its own call back from the server, in order with
        // everybody else, so it does not run it now. Offline no server answers, and the call runs
        // locally instead.
        body.Target = RpcTarget::All;
        RaiseRpcEventInternal(body);
        runLocally = offline;
        break;
    case RpcTarget::AllBufferedViaServer:
        body.Target = RpcTarget::AllBuffered;
        // Run directly rather than through runLocally; the sending that follows does nothing
        // offline, so the call runs once.
        if (offline)
        {
            ExecuteRpc(body, false);
        }
        RaiseRpcEventInternal(body);
        break;
    default:
        LogUtils::Error("Unsupported target enum: " + std::to_string(static_cast<int>(target)));
        // Leaves before the local run, so an unknown target is neither sent nor executed.
        return;
    }
    // Marked as not received: a local call skips the direction checks and reports no sender.
    if (runLocally)
    {
        ExecuteRpc(body, false);
    }
}

bool CorvidNetwork::RaiseRpcEventInternal(const NetworkRpcEvent& body)
{
    // False offline is the normal case, and RPCInternal does not look at the result; it relies on
    // this quiet return to use the same path online and offline.
    if (OfflineMode())
    {
        return false;
    }
    if (!InRoom())
    {
        LogUtils::Warning(
            "RaiseEvent(200) failed. Your event is not being sent! Check if your are in a Room");
        return false;
    }
    return NetworkingClient()->OpRaiseRpcEvent(body);
}

bool CorvidNetwork::ReceivedRpcAllowed(const NetworkRpcEvent& rpcEvent, RpcDirection direction,
                                       const std::string& methodName, CorvidNetworkView& view)
{
    // Judges one direction of a received call; each refusal is reported to the authority with
    // method, view and sender. ExecuteRpc asks once per direction, so a refusal is reported once
    // however many methods share it.
    RpcAuthority& authority = Authority();
    const std::int32_t sender = rpcEvent.SenderActorNr;
    const std::int32_t server = ServerPlayerNr();
    switch (direction)
    {
    case RpcDirection::Command:
        // The server commands every object, its own calls to itself included (a phone's character that
        // loses its balance in the server's world).
        if (LocalActorNumber() == server && sender != server && sender != view.OwnerActorNr() &&
            sender != view.ControllerActorNr())
        {
            authority.Refuse(AuthorityRefusal::CommandNotFromOwner,
                             methodName + " on view " + std::to_string(view.ViewID()) + " from actor " +
                                 std::to_string(sender));
            return false;
        }
        return true;
    case RpcDirection::ClientRpc:
    case RpcDirection::TargetRpc:
        // Both directions lead from the server to clients, so any other sender is refused,
        // whatever its relation to the view.
        if (sender != server)
        {
            authority.Refuse(AuthorityRefusal::ServerCallNotFromServer,
                             methodName + " on view " + std::to_string(view.ViewID()) + " from actor " +
                                 std::to_string(sender));
            return false;
        }
        return true;
    case RpcDirection::Unrestricted:
        break;
    }
    return true;
}

namespace
{
// Sender of the received call that is now running, or -1 outside of one and during a local call.
std::int32_t rpcSenderActorNr = -1;
// Sets the sender for one ExecuteRpc and restores the earlier value at its end. If a call from
// actor 5 runs a local call, the number goes from 5 to -1 and back to 5, so the rest of the outer
// method still sees its own sender. Copying is disabled, since a second destructor would restore
// the value at the wrong time.
struct RpcSenderScope
{
    explicit RpcSenderScope(std::int32_t sender) : previous(rpcSenderActorNr) { rpcSenderActorNr = sender; }
    ~RpcSenderScope() { rpcSenderActorNr = previous; }
    RpcSenderScope(const RpcSenderScope&) = delete;
    RpcSenderScope& operator=(const RpcSenderScope&) = delete;
    std::int32_t previous;
};
} // namespace

std::int32_t CorvidNetwork::RpcSenderActorNr()
{
    // Meaningful only while a called method runs; one that needs the sender later has to keep the
    // number itself.
    return rpcSenderActorNr;
}

void CorvidNetwork::ExecuteRpc(const NetworkRpcEvent& rpcEvent, bool received)
{
    // Set before the first return, and undone on each of them by the destructor.
    const RpcSenderScope senderScope(received ? rpcEvent.SenderActorNr : -1);
    CorvidNetworkView* view = GetNetworkView(rpcEvent.ViewId);
    if (!view)
    {
        LogUtils::Error("Could not find view with ID {0}. Is it destroyed?", rpcEvent.ViewId);
        return;
    }
    const std::int32_t prefix = view->Prefix();
    if (prefix != rpcEvent.Prefix)
    {
        LogUtils::Error("Received RPC \"" + std::to_string(rpcEvent.MethodHashCode) + "\" on viewID " +
                        std::to_string(rpcEvent.ViewId) + " with a prefix of " +
                        std::to_string(rpcEvent.Prefix) + ", our prefix is " + std::to_string(prefix) +
                        ". The RPC has been ignored.");
        return;
    }
    // The flag is cleared after the refresh. An empty list is refreshed every time, so components
    // added later are found even if nobody set the flag.
    if (view->shouldRefreshRpcComponentCache || view->RpcComponents.empty())
    {
        view->RefreshRpcComponentCache();
        view->shouldRefreshRpcComponentCache = false;
    }

    // Arguments come packed in one ObjectArray. Any other content counts as no arguments and fits
    // only methods without parameters, whereas an empty array is still an argument list, of length
    // 0.
    const ObjectArray* array = rpcEvent.Parameters.Get<ObjectArray>();
    const bool hasArguments = array != nullptr;
    const std::span<const Value> arguments =
        array ? std::span<const Value>(array->items) : std::span<const Value>();
    const std::string* resolvedName = nullptr;
    // Counts methods that matched by name and passed the checks; invoked counts those whose
    // arguments fitted too. Their difference selects the message at the end.
    int found = 0;
    int invoked = 0;
    // Received calls: each method is judged by its own direction (declared or by pattern), each
    // direction once per call.
    unsigned allowedDirections = 0;
    unsigned refusedDirections = 0;
    for (const RpcComponent& entry : view->RpcComponents)
    {
        // An entry can outlive its component; it is reported and skipped, and the remaining
        // components still get the call.
        Engine::Component* component = entry.component.Get();
        if (!component)
        {
            LogUtils::Error("A script component is missing on the objects of " +
                            ObjectName(view->GetSceneObject()));
            continue;
        }
        const RpcClassMethods& methods =
            RPCMethodCache::GetOrSetRpcMethodsCache(entry.callable->CorvidRpcMethods());
        if (methods.Methods().empty())
        {
            continue;
        }
        // The name comes from the hash in the event, not from the event's own text. An unknown
        // hash leaves resolvedName null, and the call ends as not found.
        const std::string* name = RPCMethodCache::NameOf(rpcEvent.MethodHashCode);
        if (!name)
        {
            continue;
        }
        resolvedName = name;
        if (name->empty())
        {
            LogUtils::Error("Malformed RPC; this should never occur.");
            continue;
        }
        for (const RpcMethod& method : methods.Methods())
        {
            // The hash is the quick test; the name comparison keeps two names with the same hash
            // apart.
            if (method.HashCode() != rpcEvent.MethodHashCode || method.Name() != *name)
            {
                continue;
            }
            if (received)
            {
                const RpcDirection direction = Authority().EffectiveDirection(method);
                // Each direction has its own bit, 1 shifted by its value, so a value of 2 gives 4.
                // The two masks remember the verdict and spare later methods of the same direction
                // a second check and a second refusal.
                const unsigned bit = 1u << static_cast<unsigned>(direction);
                if ((refusedDirections & bit) != 0)
                {
                    continue;
                }
                if ((allowedDirections & bit) == 0)
                {
                    if (!ReceivedRpcAllowed(rpcEvent, direction, *name, *view))
                    {
                        refusedDirections |= bit;
                        continue;
                    }
                    allowedDirections |= bit;
                }
            }
            // Counted before the arguments are examined, so that a wrong argument list is later
            // reported as such and not as a missing method.
            ++found;
            // Invoke returns the index of the first argument that does not fit; a negative value
            // means the method was called.
            int mismatch = -1;
            if (hasArguments)
            {
                // An equal count wins over the array form. Three arguments to a method with a
                // single array parameter do not match in count, 1 against 3, so the packed array
                // is handed over whole as its one argument.
                if (method.ParameterCount() == arguments.size())
                {
                    mismatch = method.Invoke(*component, arguments);
                }
                else if (method.TakesOneArray())
                {
                    mismatch = method.Invoke(*component, std::span<const Value>(&rpcEvent.Parameters, 1));
                }
                else
                {
                    continue;
                }
            }
            else if (method.ParameterCount() == 0)
            {
                mismatch = method.Invoke(*component, {});
            }
            else
            {
                continue;
            }
            if (mismatch >= 0)
            {
                LogUtils::Error("RPC method '" + *name + "' argument " + std::to_string(mismatch) +
                                " does not fit the parameter type on " + ObjectName(view->GetSceneObject()) +
                                "; not called.");
                // Already reported with the argument's index, and not counted as invoked.
                continue;
            }
            ++invoked;
        }
    }
    // A refused call was logged with its refusal.
    if (invoked == 1 || (found == 0 && refusedDirections != 0))
    {
        return;
    }
    const std::string name = resolvedName ? *resolvedName : std::string();
    // All matching methods have already run by now; the error only reports that more than one did.
    if (invoked > 1)
    {
        LogUtils::Error("RPC method '" + name + "' found " + std::to_string(found) +
                        "x on object with CorvidView " + std::to_string(rpcEvent.ViewId) +
                        ". Only one component should implement it.");
    }
    else if (found > 0)
    {
        LogUtils::Error("RPC method '" + name + "' found on object with CorvidView " +
                        std::to_string(rpcEvent.ViewId) + " but has wrong parameters. ");
    }
    else
    {
        LogUtils::Error("RPC method '" + name + "' not found on object with CorvidView " +
                        std::to_string(rpcEvent.ViewId) + ".");
    }
}

void CorvidNetwork::OpCleanRpcBuffer(CorvidNetworkView* view)
{
    // Without a game server connection there is no buffer to clean, so the call ends quietly.
    if (OfflineMode() || !NetworkingClient() || !NetworkingClient()->GameServerPeer)
    {
        return;
    }
    // The request names the client and the view, and goes out reliably because nothing here would
    // repeat a lost one.
    CleanRpcBufferBody body;
    body.clientId = NetworkingClient()->ID();
    body.viewId = view->ViewID();
    MessageWriter writer;
    body.Write(writer);
    MessagePtr message = Message::Create(OperationCode::CleanRPCBuffer, writer);
    NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

} // namespace Corvid::Network
