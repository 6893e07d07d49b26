// PlayerItemBehaviour: the item effects relayed to every peer.
#include "player/items/PlayerItemBehaviour.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "framework/tables/ConfigManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemInternal.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>
#include <exception>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

namespace
{

// The part of the role's bone-rig name before its first underscore ("dinosaur" of "dinosaur_Bones").
std::string RoleTypeOf(uint32_t roleId)
{
    std::string skeleton;
    // An id without a usable skeleton entry falls back to the default name, so the caller gets a
    // role type instead of an exception.
    try
    {
        skeleton = ConfigManager::GetSkeleton(roleId);
    }
    catch (const std::exception&)
    {
        skeleton = ConfigManager::kDefaultSkeleton;
    }
    // A name without an underscore is returned whole. Only the first underscore counts: "a_b_c"
    // gives "a".
    const size_t cut = skeleton.find('_');
    return cut == std::string::npos ? skeleton : skeleton.substr(0, cut);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Effect relays

void PlayerItemBehaviour::SendToOthers(const char* method, const Value& arguments)
{
    // Without a view or outside a room nothing is sent and no error is raised, so callers can draw
    // locally first and call this unconditionally.
    CorvidNetworkView* view = corvidView();
    if (view != nullptr && CorvidNetwork::InRoom())
        view->RPC(method, Corvid::Network::RpcTarget::Others, arguments);
}

// The target includes the sender, so a caller must not also draw the effect itself or it would
// appear twice here.
void PlayerItemBehaviour::SendToAll(const char* method, const Value& arguments)
{
    CorvidNetworkView* view = corvidView();
    if (view != nullptr && CorvidNetwork::InRoom())
        view->RPC(method, Corvid::Network::RpcTarget::All, arguments);
}

// Draws on this peer directly and relays to the others, because SendToOthers does not come back to
// the sender. The position is converted to the network library's vector type for the trip.
void PlayerItemBehaviour::SpawnMagnetLineEffectAll(Vector3 position)
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->SpawnMagnetLineEffect(*GetSceneObject(), position);
    SendToOthers("RpcSpawnMagnetLineEffectClient",
                 Value(ObjectArray{{Value(Corvid::Network::ToCorvidVector3(position))}}));
}

void PlayerItemBehaviour::DestroyMagnetLineEffectAll()
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyMagnetLineEffect(*GetSceneObject());
    SendToOthers("RpcDestroyMagnetLineEffectClient", Value());
}

// Only the local drawing needs a controller; the relay goes out either way, and the other peers
// decide for themselves.
void PlayerItemBehaviour::SpawnImmuneAll()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->SpawnInvincibleEffect(*GetSceneObject());
    SendToOthers("RpcSpawnImmuneClient", Value());
}

void PlayerItemBehaviour::DestroyImmuneAll()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->DestroyInvincibleEffect(*GetSceneObject());
    SendToOthers("RpcDestroyImmuneClient", Value());
}

void PlayerItemBehaviour::SpawnIceCubeAll(float time)
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->SpawnIceCubeEffect(*GetSceneObject(), time);
    // The view id goes along because receivers compare it with their own and refuse a mismatch.
    SendToOthers("RpcSpawnIceCubeClient", Value(ObjectArray{{Value(OwnViewId()), Value(time)}}));
}

void PlayerItemBehaviour::DestroyIceCubeAll()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->DestroyIceCubeEffect(*GetSceneObject());
    SendToOthers("RpcDestroyIceCubeClient", Value());
}

// Draws nothing itself: SendToAll brings the relay back to this peer too, so the shock starts
// through RpcSpawnElectricShockClient everywhere. Outside a room, therefore, no shock appears.
void PlayerItemBehaviour::SpawnElectricShockAll(float time)
{
    if (Controller() == nullptr)
        return;
    PlayerBase* character = SelfPlayer();
    // Receivers accept the relay only if this id equals the view id of the slot it arrives at.
    const int32_t viewId = character != nullptr ? character->ViewId() : OwnViewId();
    SendToAll("RpcSpawnElectricShockClient", Value(ObjectArray{{Value(viewId), Value(time)}}));
}

void PlayerItemBehaviour::RpcSpawnMagnetLineEffectClient(Vector3 position)
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    // The peer with authority drew the line when it sent the relay. It leaves before the number
    // check, so it never counts a refusal for its own effect.
    if (presentation == nullptr || hasAuthority())
        return;
    if (!PlayerItemInternal::Finite(position))
        return Refuse(ItemRequestRefusal::NotANumber, "RpcSpawnMagnetLineEffectClient");
    presentation->SpawnMagnetLineEffect(*GetSceneObject(), position);
}

void PlayerItemBehaviour::RpcDestroyMagnetLineEffectClient()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && !hasAuthority())
        presentation->DestroyMagnetLineEffect(*GetSceneObject());
}

// Skipped on the peer with authority, which already shows the effect from SpawnImmuneAll.
void PlayerItemBehaviour::RpcSpawnImmuneClient()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && !hasAuthority())
        presentation->SpawnInvincibleEffect(*GetSceneObject());
}

void PlayerItemBehaviour::RpcDestroyImmuneClient()
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyInvincibleEffect(*GetSceneObject());
}

void PlayerItemBehaviour::RpcSpawnElectricShockClient(int32_t viewId, float time)
{
    // Sent through this character's own view: it may only name this character.
    if (viewId != OwnViewId())
        return Refuse(ItemRequestRefusal::NotOwnCharacter, "RpcSpawnElectricShockClient");
    // Must come before the clamp, which would turn an infinite time into the maximum and accept
    // it. Finite times are cut to the allowed range: -2 becomes 0.
    if (!std::isfinite(time))
        return Refuse(ItemRequestRefusal::NotANumber, "RpcSpawnElectricShockClient");
    ShowElectricShock(Engine::Mathf::Clamp(time, 0.0f, kMaxEffectSeconds));
}

// Applies the same two checks as the shock relay, and does so before looking for a presentation or
// controller, so bad values are counted even where nothing can be drawn.
void PlayerItemBehaviour::RpcSpawnIceCubeClient(int32_t viewId, float time)
{
    if (viewId != OwnViewId())
        return Refuse(ItemRequestRefusal::NotOwnCharacter, "RpcSpawnIceCubeClient");
    if (!std::isfinite(time))
        return Refuse(ItemRequestRefusal::NotANumber, "RpcSpawnIceCubeClient");
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->SpawnIceCubeEffect(*GetSceneObject(),
                                         Engine::Mathf::Clamp(time, 0.0f, kMaxEffectSeconds));
}

void PlayerItemBehaviour::RpcDestroyIceCubeClient()
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyIceCubeEffect(*GetSceneObject());
}

// Starts the effect, hides the character's meshes and sets the timer that undoes both. Without a
// walker there is nothing to hide, so nothing starts.
void PlayerItemBehaviour::ShowElectricShock(float time)
{
    AdvancedWalkerController* walker = Controller();
    if (walker == nullptr)
        return;
    // A shock that replaces a running one ends that one first.
    if (electricShockRoutine.IsRunning())
    {
        // If the old timer kept running, it would end the new shock early: a 3 second shock
        // replaced after 2 seconds by another of 3 would stop at 3 seconds instead of 5. A stopped
        // routine no longer cleans up, so its effect is removed by hand.
        StopRoutine(electricShockRoutine);
        RemoveElectricEffect();
    }
    const PlayerBase* character = SelfPlayer();
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->SpawnElectricShockEffect(*GetSceneObject(),
                                               RoleTypeOf(character ? character->RoleId() : 0));
    // Comes after the removal above, which shows the meshes again; in the other order a replaced
    // shock would leave the character visible.
    walker->ControlSMRShow(false);
    electricShockShown = true;
    // The handle is kept so that a later shock can tell that this one is still running and stop
    // it.
    electricShockRoutine = StartRoutine(ElectricShockRoutine(time));
}

// The cleanup runs only if the wait completes. Code that stops this routine early has to call
// RemoveElectricEffect itself, or the meshes stay hidden.
Engine::Routine PlayerItemBehaviour::ElectricShockRoutine(float time)
{
    co_await Engine::WaitForSecondsRealtime(time);
    RemoveElectricEffect();
}

// Undoes what ShowElectricShock did, whether the time ran out or a new shock took over. The walker
// and the presentation are checked separately, so the meshes come back even when there is no
// presentation.
void PlayerItemBehaviour::RemoveElectricEffect()
{
    electricShockShown = false;
    if (AdvancedWalkerController* walker = Controller())
        walker->ControlSMRShow(true);
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyElectricShockEffect(*GetSceneObject());
}

} // namespace Wobbly
