/*
 * Runs the bomb cycles on the server and sends their look to the clients by RPC. The game-start
 * event calls CreatBomb, which fills the static lists of carriers and bomb view ids and starts the
 * fuse that OnFrame counts down to Explode. The later steps are named Invokes, so that EndCycles
 * can cancel them when OnFrame finds that the level no longer plays. BombInLevel24 rewrites the
 * carrier list at a hand-over, so an explosion hits whoever holds a bomb at that moment. The list
 * must survive the explosion until KillBombCarriers has read it; the next cycle or the level's end
 * clears it.
 */
#include "gear/modes/party/BombCreatorLevel24.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/party/BombInLevel24.h"
#include "gear/modes/party/PartyLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

// The throw goes twice as far sideways as up in strength, and is applied as an acceleration, so
// the character's mass does not change it.
constexpr float kThrowRightScale = 1000.0f;
constexpr float kThrowUpScale = 500.0f;
// Must stay shorter than kNextCycleDelay, because the next CreatBomb clears the carriers that the
// removal still has to read.
constexpr float kKillDelay = 1.0f;
constexpr float kNextCycleDelay = 5.0f;
constexpr float kResetDelay = 1.0f;
// Invoke and CancelInvoke match by these names, so both sides use the same constants.
constexpr const char* kCreatBomb = "CreatBomb";
constexpr const char* kKillBombCarriers = "KillBombCarriers";
constexpr const char* kResetMaterial = "ResetMaterial";
} // namespace

void BombCreatorLevel24::OnStartInit()
{
    Engine::Physics::IgnoreLayerCollision(kThrownLayer, kThrownLayer, true);
    // The handler captures this, so OnDestroyed has to remove it before the object goes. Clients
    // may subscribe too, since CreatBomb returns at once off the server.
    _gameStart = GameEventAdapter::OnServerGameStart.Add([this] { CreatBomb(); });
    ResetMaterial();
}

void BombCreatorLevel24::OnDestroyed()
{
    GameEventAdapter::OnServerGameStart.Remove(_gameStart);
    _gameStart = 0;
    // Bombs ride on characters, which outlive the level's scene: they must not go on to the next level.
    if (isServer())
        DestroyBombs();
    // The lists are static and outlive this component. They are cleared after DestroyBombs, which
    // needs the ids to find the bombs.
    bombCarriers.clear();
    bombViewId.clear();
}

bool BombCreatorLevel24::LevelPlays()
{
    const CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
    return level != nullptr && level->IsGaming();
}

// Takes the share rounded down and compares it with the number of characters above WinnerNumber.
// With a share of 0.3 and 3 winners, 10 playing give 3 bombs against a rest of 7, a normal cycle;
// 4 playing give 1 against a rest of 1, the last cycle. With 2 playing the rest is -1, so the
// cycle is the last and has no bombs. isOver is only set here, never cleared.
int32_t BombCreatorLevel24::CycleBombCount(int32_t playing)
{
    int32_t count = static_cast<int32_t>(InstantiateBombPercent * static_cast<float>(playing));
    const int32_t rest = playing - WinnerNumber;
    if (count >= rest)
    {
        isOver = true;
        count = std::max(rest, 0);
    }
    return std::max(count, 0);
}

void BombCreatorLevel24::CreatBomb()
{
    if (!isServer() || isOver || !LevelPlays())
        return;
    // Set before any bomb is placed, so that EndCycles also stops a cycle that ends up with none.
    _cycling = true;
    bombCarriers.clear();
    bombViewId.clear();
    PlayerManager* roster = PlayerManager::Instance();
    const std::vector<PlayerBase*> playing =
        roster != nullptr ? roster->PlayingPlayerList() : std::vector<PlayerBase*>{};
    const int32_t n = static_cast<int32_t>(playing.size());
    const int32_t count = CycleBombCount(n);
    // Drawn without replacement: each character is tried once, and placement stops when none is left.
    std::vector<int32_t> candidates(playing.size());
    for (int32_t i = 0; i < n; ++i)
        candidates[static_cast<size_t>(i)] = i;
    int32_t placed = 0;
    while (placed < count && !candidates.empty())
    {
        const int32_t pick = Engine::Random::Range(0, static_cast<int32_t>(candidates.size()));
        const int32_t index = candidates[static_cast<size_t>(pick)];
        candidates.erase(candidates.begin() + pick);
        PlayerBase* drawn = playing[static_cast<size_t>(index)];
        const int32_t nr = drawn != nullptr ? drawn->GetPlayerNr() : -1;
        // Carriers are kept by player number, so a number may hold one bomb at most; a second
        // entry with the same number is passed over.
        if (drawn == nullptr || std::find(bombCarriers.begin(), bombCarriers.end(), nr) != bombCarriers.end())
            continue;
        // Later steps find the carrier by number, so a character that this lookup misses gets no
        // bomb. The loop then draws another candidate in its place.
        PlayerBase* character = roster->GetPlayingPlayer(nr);
        if (character == nullptr)
            continue;
        const Engine::Transform* at = character->GetTransform();
        Engine::SceneObject* bomb =
            CorvidNetwork::Instantiate(BombTemplate, at->Position() + OffsetForPlayer, at->Rotation());
        if (bomb == nullptr)
        {
            Engine::Log::Error("BombCreatorLevel24: the bomb template " + BombTemplate +
                               " did not instantiate");
            // Leaves only the placement loop: bombs already placed stay, and the fuse below still
            // starts.
            break;
        }
        bombCarriers.push_back(nr);
        ++placed;
        CorvidNetworkView* view = bomb->GetComponent<CorvidNetworkView>();
        if (view == nullptr)
            continue;
        // Bombs are remembered by view id rather than by pointer, so DestroyBombs can skip one
        // that no longer exists.
        bombViewId.push_back(view->ViewID());
        if (BombInLevel24* gear = bomb->GetComponent<BombInLevel24>())
            gear->Init(nr, OffsetForPlayer);
        const CorvidNetworkView* carrierView = character->View();
        // The argument order must match RpcInitBomb: bomb view id, carrier view id or an empty
        // value, player number.
        FloorGear::ClientRpc(
            *this, "RpcInitBomb",
            Value(ObjectArray{{Value(view->ViewID()),
                               carrierView != nullptr ? Value(carrierView->ViewID()) : Value(), Value(nr)}}));
    }
    // The fuse starts even when no bomb was placed, since its end is what schedules the next
    // cycle.
    curExplodeTime = Engine::Random::Range(MinExplodeTime, MaxExplodeTime);
    startCountDown = true;
}

void BombCreatorLevel24::OnFrame()
{
    if (!isServer())
        return;
    if (!LevelPlays())
    {
        // EndCycles clears the flag, so the clean-up runs once and not on each frame after the
        // level.
        if (_cycling)
            EndCycles();
        return;
    }
    if (!startCountDown)
        return;
    curExplodeTime -= Engine::Time::DeltaTime();
    if (curExplodeTime < 0.0f)
        Explode();
    // Explode leaves curExplodeTime below zero, so this branch follows in the same frame and stops
    // the fuse; otherwise the next frame would explode again.
    if (curExplodeTime < 0.0f)
    {
        startCountDown = false;
        Invoke(kResetMaterial, kResetDelay, [this] { ResetMaterial(); });
    }
    else if (curExplodeTime < kRedSeconds)
    {
        // Sent on each frame of the last five seconds with the time left, from which the client
        // works out the glow.
        FloorGear::ClientRpc(*this, "RpcComRed", Value(ObjectArray{{Value(curExplodeTime)}}));
    }
}

// Throws and records the carriers now and leaves their removal to KillBombCarriers. A carrier no
// longer found in play is skipped.
void BombCreatorLevel24::Explode()
{
    if (!isServer() || !LevelPlays())
        return;
    ISurviveFlow* flow = ISurviveFlow::Current();
    PlayerManager* roster = PlayerManager::Instance();
    for (const int32_t nr : bombCarriers)
    {
        PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(nr) : nullptr;
        if (character == nullptr)
            continue;
        character->GetSceneObject()->SetLayer(kThrownLayer);
        const Engine::Transform* t = character->GetTransform();
        const Engine::Vector3 push = t->Right() * kThrowRightScale + t->Up() * kThrowUpScale;
        // A character with a walker is pushed through it, and the rigidbody is used only without
        // one. Having neither does not spare the carrier from being recorded as a loser.
        if (AdvancedWalkerController* walker = character->GetComponent<AdvancedWalkerController>())
            walker->addAccelerationIgnoreMass(push);
        else if (Engine::Rigidbody* body = character->GetComponent<Engine::Rigidbody>())
            body->AddForce(push, Engine::ForceMode::Acceleration);
        if (flow != nullptr)
            flow->KillPlayerData(*character);
    }
    DestroyBombs();
    Invoke(kKillBombCarriers, kKillDelay, [this] { KillBombCarriers(); });
    // The last cycle ends the level here and schedules no further CreatBomb.
    if (isOver)
    {
        if (flow != nullptr)
            flow->GameSet();
    }
    else
    {
        Invoke(kCreatBomb, kNextCycleDelay, [this] { CreatBomb(); });
    }
}

// Ids without a view are skipped, and the list is emptied at the end, so a repeated call does
// nothing.
void BombCreatorLevel24::DestroyBombs()
{
    // A bomb rides as its carrier's child: off the carrier first, or the removal takes the view's root.
    for (const int32_t id : bombViewId)
        if (CorvidNetworkView* view = CorvidNetwork::GetNetworkView(id))
        {
            Engine::SceneObject* bomb = view->GetSceneObject();
            bomb->GetTransform()->SetParent(nullptr);
            CorvidNetwork::Destroy(bomb);
        }
    bombViewId.clear();
}

void BombCreatorLevel24::EndCycles()
{
    _cycling = false;
    startCountDown = false;
    // The pending steps are cancelled by name, including the material reset, which is done
    // directly below instead.
    CancelInvoke(kCreatBomb);
    CancelInvoke(kKillBombCarriers);
    CancelInvoke(kResetMaterial);
    // Counted before DestroyBombs empties the list, for the log line.
    const size_t live = bombViewId.size();
    DestroyBombs();
    bombCarriers.clear();
    ResetMaterial();
    Engine::Log::Info("BombCreatorLevel24: the level is over; the cycle ends with " + std::to_string(live) +
                      " bomb(s) destroyed");
}

// Second half of the elimination: Explode has already recorded these characters with
// KillPlayerData, and this takes their models out of play.
void BombCreatorLevel24::KillBombCarriers()
{
    // Carriers of an explosion just before the level's end stay as the level left them: losers still in
    // play.
    if (!LevelPlays())
        return;
    ISurviveFlow* flow = ISurviveFlow::Current();
    PlayerManager* roster = PlayerManager::Instance();
    if (flow == nullptr || roster == nullptr)
        return;
    // Taking a character out of play may change the playing list.
    const std::vector<int32_t> carriers = bombCarriers;
    for (const int32_t nr : carriers)
        if (PlayerBase* character = roster->GetPlayingPlayer(nr))
            flow->KillPlayerModel(*character);
}

// k runs from 0, black and dull, to 1, full red. The material is one shared object, so a single
// call changes every bomb that uses it.
void BombCreatorLevel24::Glow(float k)
{
    if (!BombMaterial)
        return;
    BombMaterial->SetFloat("_Metallic", k);
    BombMaterial->SetFloat("_Smoothness", k);
    const Engine::Color red(k, 0.0f, 0.0f, 1.0f);
    BombMaterial->SetColor("_BaseColor", red);
    BombMaterial->SetColor("_EmissionColor", red);
}

// Clients receive RpcResetMaterial, which calls ApplyReset and not this method, so the message is
// not sent on.
void BombCreatorLevel24::ResetMaterial()
{
    ApplyReset();
    if (isServer())
        FloorGear::ClientRpc(*this, "RpcResetMaterial");
}

// Writes the same four properties as Glow, so a property added there has to be reset here too.
void BombCreatorLevel24::ApplyReset()
{
    if (BombMaterial)
    {
        BombMaterial->SetFloat("_Metallic", 0.0f);
        BombMaterial->SetFloat("_Smoothness", 0.0f);
        BombMaterial->SetColor("_BaseColor", Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        BombMaterial->SetColor("_EmissionColor", Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

// The parameter bombViewId hides the static list of the same name. A bomb not known on this client
// is ignored.
void BombCreatorLevel24::RpcInitBomb(int32_t bombViewId, const Value& carrierViewId, int32_t playerNr)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(bombViewId);
    BombInLevel24* bomb = view != nullptr ? view->GetComponent<BombInLevel24>() : nullptr;
    if (bomb == nullptr)
        return;
    // An empty value yields no int, and Init then leaves the bomb without a parent.
    const int32_t* carrier = carrierViewId.Get<int32_t>();
    bomb->Init(playerNr, carrier != nullptr ? std::optional<int32_t>(*carrier) : std::nullopt,
               OffsetForPlayer);
}

void BombCreatorLevel24::RpcComRed(float remaining)
{
    // std::clamp would let NaN through to the material, so non-finite values are dropped first.
    if (!std::isfinite(remaining))
        return;
    // With 5 s left the glow is 0, with 1 s left it is 1 - 1/5 = 0.8, and more than 5 s is clamped
    // to 0.
    Glow(std::clamp(1.0f - remaining / kRedSeconds, 0.0f, 1.0f));
}

void BombCreatorLevel24::RpcResetMaterial()
{
    ApplyReset();
}

// Holds only the level's settings; the running state, such as curExplodeTime and isOver, is left
// out.
void BombCreatorLevel24::Fields(Engine::FieldVisitor& f)
{
    f.Field("BombTemplate", BombTemplate);
    f.Field("OffsetForPlayer", OffsetForPlayer);
    f.Field("WinnerNumber", WinnerNumber);
    f.Field("InstantiateBombPercent", InstantiateBombPercent);
    f.Field("MinExplodeTime", MinExplodeTime);
    f.Field("MaxExplodeTime", MaxExplodeTime);
    Engine::MaterialField(f, "BombMaterial", BombMaterial);
}

} // namespace Wobbly
