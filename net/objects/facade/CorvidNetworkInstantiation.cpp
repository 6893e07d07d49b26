// Network instantiation of templates, its checks on received instantiations, and network removal.
#include "net/objects/facade/CorvidNetwork.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetworkInternal.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/NetworkExtensions.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

using FacadeDetail::ApplicationQuitting;

// --- instantiation and removal ---

Engine::SceneObject* CorvidNetwork::Instantiate(const std::string& templateName,
                                                const Engine::Vector3& position,
                                                const Engine::Quaternion& rotation, std::uint8_t group,
                                                const Value& data)
{
    // Without a room the call ends here, before a template object is built or a view ID is taken.
    // Callers get null and have to test for it.
    if (!CurrentRoom())
    {
        LogUtils::Error("Can not Instantiate before the client joined/created a room.");
        return nullptr;
    }
    InstantiateParameters parameters;
    parameters.templateName = templateName;
    parameters.position = position;
    parameters.rotation = rotation;
    parameters.group = group;
    parameters.data = data;
    parameters.objLevelPrefix = CurrentLevelPrefix();
    // The local actor number is what makes NetworkInstantiate treat the object as its own, so it
    // allocates the view IDs and sends the event. That is why viewIDs stays empty here.
    parameters.actorNumber = LocalActorNumber();
    parameters.timestamp = ServerTimestamp();
    return NetworkInstantiate(parameters, false);
}

// Differs from Instantiate in the flag it passes on: with true, the view IDs come from block 0
// instead of the local actor's block, and the event is marked as a room object.
Engine::SceneObject* CorvidNetwork::InstantiateRoomObject(const std::string& templateName,
                                                          const Engine::Vector3& position,
                                                          const Engine::Quaternion& rotation,
                                                          std::uint8_t group, const Value& data)
{
    if (!CurrentRoom())
    {
        LogUtils::Error("Can not Instantiate before the client joined/created a room.");
        return nullptr;
    }
    // Receivers accept IDs of block 0 from the master client alone, so a room object made by
    // another client would be refused by them. The call returns null without a log line.
    if (!IsMasterClient())
    {
        return nullptr;
    }
    InstantiateParameters parameters;
    parameters.templateName = templateName;
    parameters.position = position;
    parameters.rotation = rotation;
    parameters.group = group;
    parameters.data = data;
    parameters.objLevelPrefix = CurrentLevelPrefix();
    parameters.actorNumber = LocalActorNumber();
    parameters.timestamp = ServerTimestamp();
    return NetworkInstantiate(parameters, true);
}

// Turns a received event into the same parameters a local call builds, so that both kinds share
// one build path. The IDs, the level prefix and the timestamp are the sender's, not local values.
Engine::SceneObject* CorvidNetwork::NetworkInstantiate(const InstantiateEvent& instantiateEvent,
                                                       bool roomObject)
{
    InstantiateParameters parameters;
    parameters.templateName = instantiateEvent.templateName;
    parameters.position = ToEngine(instantiateEvent.position);
    parameters.rotation = ToEngine(instantiateEvent.rotation);
    parameters.group = 0;
    parameters.data = instantiateEvent.data;
    parameters.objLevelPrefix = instantiateEvent.levelPrefix;
    parameters.viewIDs = instantiateEvent.viewIDs;
    parameters.actorNumber = instantiateEvent.senderActorNr;
    parameters.timestamp = instantiateEvent.serverTimestamp;
    // This flag switches on the two guards of the shared path: an event that carries the local
    // actor number is dropped, and others have to pass ReceivedInstantiateAllowed.
    parameters.fromNet = true;
    return NetworkInstantiate(parameters, roomObject);
}

// Decides on a received instantiation before anything is built, so a refused one leaves no object
// behind. The view IDs have to lie in a block the sender may use, and the template has to be open
// to clients unless the server sent it. An empty ID list passes the loop here; NetworkInstantiate
// rejects it later, because the list is then shorter than the list of views.
bool CorvidNetwork::ReceivedInstantiateAllowed(const InstantiateParameters& parameters, bool roomObject)
{
    RpcAuthority& authority = Authority();
    const std::int32_t sender = parameters.actorNumber;
    const Room* room = CurrentRoom();
    // Without a room this is false, so a room object that brings view IDs is refused.
    const bool fromMaster = room && room->MasterClientId() == sender;
    for (const std::int32_t id : parameters.viewIDs)
    {
        // An ID is its block times MAX_VIEW_IDS plus a number within the block. With a block size
        // of 1000, for instance, ID 2003 gives block 2 and sub 3: accepted from actor 2, refused
        // from actor 3. As a room object it is refused from both, since that needs block 0.
        const std::int32_t block = id / MAX_VIEW_IDS;
        const std::int32_t sub = id % MAX_VIEW_IDS;
        // The test for sub above 0 rejects the first number of a block, which would be 2000 in
        // that example, and also negative IDs, because the C++ remainder keeps the sign of the
        // dividend.
        const bool inBlock = sub > 0 && (roomObject ? (block == 0 && fromMaster) : block == sender);
        if (!inBlock)
        {
            // One ID outside the block refuses the whole object. The remaining IDs are not looked
            // at.
            authority.Refuse(AuthorityRefusal::InstantiateOutsideBlock,
                             parameters.templateName + " with view id " + std::to_string(id) +
                                 " from actor " + std::to_string(sender));
            return false;
        }
    }
    // The server's own number skips the template check, but its view IDs have been through the
    // loop above like those of other senders.
    if (sender != ServerPlayerNr() && !authority.ClientMayInstantiate(parameters.templateName))
    {
        authority.Refuse(AuthorityRefusal::TemplateNotAllowed,
                         parameters.templateName + " from actor " + std::to_string(sender));
        return false;
    }
    return true;
}

// Builds the object for local calls and for received events. Own objects get fresh view IDs and
// are announced, received ones take the IDs of the event. The parameters come by reference because
// the IDs are written back into them, where SendInstantiate and the callbacks read them.
Engine::SceneObject* CorvidNetwork::NetworkInstantiate(InstantiateParameters& parameters, bool roomObject)
{
    const std::int32_t local = LocalActorNumber();
    LogUtils::Log("NetworkInstantiate,parameters.actorNumber:{0};LocalPlayer.ActorNumber:{1};fromNet:{2}",
                  parameters.actorNumber, local, parameters.fromNet ? "True" : "False");
    const bool own = parameters.actorNumber == local;
    // The object of an own event was already built by the local call. Building it again would give
    // a second copy with the same view IDs.
    if (own && parameters.fromNet)
    {
        return nullptr;
    }
    if (parameters.fromNet && !ReceivedInstantiateAllowed(parameters, roomObject))
    {
        return nullptr;
    }
    Engine::SceneObject* object =
        TemplatePool().Instantiate(parameters.templateName, parameters.position, parameters.rotation);
    if (!object)
    {
        LogUtils::Error("Failed to network-Instantiate: ");
        return nullptr;
    }
    CorvidNetworkState& state = State();
    std::vector<CorvidNetworkView*> views;
    // The order of this list matters: view i gets viewIDs[i] here and on the other clients. A
    // template whose views are found in another order elsewhere would have its IDs paired with the
    // wrong views.
    NetworkExtensions::GetNetworkViewsInChildren(*object, views);
    if (views.empty())
    {
        LogUtils::Error(
            "NetworkManager.Instantiate() can only instantiate objects with a NetworkView component.");
        return nullptr;
    }
    if (own)
    {
        // The list is sized to the views found, so an object with three views takes three IDs.
        parameters.viewIDs.assign(views.size(), 0);
        for (std::size_t i = 0; i < views.size(); ++i)
        {
            // The block chosen here has to agree with ReceivedInstantiateAllowed: block 0 for room
            // objects, otherwise the block of the creating actor. If one side changes alone,
            // receivers refuse the object.
            parameters.viewIDs[i] = AllocateViewID(roomObject ? 0 : parameters.actorNumber);
        }
    }
    else if (parameters.viewIDs.size() < views.size())
    {
        // Both copies come from one template; a shorter list cannot name every view.
        LogUtils::Error("Failed to network-Instantiate " + parameters.templateName + ": " +
                        std::to_string(parameters.viewIDs.size()) + " view ids for " +
                        std::to_string(views.size()) + " views.");
        // The object is already built at this point, so it goes back through the pool that made
        // it. A list longer than the views is accepted, and its surplus IDs stay unused.
        TemplatePool().Destroy(object);
        return nullptr;
    }
    for (std::size_t i = 0; i < views.size(); ++i)
    {
        CorvidNetworkView* view = views[i];
        // An object from the pool may carry values of an earlier use, so the old ID, the awake
        // flag and the last data sent are cleared first. The new ID is set after the prefix and
        // the instantiation data, so that code run by the ID setter finds them in place.
        view->SetViewID(0);
        view->didAwake = false;
        // All views of the object share the first view's ID as their instantiation ID. With the
        // IDs 2001, 2002 and 2003, each of the three views gets 2001. The removal message names
        // the object by this number.
        view->InstantiationId = parameters.viewIDs[0];
        view->SetInstantiationData(parameters.data);
        view->lastOnSerializeDataSent.clear();
        // Removal and cleanup read this flag to tell instantiated objects from those that belong
        // to the scene.
        view->isRuntimeInstantiated = true;
        view->SetPrefix(parameters.objLevelPrefix);
        view->SetViewID(parameters.viewIDs[i]);
        view->Group = parameters.group;
    }
    if (own)
    {
        // The event goes out before the object is activated, so anything its components send on
        // activation follows the event that creates their views on the other clients.
        SendInstantiate(parameters, roomObject);
    }
    object->SetActive(true);
    // Templates found to have no instantiate callback are remembered by name, which saves the
    // component lookup next time. The entry holds for later objects of that name too, so a
    // callback component added to one of them afterwards is not called.
    if (state.TemplatesWithoutInstantiateCallback.count(parameters.templateName) != 0)
    {
        return object;
    }
    const std::vector<INetworkInstantiateCallbacks*> callbacks =
        object->GetComponents<INetworkInstantiateCallbacks>();
    if (callbacks.empty())
    {
        state.TemplatesWithoutInstantiateCallback.insert(parameters.templateName);
        return object;
    }
    // By now the views have their IDs and the object is active, so a callback can use both. It
    // also sees the IDs allocated above.
    for (INetworkInstantiateCallbacks* callback : callbacks)
    {
        callback->OnNetworkInstantiate(parameters);
    }
    return object;
}

// Packs the parameters of an own object into the event for the other clients. The view IDs must
// have been allocated before, since they are copied as they stand.
void CorvidNetwork::SendInstantiate(const InstantiateParameters& parameters, bool roomObject)
{
    InstantiateEvent body;
    body.senderActorNr = LocalActorNumber();
    body.templateName = parameters.templateName;
    body.position = ToCorvidVector3(parameters.position);
    body.rotation = ToCorvidQuaternion(parameters.rotation);
    // The same value the views hold as InstantiationId, so a later removal by that number matches
    // this event.
    body.instantiateId = parameters.viewIDs.empty() ? 0 : parameters.viewIDs[0];
    body.serverTimestamp = ServerTimestamp();
    body.viewIDs = parameters.viewIDs;
    body.group = parameters.group;
    body.isRoomObject = roomObject;
    body.levelPrefix = parameters.objLevelPrefix;
    body.data = parameters.data;
    // A failure here drops the event alone. The caller does not learn of it and goes on to
    // activate the local object.
    if (!InRoom())
    {
        LogUtils::Warning(
            "RaiseEvent(202) failed. Your event is not being sent! Check if your are in a Room");
        return;
    }
    // In offline mode there is nobody to tell, and the local object is complete without the event.
    if (OfflineMode())
    {
        return;
    }
    NetworkingClient()->OpRaiseInstantiateEvent(body);
}

// Outside a room the removal is local: no ownership test and no message to the server.
void CorvidNetwork::Destroy(Engine::SceneObject* object)
{
    RemoveInstantiatedObject(object, !InRoom());
}

void CorvidNetwork::Destroy(CorvidNetworkView* view)
{
    if (!view)
    {
        LogUtils::Error("Destroy(targetNetworkView) failed, cause targetNetworkView is null.");
        return;
    }
    // Removes the view's root object, as Destroy of the object does.
    Engine::SceneObject* object = view->GetSceneObject();
    // The climb ends at the topmost transform, whether or not that object has a view. A view on a
    // child two levels down therefore removes the whole hierarchy above it as well.
    Engine::Transform* root = object ? object->GetTransform() : nullptr;
    while (root && root->GetParent())
    {
        root = root->GetParent();
    }
    // If the view has no scene object, null is passed on, and RemoveInstantiatedObject logs it.
    Destroy(root ? root->GetSceneObject() : nullptr);
}

// Tells the server to drop the object. It has to run while the root view still holds its IDs, thus
// before the local cleanup. The root view must not be null.
void CorvidNetwork::ServerCleanInstantiateAndDestroy(CorvidNetworkView* rootView)
{
    if (OfflineMode() || !NetworkingClient() || !NetworkingClient()->GameServerPeer)
    {
        return;
    }
    DeInstantiateBody body;
    body.clientId = NetworkingClient()->ID();
    // The flag tells which kind of number follows: the shared instantiation ID for an object made
    // at runtime, or the view's own ID for one that belongs to the scene.
    body.isSceneObject = !rootView->isRuntimeInstantiated;
    body.id = rootView->isRuntimeInstantiated ? rootView->InstantiationId : rootView->ViewID();
    MessageWriter writer;
    body.Write(writer);
    MessagePtr message = Message::Create(OperationCode::DeInstantiate, writer);
    NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

// The one path by which objects leave: check the right to remove, tell the server, clean the
// views, then hand the object to the pool. With localOnly the check and the messages are skipped,
// which suits cleanup outside a room.
void CorvidNetwork::RemoveInstantiatedObject(Engine::SceneObject* object, bool localOnly)
{
    if (ApplicationQuitting())
    {
        return;
    }
    if (!object)
    {
        LogUtils::Error("Failed to 'network-remove' GameObject because it's null.");
        return;
    }
    CorvidNetworkState& state = State();
    // A removal may run while another one walks the scratch list.
    std::vector<CorvidNetworkView*> views;
    // Taking the list out of the state leaves an empty one there for a nested removal, started for
    // instance from OnPreNetDestroy. Swapping it back at the end keeps its memory for reuse.
    views.swap(state.foundNVs);
    NetworkExtensions::GetNetworkViewsInChildren(*object, views);
    if (views.empty())
    {
        LogUtils::Error(
            "Failed to 'network-remove' GameObject because has no CorvidNetworkView components: " +
            object->GetName());
        state.foundNVs.swap(views);
        return;
    }
    // The first view stands for the whole object: its controller decides whether removal is
    // permitted, and its creator decides which child views go with it.
    CorvidNetworkView* root = views[0];
    if (!localOnly)
    {
        if (!root->IsMine())
        {
            Authority().Refuse(
                AuthorityRefusal::RemovalNotByController,
                "Failed to 'network-remove' GameObject. Client is neither owner nor MasterClient "
                "taking over for owner who left: " +
                    root->ToString());
            views.clear();
            state.foundNVs.swap(views);
            return;
        }
        ServerCleanInstantiateAndDestroy(root);
    }
    const std::int32_t creator = root->CreatorActorNr();
    // Runs from the last view to the first, so the root is cleaned last and is still intact when
    // it is passed to OnPreNetDestroy of its children.
    for (std::size_t i = views.size(); i-- > 0;)
    {
        CorvidNetworkView* view = views[i];
        if (!view->GetSceneObject())
        {
            continue;
        }
        // An object of another creator that was parented under this one is detached and lives on.
        // If actor 3's item hangs under actor 2's object, removing the latter leaves the item in
        // the scene. The root itself is exempt by its index.
        if (i != 0 && view->CreatorActorNr() != creator)
        {
            view->GetTransform()->SetParent(nullptr, true);
            continue;
        }
        view->OnPreNetDestroy(root);
        // Views without an instantiation ID skip this local cleanup.
        if (view->InstantiationId > 0)
        {
            LocalCleanCorvidView(view);
        }
        if (!localOnly)
        {
            OpCleanRpcBuffer(view);
        }
    }
    // Emptied before it goes back, so that the shared list holds no pointers to views about to be
    // destroyed.
    views.clear();
    state.foundNVs.swap(views);
    object->SetActive(false);
    LogUtils::Log("Network destroy Instantiated GO: " + object->GetName() +
                  ", creator:" + std::to_string(creator));
    TemplatePool().Destroy(object);
}

// Handles two kinds of views: objects the actor created are removed, and objects the actor merely
// owns go back to their creator. If actor 2 leaves, an object created by 1 and owned by 2 returns
// to 1.
void CorvidNetwork::DestroyPlayerObjects(std::int32_t actorNr, bool localOnly)
{
    if (actorNr < 0)
    {
        LogUtils::Error("Failed to Destroy objects of playerId: " + std::to_string(actorNr));
        return;
    }
    // Objects are collected first and removed after the loop, because removal changes the views
    // being walked. Refs are used since removing one object can take another in the list with it,
    // hence the test of Get() below.
    std::vector<Engine::Ref<Engine::SceneObject>> objects;
    for (CorvidNetworkView* view : CorvidViewCollection())
    {
        if (!view || !view->GetSceneObject())
        {
            LogUtils::Error("Null view");
            continue;
        }
        if (view->CreatorActorNr() == actorNr)
        {
            Engine::SceneObject* object = view->GetSceneObject();
            // An object with several views turns up once per view but must be removed once.
            if (std::find(objects.begin(), objects.end(), object) == objects.end())
            {
                objects.emplace_back(object);
            }
            continue;
        }
        if (view->OwnerActorNr() == actorNr)
        {
            // Read before the owner changes, because the ownership event reports the previous one.
            Player* previous = view->Owner();
            view->SetOwnerActorNr(view->CreatorActorNr());
            view->SetControllerActorNr(view->CreatorActorNr());
            RaiseOwnershipTransfered(view, previous);
        }
    }
    for (const auto& object : objects)
    {
        if (object.Get())
        {
            RemoveInstantiatedObject(object.Get(), localOnly);
        }
    }
}

// Clears what was instantiated, without asking or telling the server. Objects that belong to the
// scene stay, as they lack the runtime flag.
void CorvidNetwork::LocalCleanupAnythingInstantiated(bool destroyObjects)
{
    CorvidNetworkState& state = State();
    if (destroyObjects)
    {
        std::vector<Engine::Ref<Engine::SceneObject>> objects;
        for (CorvidNetworkView* view : CorvidViewCollection())
        {
            if (view->isRuntimeInstantiated && view->GetSceneObject())
            {
                objects.emplace_back(view->GetSceneObject());
            }
        }
        for (const auto& object : objects)
        {
            if (object.Get())
            {
                RemoveInstantiatedObject(object.Get(), true);
            }
        }
    }
    // ID allocation starts over, for own IDs and for room object IDs alike.
    state.lastUsedViewSubId = 0;
    state.lastUsedViewSubIdStatic = 0;
}

} // namespace Corvid::Network
