/*
 * Runs the doll's light cycle and freezes characters that move under red. The server's Init draws
 * the green and red waits, gives them to the RotateBehaviour and sends the same numbers to the
 * clients. Each turn comes back through EndStuck, which passes its index to
 * WoodenManLight::OnLightChange, opens or closes the red window through isStucking and, at the end
 * of a cycle, has the server call Init again. While the window is open, TriggerStay leads to
 * SelfStay, which freezes a character on the server and then on its owner's peer.
 */
#include "gear/modes/party/WoodenMan.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearCommon.h"
#include "gear/core/RotateBehaviour.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

// Turn indices as EndStuck receives them: 1 opens the red window, 2 closes it and 3 ends the
// cycle.
constexpr int32_t kRedOn = 1;
constexpr int32_t kRedOff = 2;
constexpr int32_t kCycleEnd = 3;
// This one is a position in wayPointList, not a turn index: the stayTime of the entry at index 3
// is the red wait.
constexpr size_t kRedWaypoint = 3;

// The player's name for the log, or the object's.
std::string NameOf(const Engine::SceneObject& characterObject)
{
    const PlayerBase* character = characterObject.GetComponent<PlayerBase>();
    if (character != nullptr && character->PlayerWrap())
        return character->PlayerWrap()->NickName();
    return characterObject.GetName();
}
} // namespace

void WoodenMan::OnCreated()
{
    rotateBehaviour = GetSceneObject()->GetComponentInChildren<RotateBehaviour>(true);
    RotateBehaviour* rotation = rotateBehaviour.Get();
    if (rotation == nullptr)
    {
        Engine::Log::Error("WoodenMan " + GetName() + ": no rotation component among its children");
        return;
    }
    if (rotation->wayPointList.size() < kMinWaypoints)
        Engine::Log::Error("WoodenMan " + GetName() + ": " + std::to_string(rotation->wayPointList.size()) +
                           " rotation waypoints, at least 5 are needed or the doll never turns");
    _turnStart = rotation->onStartRotate.Add([this](int32_t index) { EndStuck(index); });
    // The doll stands still until OnGameStart enables the rotation again.
    rotation->SetEnabled(false);
}

void WoodenMan::OnDestroyed()
{
    Unsubscribe();
    _CorvidGearBase::OnDestroyed();
}

// Handlers that capture this are taken off the static events, which outlive the doll, and off the
// rotation if it still exists. The ids are then zeroed, so no old one is used twice.
void WoodenMan::Unsubscribe()
{
    GameEventAdapter::OnServerGameStart.Remove(_serverInit);
    GameEventAdapter::OnServerGameStart.Remove(_serverStart);
    GameEventAdapter::OnClientGameStart.Remove(_clientStart);
    if (RotateBehaviour* rotation = rotateBehaviour.Get())
        rotation->onStartRotate.Remove(_turnStart);
    _serverInit = _serverStart = _clientStart = _turnStart = 0;
}

void WoodenMan::InitGearServer()
{
    // Two handlers hang on the same server event: Init prepares the waits, and OnGameStart records
    // positions and lets the doll turn. Clients subscribe only the second, since their waits
    // arrive by RPC.
    _serverInit = GameEventAdapter::OnServerGameStart.Add([this] { Init(); });
    _serverStart = GameEventAdapter::OnServerGameStart.Add([this] { OnGameStart(); });
}

void WoodenMan::InitGearClient()
{
    _clientStart = GameEventAdapter::OnClientGameStart.Add([this] { OnGameStart(); });
    // Under this parent, PR_root takes part in every turn of PY_root on the clients.
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform());
}

// The caller must have checked that rotateBehaviour is set. A list of three entries or fewer gets
// only the green wait.
void WoodenMan::WriteWaits(float green, float red)
{
    RotateBehaviour* rotation = rotateBehaviour.Get();
    rotation->startDelay = green;
    if (rotation->wayPointList.size() > kRedWaypoint)
        rotation->wayPointList[kRedWaypoint].stayTime = red;
}

void WoodenMan::Init()
{
    if (PY_root)
        PY_root->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    // Drawn once here and sent along below. A draw on each client would give other numbers, and
    // its doll would turn at other moments than the server's.
    const float green = Engine::Random::Range(minGreenLightStayTime, maxGreenLightStayTime);
    const float red = Engine::Random::Range(minRedLightStayTime, maxRedLightStayTime);
    if (RotateBehaviour* rotation = rotateBehaviour.Get())
    {
        WriteWaits(green, red);
        rotation->Init();
    }
    const CorvidNetworkView* view = GetComponent<CorvidNetworkView>();
    FloorGear::ClientRpc(
        *this, "RPCInitWoodenmanRotation",
        Value(ObjectArray{{Value(view != nullptr ? view->ViewID() : 0), Value(green), Value(red)}}));
}

void WoodenMan::OnGameStart()
{
    isGameStart = true;
    // Starts each game with fresh records. Only the server fills the list, so on a client it stays
    // empty.
    playerLastPostion.clear();
    if (isServer())
        if (PlayerManager* roster = PlayerManager::Instance())
            for (PlayerBase* character : roster->PlayingPlayerList())
                if (character != nullptr)
                    playerLastPostion.emplace_back(Engine::Ref<PlayerBase>(character),
                                                   character->GetTransform()->Position());
    if (RotateBehaviour* rotation = rotateBehaviour.Get())
        rotation->SetEnabled(true);
}

// Runs on every peer at the start of a turn. The index goes to the listeners first and unfiltered,
// so they also get 0, which changes nothing here.
void WoodenMan::EndStuck(int32_t pointIndex)
{
    WoodenManLight::OnLightChange.Invoke(pointIndex);
    if (pointIndex == kRedOn)
        isStucking = true;
    else if (pointIndex == kRedOff)
        isStucking = false;
    if (pointIndex != kCycleEnd || !isServer())
        return;
    // Prepares the next cycle before measuring; Init moves only the doll, so the distances are not
    // affected.
    Init();
    for (const auto& [recorded, start] : playerLastPostion)
    {
        PlayerBase* character = recorded.Get();
        if (character == nullptr)
            continue;
        const Engine::Vector3 now = character->GetTransform()->Position();
        // Only characters that are further along z than at the start count, but the length is the
        // full straight line: from (0, 0, 0) to (3, 0, 4) it is 5, and to (3, 0, -4) it is 0.
        const float run = now.z > start.z ? Engine::Vector3::Distance(now, start) : 0.0f;
        // The record holds across cycles, and an equal distance leaves the earlier holder in
        // place.
        if (run > maxdistance)
        {
            maxdistance = run;
            maxDistancePlayer = recorded;
        }
    }
}

// ---------------- the freeze ----------------

void WoodenMan::TriggerStay(Engine::Collider& collider)
{
    _CorvidGearBase::TriggerStay(collider);
    if (!isServer())
        return;
    AdvancedWalkerController* walker = GetCharacter(*collider.GetSceneObject());
    // Bots are left out of this contact path, as are characters without a record. SelfStay can
    // still handle a bot when it is called directly.
    if (walker == nullptr || GearCommon::IsAI(*walker) || FindRecord(*walker->GetSceneObject()) == nullptr)
        return;
    SelfStay(*walker->GetSceneObject());
}

// An entry counts only while its end time lies ahead, so expired ones that are still in the list
// do no harm.
bool WoodenMan::IsFrozenByDoll(const AdvancedWalkerController& walker) const
{
    const double now = Engine::Time::TimeSinceStartAsDouble();
    return std::any_of(_frozen.begin(), _frozen.end(),
                       [&](const auto& entry) { return entry.first.Get() == &walker && entry.second > now; });
}

void WoodenMan::SelfStay(Engine::SceneObject& characterObject)
{
    // Phones never decide: the server's targeted call freezes their own character.
    if (!isServer() || !isGameStart || !isStucking)
        return;
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || IsFrozenByDoll(*walker))
        return;
    using Walk = AdvancedWalkerController::WalkState;
    using Jump = AdvancedWalkerController::JumpState;
    // Walking or being in a jump counts as moving; a character that does neither may stay in the
    // trigger under red light.
    if (walker->walkState != Walk::walking && walker->jumpState != Jump::jumping)
        return;
    const double now = Engine::Time::TimeSinceStartAsDouble();
    // Clears out expired entries and destroyed walkers whenever someone is caught, which keeps the
    // list short. With an effectTime of 3, a catch at second 10 is stored as 13, and from 13 on
    // the same character can be caught again.
    std::erase_if(_frozen, [now](const auto& entry) { return !entry.first || entry.second <= now; });
    _frozen.emplace_back(Engine::Ref<AdvancedWalkerController>(walker), now + effectTime);
    // Once per freeze: a caught character is not checked again until its freeze ends.
    Engine::Log::Info("WoodenMan: the red light caught " + NameOf(characterObject) + " moving");
    Freeze(*walker);
    // The ice is asked for one second less than the freeze lasts.
    if (PlayerItemBehaviour* slot = characterObject.GetComponent<PlayerItemBehaviour>())
        slot->SpawnIceCubeAll(effectTime - 1.0f);
    if (GearCommon::IsAI(*walker))
        return;
    CorvidNetworkView* view = characterObject.GetComponent<CorvidNetworkView>();
    // The server's copy is already frozen at this point. The call goes only to an owner on another
    // peer; a host's own character would otherwise be frozen twice.
    if (view != nullptr && view->Owner() != nullptr && !view->IsMine())
        TargetRpc("TargetRpcWoodenManFreezeTarget", view->Owner(),
                  Value(ObjectArray{{Value(view->ViewID())}}));
}

// Shared by the server's copy and the owner's peer, so both hold the same state and each runs its
// own timers to end it.
void WoodenMan::Freeze(AdvancedWalkerController& walker)
{
    walker.jumpState = AdvancedWalkerController::JumpState::jumpEnd;
    walker.resetSpeed();
    walker.DisableInputButNotAnimation();
    // The same constant goes to WaitRestoreInput below and to RevokeAnimationSpeedScale on a
    // reset, so the three uses have to change together.
    walker.ApplyAnimationSpeedScale(kFrozenAnimationScale);
    walker.StopAni();
    // The server marks its copy itself; a phone tells the server through its own command.
    if (PlayerBase* character = walker.GetSceneObject()->GetComponent<PlayerBase>())
    {
        if (isServer())
            character->SetIsStuck(true);
        else
            character->PlayerStuck();
    }
    walker.SetIsBlockInputByServer(true);
    if (Engine::RagdollBehaviour* ragdoll = walker.GetRagdollBehaviour())
        ragdoll->canGetUp = false;
    // The freeze ends in two stages: with an effectTime of 3, the block and the ragdoll are
    // released after 2.8 seconds and the input comes back after 3. The first routine runs on the
    // doll, the second on the walker itself.
    StartRoutine(WaitResetIsBlockFlase(effectTime - 0.2f, Engine::Ref<AdvancedWalkerController>(&walker)));
    walker.StartRoutine(walker.WaitRestoreInput(effectTime, kFrozenAnimationScale));
}

void WoodenMan::TargetRpcWoodenManFreezeTarget(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
        return;
    // A peer freezes only a character it owns. Any other view id is counted in refusedFreezes and
    // logged, and nothing changes.
    if (!view->IsMine())
    {
        ++refusedFreezes;
        Engine::Log::Warning("WoodenMan: freeze for view " + std::to_string(viewId) +
                             " that is not this phone's");
        return;
    }
    if (AdvancedWalkerController* walker = view->GetComponent<AdvancedWalkerController>())
        Freeze(*walker);
}

// ---------------- resets ----------------

void WoodenMan::ResetIsBlockFlase(AdvancedWalkerController& walker)
{
    if (Engine::RagdollBehaviour* ragdoll = walker.GetRagdollBehaviour())
        ragdoll->canGetUp = true;
    walker.SetIsBlockInputByServer(false);
}

// Takes a Ref by value, because the walker can be destroyed during the wait; the routine then ends
// without touching it.
Engine::Routine WoodenMan::WaitResetIsBlockFlase(float waitTime, Engine::Ref<AdvancedWalkerController> walker)
{
    co_await Engine::WaitForSeconds(waitTime);
    if (AdvancedWalkerController* w = walker.Get())
        ResetIsBlockFlase(*w);
}

void WoodenMan::StartIgnoreWoodenMan(AdvancedWalkerController& walker)
{
    StartRoutine(startIgnoreWoodenMan(Engine::Ref<AdvancedWalkerController>(&walker)));
}

// Lets a character pass through the doll for kIgnoreSeconds. It covers one collider pair: the
// walker's own and the first one found under PY_root, inactive objects included.
Engine::Routine WoodenMan::startIgnoreWoodenMan(Engine::Ref<AdvancedWalkerController> walker)
{
    Engine::Collider* own = walker ? walker->GetComponent<Engine::Collider>() : nullptr;
    Engine::Collider* doll = PY_root ? PY_root->GetComponentInChildren<Engine::Collider>(true) : nullptr;
    if (own == nullptr || doll == nullptr)
        co_return;
    Engine::Ref<Engine::Collider> ownRef(own);
    Engine::Ref<Engine::Collider> dollRef(doll);
    Engine::Physics::IgnoreCollision(*own, *doll, true);
    co_await Engine::WaitForSeconds(kIgnoreSeconds);
    // Either collider may be gone after the wait, and the pair can only be restored while both
    // exist.
    if (ownRef && dollRef)
        Engine::Physics::IgnoreCollision(*ownRef.Get(), *dollRef.Get(), false);
}

void WoodenMan::DoPlayerResetInLevel32(int32_t viewId)
{
    if (!isServer())
        return;
    // Goes out to the clients with the view id, and each compares it with its own; only the owner
    // carries out the reset.
    FloorGear::ClientRpc(*this, "RPCDoPlayerResetInLevel32", Value(ObjectArray{{Value(viewId)}}));
}

void WoodenMan::RPCDoPlayerResetInLevel32(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr || !view->IsMine())
        return;
    AdvancedWalkerController* walker = view->GetComponent<AdvancedWalkerController>();
    PlayerItemBehaviour* slot = view->GetComponent<PlayerItemBehaviour>();
    // Both components are required before the first change, so a character is never left half
    // reset.
    if (walker == nullptr || slot == nullptr)
        return;
    // Ends a freeze early: collision with the doll is suspended, the input block and ragdoll are
    // released, the animation scale is revoked and the ice removed.
    StartIgnoreWoodenMan(*walker);
    ResetIsBlockFlase(*walker);
    walker->RevokeAnimationSpeedScale(kFrozenAnimationScale);
    slot->DestroyIceCubeAll();
}

void WoodenMan::RPCInitWoodenmanRotation(int32_t viewId, float green, float red)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    // The doll is found through the id sent and not through this. The server sends 0 when it has
    // no view, and the call does nothing if no doll is found.
    WoodenMan* doll = view != nullptr ? view->GetComponent<WoodenMan>() : nullptr;
    if (doll == nullptr || !doll->rotateBehaviour)
        return;
    if (doll->PY_root)
        doll->PY_root->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    // PR_root hangs under PY_root on clients, so both are set back to identity for the cycle to
    // begin in the same pose.
    if (doll->PR_root)
        doll->PR_root->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    // The waits are written before the rotation is initialised, in the same order as on the
    // server.
    doll->WriteWaits(green, red);
    doll->rotateBehaviour->Init();
}

void WoodenMan::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("effectTime", effectTime);
    f.Field("minGreenLightStayTime", minGreenLightStayTime);
    f.Field("maxGreenLightStayTime", maxGreenLightStayTime);
    f.Field("minRedLightStayTime", minRedLightStayTime);
    f.Field("maxRedLightStayTime", maxRedLightStayTime);
}

} // namespace Wobbly
