/*
 * Runs a bomb-battle level on top of CorvidGameFlowManager. The server keeps one Record per
 * character, with its power, bomb stock, maximum, collected props, kills and broken walls; clients
 * receive the results as RPCs, which act on their local character and its presentation. Play
 * starts in DoGameStart, which creates the records that the later server methods look up through
 * Find. An elimination goes from UpdatePlayerHealth to KillPlayer and then PropsFall, and raises
 * LoserCount, which Flow compares with Quota to end play. DoGameOver then grades players from the
 * same records, so these must stay in place until it is done.
 */
#include "modes/field/CorvidGameFlowManager_UnLtdItem.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "gear/core/GearFactory.h"
#include "items/PropBox.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/MatchCalls.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/field/ItemBattlePresentation.h"
#include "modes/race/EliminationServices.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemType.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/AppraisesSummery.h"
#include "player/roster/PlayerAppraises.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Engine::Vector3;

namespace
{
using LevelFlow::ActiveSceneName;
using LevelFlow::GradeName;
using LevelFlow::Playing;
using LevelFlow::ProfileOf;
using Profile = std::shared_ptr<PlayerBasicInfo>;

constexpr int32_t kUnLtdBombId = static_cast<int32_t>(GearItemType::UnLtdBomb);
// A dropped prop: its trigger box, body and push.
constexpr float kPropBoxSize = 3.0f;
// The launch in PropSet uses acceleration mode, which ignores mass, so changing this value does
// not change how far a prop is thrown.
constexpr float kPropMass = 9.0f;
// Multiplies the direction plus up: a forward push becomes (0, 200, 200), so a prop rises as
// strongly as it moves sideways.
constexpr float kPropPush = 200.0f;
// The drop point is found below the victim, the free directions around it.
constexpr float kDropRayStart = 1.5f;
// Starting 1.5 above the victim, a ray of 2 ends 0.5 below the victim's position. Floor deeper
// than that does not count, and the props fall back to the victim's own height.
constexpr float kDropRayLength = 2.0f;
// Keeps the drop point just above the cell's top, so that the sideways rays do not start inside
// the cell.
constexpr float kDropLift = 0.2f;
constexpr float kDirectionRayLength = 4.0f;

// Gives the layer mask for the drop rays. Layer 8, for instance, gives 1 << 8 = 256. An unknown
// layer comes back negative and must not be shifted, so the mask is then 0 and the rays hit
// nothing.
int32_t FloorMask()
{
    const int layer = Engine::PhysicsLayers::NameToLayer("Floor");
    return layer >= 0 ? (1 << layer) : 0;
}

// Maps a prop kind to the template spawned when a victim loses it. Shield has none and gives
// nullptr, which the caller has to check.
const char* PropTemplate(CorvidGameFlowManager_UnLtdItem::PropsType type)
{
    using PropsType = CorvidGameFlowManager_UnLtdItem::PropsType;
    switch (type)
    {
    case PropsType::Power:
        return "AddPower";
    case PropsType::Num:
        return "AddNum";
    case PropsType::Speed:
        return "AddSpeed";
    case PropsType::Shield:
        break;
    }
    return nullptr;
}
} // namespace

// The event handlers and the refill calls hold a bare this pointer, so both have to be cancelled
// before the object goes away.
CorvidGameFlowManager_UnLtdItem::~CorvidGameFlowManager_UnLtdItem()
{
    Unsubscribe();
    StopRefills();
}

// ---------------- level start and end of the scene ----------------

void CorvidGameFlowManager_UnLtdItem::Init()
{
    CorvidGameFlowManager::Init();
    LoserCount = 0;
    firstBlood = false;
    _clientGameCompleted = false;
    // The timers live in the records, so they are killed before the list is cleared; afterwards
    // there would be no handle left to stop them with.
    StopRefills();
    _records.clear();
    _clientPower.clear();
    playerSpeedUpDic.clear();
    playerShieldList.clear();
    _leavers.clear();
    Subscribe();
}

void CorvidGameFlowManager_UnLtdItem::Deinit()
{
    Unsubscribe();
    StopRefills();
    StopAllRoutines();
}

// Clears earlier subscriptions first, so a second Init does not leave two handlers on one event.
void CorvidGameFlowManager_UnLtdItem::Subscribe()
{
    Unsubscribe();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
    _clientEvents.Once(GameEventAdapter::OnClientLevelCompleted,
                       [this](const std::string&) { OnClientGameOver(); });
}

void CorvidGameFlowManager_UnLtdItem::Unsubscribe()
{
    _clientEvents.Clear();
}

// Kills the pending timers and lowers the refilling flag with them. If the flag stayed up,
// RuningBombCd would refuse to start another refill for that record.
void CorvidGameFlowManager_UnLtdItem::StopRefills()
{
    for (Record& record : _records)
    {
        record.refill.Kill();
        record.refilling = false;
    }
}

// ---------------- client intro handlers (each once per level) ----------------

void CorvidGameFlowManager_UnLtdItem::OnClientCameraAnimation()
{
    if (PlayerBase* local = localPlayer())
    {
        // Control comes back in stages: movement and camera are locked here, OnClientCount frees
        // the camera, and OnClientGameStart frees movement and hides the start border.
        local->SetStartPosition();
        local->EnableControl(false);
        local->EnableCameraControl(false);
    }
}

void CorvidGameFlowManager_UnLtdItem::OnClientCount()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableCameraControl(true);
        local->ResetCamera();
    }
}

void CorvidGameFlowManager_UnLtdItem::OnClientGameStart()
{
    _clientGameCompleted = false;
    if (PlayerBase* local = localPlayer())
    {
        // Lifts the movement lock on the walker itself, which is separate from the control switch
        // on the character.
        if (local->controller != nullptr)
            local->controller->DisableMovementButNotAnimation(false);
        local->EnableControl(true);
    }
    if (Engine::SceneObject* border = StartBorder.Get())
        border->SetActive(false);
}

void CorvidGameFlowManager_UnLtdItem::OnClientGameOver()
{
    // From here on RpcUpdateItemNum ignores stock updates that arrive late, until the next Init or
    // game start lowers the flag.
    _clientGameCompleted = true;
    if (IItemBattlePresentation* presentation = IItemBattlePresentation::Current())
        presentation->DestroyPropTips();
    if (PlayerBase* local = localPlayer())
    {
        if (local->controller != nullptr)
            local->controller->Reset();
        local->CloseUnLtdShield();
    }
}

// ---------------- records ----------------

CorvidGameFlowManager_UnLtdItem::Record* CorvidGameFlowManager_UnLtdItem::Find(const PlayerBase& character)
{
    for (Record& record : _records)
        if (record.character.Get() == &character)
            return &record;
    return nullptr;
}

const CorvidGameFlowManager_UnLtdItem::Record*
CorvidGameFlowManager_UnLtdItem::Find(const PlayerBase& character) const
{
    for (const Record& record : _records)
        if (record.character.Get() == &character)
            return &record;
    return nullptr;
}

// Tells people from bots by type. Player here is the character class of this namespace, not the
// network Player that PlayerLeftRoom receives.
bool CorvidGameFlowManager_UnLtdItem::IsHuman(const PlayerBase& character)
{
    return dynamic_cast<const Player*>(&character) != nullptr;
}

bool CorvidGameFlowManager_UnLtdItem::Has(const std::vector<PropsType>& props, PropsType type)
{
    return std::find(props.begin(), props.end(), type) != props.end();
}

// Uses the server's record if there is one, otherwise the count that RpcChangePower keeps on a
// client. A character with neither has power 1.
int32_t CorvidGameFlowManager_UnLtdItem::GetLocalPlayerPower(PlayerBase& character) const
{
    if (const Record* record = Find(character))
        return record->power;
    const auto found = _clientPower.find(character.ViewId());
    return found != _clientPower.end() ? found->second : 1;
}

int32_t CorvidGameFlowManager_UnLtdItem::BombsInHand(PlayerBase& character) const
{
    const Record* record = Find(character);
    return record != nullptr ? record->stock : 0;
}

// Reads the same stock as BombsInHand, but answers 1 rather than 0 for a character without a
// record. Choose between the two by which default the caller needs.
int32_t CorvidGameFlowManager_UnLtdItem::GetPlayerItemCurNum(PlayerBase& character) const
{
    const Record* record = Find(character);
    return record != nullptr ? record->stock : 1;
}

int32_t CorvidGameFlowManager_UnLtdItem::GetPlayerItemMaxNum(PlayerBase& character) const
{
    const Record* record = Find(character);
    return record != nullptr ? record->maximum : 1;
}

std::vector<CorvidGameFlowManager_UnLtdItem::PropsType>
CorvidGameFlowManager_UnLtdItem::PlayerProps(PlayerBase& character) const
{
    const Record* record = Find(character);
    return record != nullptr ? record->props : std::vector<PropsType>();
}

int32_t CorvidGameFlowManager_UnLtdItem::BrokenWalls(PlayerBase& character) const
{
    const Record* record = Find(character);
    return record != nullptr ? record->brokenWalls : 0;
}

int32_t CorvidGameFlowManager_UnLtdItem::Kills(PlayerBase& character) const
{
    const Record* record = Find(character);
    return record != nullptr ? record->kills : 0;
}

bool CorvidGameFlowManager_UnLtdItem::RefillRunning(PlayerBase& character) const
{
    const Record* record = Find(character);
    return record != nullptr && record->refilling;
}

// How many characters may still be eliminated in this level: with 8 alive and 3 winners wanted, 5.
// Without a mode controller it is 0, so UpdatePlayerHealth eliminates nobody and Flow reports the
// end at once.
int32_t CorvidGameFlowManager_UnLtdItem::Quota() const
{
    const GameModeController* mode = ModeController();
    return mode != nullptr ? mode->PlayerAliveCount - WinnerNum() : 0;
}

// ---------------- intro and start of play (server) ----------------

void CorvidGameFlowManager_UnLtdItem::DoCameraAnimation()
{
    CorvidGameFlowManager::DoCameraAnimation();
    RandomPlayerStartPosition();
    FormatNpcState(NpcState::Stop);
    StartRoutine(ResetPosition());
}

// Waits, then sends everyone to their start positions. The server moves bots itself and switches
// off their input until DoGameStart; for a person it sends an RPC, and the clients place that
// character.
Engine::Routine CorvidGameFlowManager_UnLtdItem::ResetPosition()
{
    co_await Engine::WaitForSeconds(kResetPositionDelay);
    for (PlayerBase* character : Playing(Roster()))
    {
        if (!IsHuman(*character))
        {
            if (character->controller != nullptr)
                character->controller->DisableInput();
            character->SetStartPosition();
        }
        else if (character->View() != nullptr)
        {
            ClientRpc("RPCResetPlayerPosition", MatchCalls::Args(character->ViewId()));
        }
    }
}

void CorvidGameFlowManager_UnLtdItem::DoGameStart()
{
    FormatNpcState(NpcState::FindPath);
    // Old timers must be stopped before the records go. A leftover one would find the same
    // character's new record and add a bomb to its fresh stock.
    StopRefills();
    _records.clear();
    for (PlayerBase* character : Playing(Roster()))
    {
        if (!IsHuman(*character) && character->controller != nullptr)
            character->controller->EnableInput();
        StartPlayer(*character);
    }
    CorvidGameFlowManager::DoGameStart();
}

// Registers a character once; a second call finds the record and returns, so nobody gets a double
// stock or a second bomb routine. The record has to be in the list before UpdateItemNum runs,
// since that looks it up again.
void CorvidGameFlowManager_UnLtdItem::StartPlayer(PlayerBase& character)
{
    if (!isServer() || Find(character) != nullptr)
        return;
    Record record;
    record.character = &character;
    record.power = InitPower;
    _records.push_back(std::move(record));
    // The routine outlives this call, so it takes a Ref and checks it after the wait, when the
    // character may be gone.
    StartRoutine(GiveBomb(Engine::Ref<PlayerBase>(&character)));
    // The first bomb goes through the normal stock update, so the owner's display is filled and,
    // if the maximum is higher, the first refill starts too.
    UpdateItemNum(character, 1);
    if (!IsHuman(character))
    {
        // Stops a bot from using the bomb the moment GiveBomb puts it in the slot.
        if (PlayerItemBehaviour* slot = character.GetComponent<PlayerItemBehaviour>())
            slot->AiUseItemWhenGet = false;
    }
}

Engine::Routine CorvidGameFlowManager_UnLtdItem::GiveBomb(Engine::Ref<PlayerBase> character)
{
    co_await Engine::WaitForSeconds(kGiveItemDelay);
    PlayerBase* holder = character.Get();
    PlayerItemBehaviour* slot = holder != nullptr ? holder->GetComponent<PlayerItemBehaviour>() : nullptr;
    if (slot == nullptr)
        co_return;
    // Given again at every placement: the phone would replay the pick-up each time.
    slot->NeedGetItemEffect = false;
    slot->SetItem(kUnLtdBombId);
}

// ---------------- bomb stock and refill (server) ----------------

void CorvidGameFlowManager_UnLtdItem::UpdateItemNum(PlayerBase& character, int32_t num)
{
    Record* record = isServer() ? Find(character) : nullptr;
    if (record == nullptr)
        return;
    record->stock += num;
    // Has to follow the change of stock, because RuningBombCd compares the new value with the
    // maximum. It is called even while a refill runs; the refilling flag makes that call harmless.
    if (record->stock < record->maximum)
        RuningBombCd(character);
    if (IsHuman(character) && character.View() != nullptr)
        ClientRpc("RpcUpdateItemNum",
                  MatchCalls::Args(character.ViewId(), num, record->stock, record->maximum));
}

// Starts one timer per character at a time. Bombs spent while it runs do not start timers of their
// own; they come back one after another, each taking a full BombCD.
void CorvidGameFlowManager_UnLtdItem::RuningBombCd(PlayerBase& character)
{
    Record* record = Find(character);
    if (record == nullptr || record->refilling || record->stock >= record->maximum)
        return;
    record->refilling = true;
    // The timer keeps a Ref rather than the character itself, so if the character is destroyed
    // before the time is up the callback does nothing.
    const Engine::Ref<PlayerBase> holder(&character);
    // Game time may be slowed; the refill keeps to real seconds.
    record->refill = Engine::Tweens::DelayedCall(
        static_cast<float>(BombCD),
        [this, holder]
        {
            if (PlayerBase* owner = holder.Get())
                BombCdEnd(*owner);
        },
        true);
    if (IsHuman(character) && character.View() != nullptr)
        ClientRpc("RpcStartGameUICD", MatchCalls::Args(character.ViewId()));
}

void CorvidGameFlowManager_UnLtdItem::BombCdEnd(PlayerBase& character)
{
    Record* record = Find(character);
    if (record == nullptr)
        return;
    // The flag must drop before the stock update, or RuningBombCd would return early and the chain
    // would stop after one bomb. With stock 1 of 3, the update gives 2 and starts the next timer;
    // that one gives 3 and no further timer starts.
    record->refilling = false;
    UpdateItemNum(character, 1);
}

void CorvidGameFlowManager_UnLtdItem::AddBrokenWall(PlayerBase& character)
{
    if (Record* record = isServer() ? Find(character) : nullptr)
        ++record->brokenWalls;
}

// ---------------- props (server) ----------------

void CorvidGameFlowManager_UnLtdItem::SendTip(PlayerBase& character, PropsType type)
{
    if (character.View() != nullptr)
        ClientRpc("RpcOpenPropTips", MatchCalls::Args(character.ViewId(), static_cast<int32_t>(type)));
}

// Raises the blast power by one, up to BombMaxPower. The kind is noted in props even at the cap,
// so the character can still drop it when eliminated. The tip appears only for a real gain, while
// the RPC goes out each time and the client applies the same cap.
void CorvidGameFlowManager_UnLtdItem::ChangePower(PlayerBase& character, bool isAdd)
{
    Record* record = isServer() ? Find(character) : nullptr;
    if (record == nullptr)
        return;
    if (!Has(record->props, PropsType::Power))
        record->props.push_back(PropsType::Power);
    if (record->power < BombMaxPower)
    {
        ++record->power;
        SendTip(character, PropsType::Power);
    }
    if (character.View() != nullptr)
        ClientRpc("RpcChangePower", MatchCalls::Args(character.ViewId(), isAdd));
}

// Raises maximum and stock together, so the prop brings a usable bomb at once: 2 of 3 with num 1
// becomes 3 of 4. At the MaxItemNum limit neither changes, but the tip is still sent.
void CorvidGameFlowManager_UnLtdItem::AddPlayerItemMaxNum(PlayerBase& character, int32_t num)
{
    Record* record = isServer() ? Find(character) : nullptr;
    if (record == nullptr)
        return;
    if (!Has(record->props, PropsType::Num))
        record->props.push_back(PropsType::Num);
    if (record->maximum < MaxItemNum)
    {
        record->maximum += num;
        // One count change per prop: the stock's own update carries the new maximum.
        UpdateItemNum(character, num);
    }
    SendTip(character, PropsType::Num);
}

void CorvidGameFlowManager_UnLtdItem::ChangeSpeed(PlayerBase& character)
{
    Record* record = isServer() ? Find(character) : nullptr;
    if (record == nullptr)
        return;
    SendTip(character, PropsType::Speed);
    // Speed does not stack: the kind in props doubles as the mark that the boost is already
    // applied, so a further pick-up only shows the tip.
    if (Has(record->props, PropsType::Speed))
        return;
    record->props.push_back(PropsType::Speed);
    if (character.View() != nullptr)
        ClientRpc("RpcChangeSpeed", MatchCalls::Args(character.ViewId()));
    // The server moves its own copies too (its bots above all); a host does it in its handler.
    if (isServerOnly())
        ApplySpeedUp(character);
}

void CorvidGameFlowManager_UnLtdItem::ApplySpeedUp(PlayerBase& character)
{
    // Counts the boosts per view id, since RevokeSpeedUps has to undo exactly as many. A scale
    // added here needs its counterpart there.
    ++playerSpeedUpDic[character.ViewId()];
    if (AdvancedWalkerController* walker = character.controller)
    {
        walker->ApplySpeedUpScale(SpeedShoeEffect);
        walker->ApplyMovementScale(SpeedShoeEffect);
        walker->ApplyAnimationSpeedScale(SpeedShoeEffect);
    }
    if (IItemBattlePresentation* presentation = IItemBattlePresentation::Current())
        presentation->SpawnSpeedUpEffect(character);
}

// Undoes what ApplySpeedUp did, once for each counted boost: a count of 2 revokes each of the
// three scales twice. Characters that can no longer be found are skipped.
void CorvidGameFlowManager_UnLtdItem::RevokeSpeedUps()
{
    IItemBattlePresentation* presentation = IItemBattlePresentation::Current();
    for (const auto& [viewId, count] : playerSpeedUpDic)
    {
        PlayerBase* character = PlayerBase::FindByViewId(viewId);
        if (character == nullptr)
            continue;
        if (AdvancedWalkerController* walker = character->controller)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                walker->RevokeSpeedUpScale(SpeedShoeEffect);
                walker->RevokeMovementScale(SpeedShoeEffect);
                walker->RevokeAnimationSpeedScale(SpeedShoeEffect);
            }
        }
        if (presentation != nullptr)
            presentation->RemoveSpeedUpEffect(*character);
    }
    // Emptying the counts makes a second call do nothing, so the scales are not revoked twice.
    playerSpeedUpDic.clear();
}

// Gives a registered character a networked shield, unless it has one already. The shield's view id
// is remembered, so that DoGameOver can destroy those still present at the end.
void CorvidGameFlowManager_UnLtdItem::OpenShield(PlayerBase& character)
{
    if (!isServer() || Find(character) == nullptr || character.HasUnLtdShield() ||
        character.View() == nullptr)
        return;
    SendTip(character, PropsType::Shield);
    Engine::SceneObject* shield = GearFactory::Instance()->Generate(
        kShieldTemplate, character.GetTransform()->Position(), Engine::Quaternion::Identity());
    CorvidNetworkView* view = shield != nullptr ? CorvidNetworkView::Get(*shield) : nullptr;
    if (view == nullptr)
        return;
    character.OpenUnLtdShield(view);
    playerShieldList.insert(view->ViewID());
    ClientRpc("OpenUnLtdShield", MatchCalls::Args(character.ViewId(), view->ViewID()));
}

// Drops a shield from the list of those that DoGameOver has to destroy.
void CorvidGameFlowManager_UnLtdItem::RemoveUnLtdShield(CorvidNetworkView& shield)
{
    playerShieldList.erase(shield.ViewID());
}

// ---------------- kills and eliminations (server) ----------------

void CorvidGameFlowManager_UnLtdItem::AddPlayerKillNum(PlayerBase& character)
{
    Record* record = isServer() ? Find(character) : nullptr;
    if (record == nullptr)
        return;
    ++record->kills;
    if (firstBlood)
        return;
    // Set for the level's first counted kill, before the profile is looked up. If that killer has
    // no profile, the medal is not passed on to the next one.
    firstBlood = true;
    if (const Profile profile = ProfileOf(character))
        profile->Medals.AddMedal(kFirstBloodMedal, ActiveSceneName());
}

// Eliminates a character, provided play is on and the quota still has room. With a quota of 5, the
// fifth call that gets through brings LoserCount to 5, and any later victim of the same blast
// stays in as a winner.
void CorvidGameFlowManager_UnLtdItem::UpdatePlayerHealth(PlayerBase& character)
{
    if (!isServer() || LoserCount >= Quota())
        return;
    // Two cells of one blast may report the same character: it goes out once.
    const std::shared_ptr<PlayerWrapper>& wrapper = character.PlayerWrap();
    if (State() != GameState::Gaming || !wrapper || wrapper->State() != PlayerState::Playing)
        return;
    ++LoserCount;
    if (Aclogger* log = Aclogger::instance)
    {
        if (const Profile profile = ProfileOf(character))
        {
            const AcLogProfile participant = ToAcLogProfile(*profile);
            log->AcLogLevel31Fail(&participant, character.GetTransform()->Position());
        }
    }
    KillPlayer(character);
    PropsFall(character);
}

// Carries out the elimination: leaves a ghost, tells the clients, files the profile among the
// losers and reports to the roster. The character's record stays, so its kills and broken walls
// still count in DoGameOver.
void CorvidGameFlowManager_UnLtdItem::KillPlayer(PlayerBase& character)
{
    if (State() != GameState::Gaming || character.View() == nullptr)
        return;
    GearFactory::Instance()->Generate(kGhostTemplate, character.GetTransform()->Position(),
                                      Engine::Quaternion::Identity());
    ClientRpc("RpcOnPlayerKilledClient", MatchCalls::Args(character.ViewId()));
    ClientRpc("RpcCloseUI", MatchCalls::Args(character.ViewId()));
    if (const Profile profile = ProfileOf(character))
    {
        profile->QuitTime = Engine::Time::UnixTimeMs();
        if (GameModeController* mode = ModeController())
            mode->LosersInfo.push_back(profile);
    }
    if (PlayerManager* roster = Roster())
        roster->OnScenePlayerFinish(character);
}

// Throws the victim's props out in up to four directions, one per direction. The kinds are unique
// in props, so each is dropped once at most.
void CorvidGameFlowManager_UnLtdItem::PropsFall(PlayerBase& character)
{
    Record* record = Find(character);
    if (record == nullptr)
        return;
    const Vector3 position = character.GetTransform()->Position();
    // Without a floor cell below, the props drop where the victim was.
    Vector3 drop = position + Vector3::Up() * kDropLift;
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(position + Vector3::Up() * kDropRayStart, Vector3::Down(), hit,
                                 kDropRayLength, FloorMask(), Engine::QueryTriggerInteraction::Collide) &&
        hit.collider != nullptr)
    {
        const Engine::SceneObject* cell = hit.collider->GetSceneObject();
        const auto* box = cell->GetComponent<Engine::BoxCollider>();
        drop = cell->GetTransform()->Position();
        // Measured from the cell's centre: a cell at height 0 with a box 1 high gives 0 + 0.5 +
        // 0.2 = 0.7.
        drop.y += (box != nullptr ? box->Size().y * 0.5f : 0.0f) + kDropLift;
    }
    for (const Vector3 direction : {Vector3::Forward(), Vector3::Back(), Vector3::Left(), Vector3::Right()})
    {
        if (record->props.empty())
            break;
        // A hit on the floor layer within 4 units, triggers included, blocks this direction. No
        // prop is taken for it, so the draw is left to the next free one.
        if (Engine::Physics::Raycast(drop, direction, kDirectionRayLength, FloorMask(),
                                     Engine::QueryTriggerInteraction::Collide))
            continue;
        const auto at = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(record->props.size())));
        const PropsType type = record->props[at];
        // Removed before spawning, so the next direction draws from what is left. If the spawn
        // then fails, both this prop and this direction are used up.
        record->props.erase(record->props.begin() + static_cast<std::ptrdiff_t>(at));
        const char* name = PropTemplate(type);
        Engine::SceneObject* prop =
            name != nullptr ? GearFactory::Instance()->Generate(name, drop, Engine::Quaternion::Identity())
                            : nullptr;
        const CorvidNetworkView* view = prop != nullptr ? CorvidNetworkView::Get(*prop) : nullptr;
        if (view == nullptr)
            continue;
        const Corvid::Network::CorvidVector3 push{direction.x, direction.y, direction.z};
        if (isServerOnly())
            ClientRpc("PropSet", MatchCalls::Args(view->ViewID(), push));
        PropSet(view->ViewID(), push);
    }
}

// Gives a spawned prop its trigger box, its body and its first push. Anything that is not a prop
// box is ignored, so a wrong view id cannot add physics to some other object.
void CorvidGameFlowManager_UnLtdItem::PropSet(int32_t viewId, Corvid::Network::CorvidVector3 direction)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    Engine::SceneObject* object = view != nullptr ? view->GetSceneObject() : nullptr;
    if (object == nullptr || object->GetComponent<PropBoxBase>() == nullptr)
        return;
    const Vector3 push(direction.x, direction.y, direction.z);
    // The expected push is a unit vector along one axis, length 1. The limit of 1.5 leaves room
    // for rounding and refuses larger values, as the finite test refuses NaN and infinity, before
    // they reach the physics.
    if (!std::isfinite(push.x) || !std::isfinite(push.y) || !std::isfinite(push.z) || push.Magnitude() > 1.5f)
        return;
    Engine::Transform* root = object->GetTransform()->Find("PY_root");
    // A Rigidbody on the root means the prop is set up already. A second call for the same view
    // therefore neither adds another box nor pushes it again.
    if (root == nullptr || root->GetSceneObject()->GetComponent<Engine::Rigidbody>() != nullptr)
        return;
    Engine::SceneObject* body = root->GetSceneObject();
    auto* box = body->AddComponent<Engine::BoxCollider>();
    box->SetSize(Vector3(kPropBoxSize, kPropBoxSize, kPropBoxSize));
    // As a trigger the box does not collide while the prop flies off; CloseTrigger makes it solid
    // after the delay.
    box->SetIsTrigger(true);
    auto* rigidbody = body->AddComponent<Engine::Rigidbody>();
    rigidbody->SetMass(kPropMass);
    rigidbody->AddForce((push + Vector3::Up()) * kPropPush, Engine::ForceMode::Acceleration);
    StartRoutine(CloseTrigger(Engine::Ref<Engine::Collider>(box)));
}

Engine::Routine CorvidGameFlowManager_UnLtdItem::CloseTrigger(Engine::Ref<Engine::Collider> collider)
{
    co_await Engine::WaitForSeconds(kCloseTriggerDelay);
    // The prop may have been destroyed during the wait, so the collider is fetched again through
    // its Ref.
    if (Engine::Collider* solid = collider.Get())
        solid->SetIsTrigger(false);
}

// ---------------- end of play ----------------

bool CorvidGameFlowManager_UnLtdItem::Flow()
{
    PlayerManager* roster = Roster();
    // When at least as many winners are wanted as the roster holds, nobody needs to be eliminated
    // and play can end at once.
    if (roster != nullptr && WinnerNum() >= roster->TotalCount())
        return true;
    // The same test closes UpdatePlayerHealth, so once play is due to end no further elimination
    // gets in. If neither test applies, the base class decides.
    if (LoserCount >= Quota())
        return true;
    return CorvidGameFlowManager::Flow();
}

void CorvidGameFlowManager_UnLtdItem::PlayerLeftRoom(Corvid::Network::Player* player)
{
    // The range test relies on the order of the GameState values: states from Waiting up to Ending
    // count, with both ends included.
    if (isServer() && player != nullptr && State() >= GameState::Waiting && State() <= GameState::Ending)
    {
        PlayerManager* roster = Roster();
        PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(player->ActorNumber()) : nullptr;
        const std::shared_ptr<PlayerWrapper> wrapper =
            character != nullptr ? character->PlayerWrap() : nullptr;
        // Stays null without a wrapper, so the test on profile below also covers the use of
        // wrapper after it.
        const Profile profile = wrapper ? wrapper->BasicInfo() : nullptr;
        // A repeated notice lists the leaver once.
        if (profile && wrapper->State() == PlayerState::Playing && _leavers.insert(profile->UID).second)
        {
            profile->QuitTime = Engine::Time::UnixTimeMs();
            if (GameModeController* mode = ModeController())
                mode->LosersInfo.push_back(profile);
        }
    }
    CorvidGameFlowManager::PlayerLeftRoom(player);
}

// Files all who are still playing as winners, apart from leavers, who are in LosersInfo already.
// People's walkers are switched off on the way, while bots' are left as they are.
void CorvidGameFlowManager_UnLtdItem::SettlementPlayers()
{
    GameModeController* mode = ModeController();
    if (mode == nullptr)
        return;
    struct Survivor
    {
        float z = 0.0f;
        Profile profile;
    };
    std::vector<Survivor> survivors;
    // Taken once, so that everyone settled here gets the same quit time.
    const int64_t now = Engine::Time::UnixTimeMs();
    for (PlayerBase* character : Playing(Roster()))
    {
        const Profile profile = ProfileOf(*character);
        if (!profile)
            continue;
        profile->QuitTime = now;
        if (IsHuman(*character) && character->controller != nullptr)
            character->controller->SetEnabled(false);
        // A leaver still in the roster is a loser already.
        if (_leavers.count(profile->UID) != 0)
            continue;
        survivors.push_back({character->GetTransform()->Position().z, profile});
    }
    std::stable_sort(survivors.begin(), survivors.end(),
                     [](const Survivor& a, const Survivor& b) { return a.z < b.z; });
    for (const Survivor& survivor : survivors)
        mode->WinnersInfo.push_back(survivor.profile);
    // Turns the ascending order round so that the largest z comes first: 2, 9, 5 is sorted to 2,
    // 5, 9 and ends as 9, 5, 2. The whole list is reversed, including entries that were there
    // before.
    std::reverse(mode->WinnersInfo.begin(), mode->WinnersInfo.end());
}

// Closes the level on the server. Refills stop first, so no timer changes the stock during the
// clean-up, and the base class runs last, after grades, medals and shields are dealt with.
void CorvidGameFlowManager_UnLtdItem::DoGameOver()
{
    if (!isServer())
        return;
    StopRefills();
    ClientRpc("RpcResetSpeed");
    // A dedicated server undoes its own copies here; a host leaves it to its RpcResetSpeed
    // handler.
    if (isServerOnly())
        RevokeSpeedUps();
    if (Aclogger* log = Aclogger::instance)
        log->AcLogGrabLevelFinish();
    DoAppraises(static_cast<GameScene>(SceneId()));
    BadgeOnGameOver();
    for (const Record& record : _records)
    {
        if (PlayerBase* character = record.character.Get())
        {
            character->CloseUnLtdShield();
            if (character->controller != nullptr)
                character->controller->Reset();
        }
    }
    for (const int32_t viewId : playerShieldList)
    {
        if (CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId))
            CorvidNetwork::Destroy(view->GetSceneObject());
    }
    playerShieldList.clear();
    CorvidGameFlowManager::DoGameOver();
}

// Hands out two medals from the records: one to each character that reaches the configured number
// of kills, one to the character with the most broken walls. Eliminated characters take part too.
void CorvidGameFlowManager_UnLtdItem::BadgeOnGameOver()
{
    const std::string sceneName = ActiveSceneName();
    const Template::MedalConfiguration* killsMedal = PlayerMedal::GetMedalConfiguration(kKillsMedal);
    const Record* mostWalls = nullptr;
    for (const Record& record : _records)
    {
        const PlayerBase* character = record.character.Get();
        const Profile profile = character != nullptr ? ProfileOf(*character) : nullptr;
        if (!profile)
            continue;
        if (killsMedal != nullptr && record.kills >= killsMedal->Value())
            profile->Medals.AddMedal(kKillsMedal, sceneName);
        // Equal counts: the earliest in start-of-play order keeps it.
        if (mostWalls == nullptr || record.brokenWalls > mostWalls->brokenWalls)
            mostWalls = &record;
    }
    if (mostWalls != nullptr)
    {
        // Only records whose character could be resolved get this far, so the dereference has an
        // object behind it.
        if (const Profile profile = ProfileOf(*mostWalls->character.Get()))
            profile->Medals.AddMedal(kBrokenWallsMedal, sceneName);
    }
}

void CorvidGameFlowManager_UnLtdItem::DoAppraises(GameScene scene)
{
    if (static_cast<int32_t>(scene) != 31)
        return;
    GameModeController* mode = ModeController();
    PlayerManager* roster = Roster();
    const GameFlowController* controller = Controller();
    if (mode == nullptr || roster == nullptr)
        return;
    // Index of the current level in the profile's list of grades, 0 without a controller. A
    // negative step turns into a huge size_t and fails the range test below, so nothing is
    // written.
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    const std::string sceneName = ActiveSceneName();
    for (const Profile& profile : roster->PlayerInfosInScene())
    {
        if (!profile)
            continue;
        const std::shared_ptr<PlayerWrapper> wrapper = roster->GetPlayerByUid(profile->UID);
        PlayerBase* character = wrapper ? wrapper->InnerPlayer() : nullptr;
        if (character == nullptr)
            continue;
        // Players already out are graded as well; this flag and the kill count are what set their
        // grade apart from a survivor's.
        const bool playing = wrapper->State() == PlayerState::Playing;
        if (step < profile->GameAppraises.size())
            profile->GameAppraises[step] =
                KillLevelAppraises::GetAppraise(playing, Kills(*character), sceneName);
        // Computed after this level's grade is stored, because FinalAppraise works from the whole
        // profile.
        profile->GameAppraise = GradeName(FinalAppraise(*profile, mode->GameMode, RoundCount()));
    }
}

// ---------------- client handlers ----------------

void CorvidGameFlowManager_UnLtdItem::RPCResetPlayerPosition(int32_t viewId)
{
    if (PlayerBase* character = PlayerBase::FindByViewId(viewId))
        character->SetStartPosition();
}

// Shows the new stock on the owner's own device. The display takes the absolute values, so a lost
// update is made good by the next one, while listeners of onClientSetPlayerItem get the change
// itself.
void CorvidGameFlowManager_UnLtdItem::RpcUpdateItemNum(int32_t viewId, int32_t change, int32_t stock,
                                                       int32_t maximum)
{
    if (_clientGameCompleted)
        return;
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
    {
        Engine::Log::Error("Player Base is Null");
        return;
    }
    if (!character->isLocalPlayer() || !IsHuman(*character))
        return;
    if (IItemBattlePresentation* presentation = IItemBattlePresentation::Current())
        presentation->SetItemNum(stock, maximum);
    onClientSetPlayerItem.Invoke(character, change);
}

// Sent at the start of each refill, so the cooldown display runs once per bomb. Its length comes
// from this client's own BombCD, which therefore has to match the server's.
void CorvidGameFlowManager_UnLtdItem::RpcStartGameUICD(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr || !character->isLocalPlayer())
        return;
    if (IItemBattlePresentation* presentation = IItemBattlePresentation::Current())
        presentation->StartCoolDown(static_cast<float>(BombCD));
}

// Shows an elimination on each client: the character disappears for all, and its owner also loses
// control and starts observing after a delay.
void CorvidGameFlowManager_UnLtdItem::RpcOnPlayerKilledClient(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
        return;
    if (character->isLocalPlayer())
    {
        character->EnableControl(false);
        IEliminationPresentation* presentation = IEliminationPresentation::Current();
        if (presentation != nullptr && IsHuman(*character))
            presentation->PlayDeathSound(*character);
        // Runs on this manager, not on the character, so hiding the character below does not
        // involve it.
        StartRoutine(Observe());
    }
    GameEventAdapter::OnUpdateHumanNum.Invoke(viewId);
    character->GetSceneObject()->SetActive(false);
}

Engine::Routine CorvidGameFlowManager_UnLtdItem::Observe()
{
    co_await Engine::WaitForSeconds(kObserveDelay);
    StartObserving();
}

void CorvidGameFlowManager_UnLtdItem::RpcCloseUI(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character != nullptr && character->isLocalPlayer())
        OnClientCloseUI.Invoke();
}

void CorvidGameFlowManager_UnLtdItem::RpcOpenPropTips(int32_t viewId, int32_t propsType)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    // The upper bound relies on Shield being the highest PropsType. A kind added after it is
    // ignored here until the bound is moved.
    if (character == nullptr || !character->isLocalPlayer() || propsType < 0 ||
        propsType > static_cast<int32_t>(PropsType::Shield))
        return;
    if (IItemBattlePresentation* presentation = IItemBattlePresentation::Current())
        presentation->OpenPropTips(*character, PropsTipsRef, propsType, _itemDurationTime);
}

// Brings the client's view of the power up to date and shows the matching icon to the owner. The
// RPC carries no value, so a client counts the calls itself.
void CorvidGameFlowManager_UnLtdItem::RpcChangePower(int32_t viewId, bool isAdd)
{
    (void)isAdd;
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
        return;
    // The authority raised its own record already.
    const int32_t power = isServer() ? GetLocalPlayerPower(*character)
                                     : [&]
    {
        // The first call for a view id starts from InitPower: with InitPower 1 and BombMaxPower 5,
        // the calls give 2, 3, 4, 5 and then stay at 5, in step with the cap in ChangePower.
        int32_t& entry = _clientPower.try_emplace(viewId, InitPower).first->second;
        entry = std::min(entry + 1, BombMaxPower);
        return entry;
    }();
    if (!character->isLocalPlayer() || power < 1 || power >= static_cast<int32_t>(_bombPowerSprite.size()))
        return;
    if (IItemBattlePresentation* presentation = IItemBattlePresentation::Current())
        presentation->SetItemIcon(_bombPowerSprite[static_cast<size_t>(power - 1)]);
}

void CorvidGameFlowManager_UnLtdItem::RpcChangeSpeed(int32_t viewId)
{
    if (PlayerBase* character = PlayerBase::FindByViewId(viewId))
        ApplySpeedUp(*character);
}

void CorvidGameFlowManager_UnLtdItem::RpcResetSpeed()
{
    RevokeSpeedUps();
}

void CorvidGameFlowManager_UnLtdItem::OpenUnLtdShield(int32_t viewId, int32_t shieldViewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    CorvidNetworkView* shield = CorvidNetwork::GetNetworkView(shieldViewId);
    // An id that leads to a character is refused, so a player object is not attached as a shield.
    if (character == nullptr || shield == nullptr || shield->GetComponent<PlayerBase>() != nullptr)
        return;
    character->OpenUnLtdShield(shield);
}

// Exposes the mode's settings by name, after those of the base class. State that changes during
// play, such as the records and LoserCount, is left out and set up again by Init.
void CorvidGameFlowManager_UnLtdItem::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("InitPower", InitPower);
    f.Field("BombMaxPower", BombMaxPower);
    f.Field("MaxItemNum", MaxItemNum);
    f.Field("BombCD", BombCD);
    f.Field("SpeedShoeEffect", SpeedShoeEffect);
    f.Field("StartBorder", StartBorder);
    f.Field("PropsTipsRef", PropsTipsRef);
    f.Field("_bombPowerSprite", _bombPowerSprite);
    f.Field("_itemDurationTime", _itemDurationTime);
}

} // namespace Wobbly
