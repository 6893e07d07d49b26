// FloorManagerLevel25: trail cuts, eliminations and their medals and logs, the phones' elimination handlers.
#include "gear/modes/territory/FloorManagerLevel25.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearPresentation.h"
#include "gear/modes/territory/FloorManagerLevel25Internal.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::CorvidVector2;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

// Carries out what follows when a trail is cut or a character is eliminated. On the server a cut
// returns the trail's cells to their former state, then DoReset marks the victim as waiting,
// updates streaks, sends messages to the clients and starts the routine that ends the wait. The
// client handlers turn view ids back into characters, and the victim's own client moves the player
// and runs the death camera. Server and client routines use the same wait, computed by ReviveWait.
// A view id of 0 stands for no view throughout.
int32_t ViewIdOf(const Engine::Component* component)
{
    const CorvidNetworkView* view =
        component != nullptr ? CorvidNetworkView::Get(*component->GetSceneObject()) : nullptr;
    return view != nullptr ? view->ViewID() : 0;
}

PlayerBase* CharacterOfView(int32_t viewId)
{
    CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetSceneObject()->GetComponent<PlayerBase>() : nullptr;
}

// DeathRoutine and CameraRoutine both wait this long. The clamp keeps the wait from going negative
// when the revive time is shorter than the lead.
float ReviveWait()
{
    const ITerritoryFlow* flow = ITerritoryFlow::Current();
    return std::max(0.0f,
                    (flow != nullptr ? flow->PlayerReviveTime() : 0.0f) - FloorManagerLevel25::kReviveLead);
}

// Tests for equality rather than at least, so a streak medal is given once on the way up: with a
// row value of 3, streaks of 2 and 4 fail and 3 passes.
bool ReachesThreshold(int32_t value, double measure)
{
    return measure == static_cast<double>(value);
}
} // namespace

// ---------------- trail cuts ----------------

void FloorManagerLevel25::DisChangeFloor(FloorPropertyLevel25& cell, PlayerBase& by)
{
    // The team and index are copied first, because the restore loop below rewrites the owner of
    // this very cell.
    const int32_t u = cell.TeamBelong;
    TeamWayPiontGroup* group = GroupOf(u);
    if (group == nullptr)
        return;
    const Engine::Vector2 at = cell.index;
    // Victims are collected first: the death routine may reach back into the group.
    std::vector<Engine::Ref<PlayerBase>> owners;
    for (const auto& each : group->playerWayDic)
        if (each.character.Get() != nullptr && each.way.Holds(at))
            owners.push_back(each.character);
    for (const auto& ownerRef : owners)
    {
        PlayerBase* p = ownerRef.Get();
        PlayerWayPointGroup* trail = p != nullptr ? group->TrailOf(*p) : nullptr;
        if (trail == nullptr)
            continue;
        // Each owner gets a fresh generation, so cells marked as shared for one owner are not
        // spared for the next.
        ++_generation;
        if (const auto* mates = group->ConnectionsOf(*p))
            for (const auto& mate : *mates)
                if (const PlayerWayPointGroup* theirs =
                        mate.Get() != nullptr ? group->TrailOf(*mate.Get()) : nullptr)
                    for (const Engine::Vector2& index : theirs->playerWayPoint)
                        if (FloorPropertyLevel25* shared = CellAt(index))
                            Stamp(_teammate, shared->slot, _generation);
        for (const Engine::Vector2& index : trail->playerWayPoint)
        {
            FloorPropertyLevel25* back = CellAt(index);
            // The trail may hold enemy bases, cells captured since, or one index twice. None of
            // these is still temporary for the team when reached, so a repeated index cannot
            // return a point twice.
            if (back == nullptr || !back->IsTempOf(u) || Stamped(_teammate, back->slot, _generation))
                continue;
            // A value of -1 means that nobody held the cell before, so it becomes neutral and no
            // team gains a point.
            if (back->LastTeamBelong == -1)
            {
                back->TeamBelong = -1;
                back->floorType = FloorType::None;
                SendNone(*back);
            }
            else
            {
                const int32_t last = back->LastTeamBelong;
                // This undoes the point taken in FloorChangeToTemp. A cell of team 1 that team 0
                // stepped on cost team 1 one point, and the cut gives that point back along with
                // the cell.
                AddGroupPoint(1, last);
                back->floorType = FloorType::Occupy;
                back->TeamBelong = last;
                // _sentCells is shared with the capture code, so it is emptied before each
                // single-cell message.
                _sentCells.items.clear();
                _sentCells.items.emplace_back(CorvidVector2{back->index.x, back->index.y});
                SendOccupy(last);
            }
        }
        LogFail(*p, u, trail->WayPointCount());
        trail->ClearWayPoint();
        // Besides ending the links, this stops the next owner's pass from treating this
        // character's cells as shared.
        group->ClearConnected(*p);
        if (ResetBehaviourBase* respawn = p->GetSceneObject()->GetComponent<ResetBehaviourBase>())
        {
            // The effect is started before DoReset, which sends a bot to its save point. The
            // server spawns it directly and the clients through the message.
            if (ITerritoryEffects* effects = ITerritoryEffects::Current())
                effects->SpawnBeAttackByGhostEffect(*p);
            FloorGear::ClientRpc(*this, "ClientShowGhostEffect", Value(ObjectArray{{Value(ViewIdOf(p))}}));
            DoReset(*respawn, by);
        }
    }
}

// ---------------- eliminations ----------------

void FloorManagerLevel25::DoReset(ResetBehaviourBase& respawn, PlayerBase& by)
{
    PlayerBase* victim = respawn.GetSceneObject()->GetComponent<PlayerBase>();
    if (victim == nullptr)
        return;
    const int32_t victimView = ViewIdOf(victim);
    const int32_t byView = ViewIdOf(&by);
    // The client handlers need both characters, so no message is sent unless both have a view.
    const bool views = victimView != 0 && byView != 0;
    // The number stays in the list until DeathRoutine removes it.
    deathPlayerNR.push_back(victim->GetPlayerNr());
    respawn.DoReset();
    // A bot is moved and stopped right here on the server. A human player is moved by their own
    // client in ChangeCamera.
    if (dynamic_cast<Player_AI*>(victim) != nullptr)
    {
        respawn.ResetPositionOnlyToSavePoint();
        if (ITerritoryBotInput* bot = FloorManagerLevel25Internal::BotInputOf(*victim))
            bot->SetStop(true);
    }
    else if (views)
        FloorGear::ClientRpc(*this, "ChangeCamera", Value(ObjectArray{{Value(victimView), Value(byView)}}));
    // The victim's streak is zeroed before the killer's entry is looked up, because inserting a
    // new key could invalidate an iterator taken earlier.
    MultiKillNumber[victim->GetPlayerNr()] = 0;
    const auto streak = MultiKillNumber.find(by.GetPlayerNr());
    if (streak != MultiKillNumber.end())
    {
        // A killer on a streak of 2 goes to 3 and is checked against the medal row with 3. If the
        // killer is eliminated later, the count restarts from 0.
        ++streak->second;
        AwardIfRow(by, kStreakMedal, ReachesThreshold, static_cast<double>(streak->second));
    }
    else
        MultiKillNumber[by.GetPlayerNr()] = 1;
    if (views)
        FloorGear::ClientRpc(*this, "PlayerBreakOccupy",
                             Value(ObjectArray{{Value(victimView), Value(byView)}}));
    StartRoutine(DeathRoutine(Engine::Ref<PlayerBase>(victim), Engine::Ref<ResetBehaviourBase>(&respawn)));
}

// Ends the victim's wait after the revive delay. The references are taken by value so that they
// live in the coroutine's frame, and they are resolved again after the wait because either object
// may be gone by then.
Engine::Routine FloorManagerLevel25::DeathRoutine(Engine::Ref<PlayerBase> victim,
                                                  Engine::Ref<ResetBehaviourBase> respawn)
{
    // The number is read before the wait, while the victim can still be reached.
    const int32_t nr = victim.Get() != nullptr ? victim.Get()->GetPlayerNr() : -1;
    co_await Engine::WaitForSeconds(ReviveWait());
    PlayerBase* character = victim.Get();
    if (character == nullptr)
        co_return;
    // One entry is erased for the one added in DoReset. If a character were listed twice, it would
    // stay listed until the second routine ended.
    if (const auto found = std::find(deathPlayerNR.begin(), deathPlayerNR.end(), nr);
        found != deathPlayerNR.end())
        deathPlayerNR.erase(found);
    if (respawn.Get() != nullptr && dynamic_cast<Player_AI*>(character) != nullptr)
        if (ITerritoryBotInput* bot = FloorManagerLevel25Internal::BotInputOf(*character))
        {
            bot->SetStop(false);
            bot->SetIdle();
        }
}

// Medal ids start at 1 and rows at 0, so medal 5 reads row 4 and needs a table of at least five
// rows. The caller supplies the comparison: ShareAtLeast for a captured share, ReachesThreshold
// for a streak.
void FloorManagerLevel25::AwardIfRow(PlayerBase& character, uint32_t medal,
                                     bool (*passes)(int32_t value, double measure), double measure)
{
    // The table is read by position (row m - 1 holds medal m) and may be shorter than the medal ids.
    const auto& rows = PlayerMedal::MedalConfigurations();
    const size_t row = static_cast<size_t>(medal) - 1;
    // Medal 0 would wrap to a huge row number. It is rejected together with ids beyond the table,
    // with a warning instead of an award.
    if (medal == 0 || row >= rows.size())
    {
        Engine::Log::Warning("FloorManagerLevel25: the medal table has no row for medal " +
                             std::to_string(medal) + "; not awarded");
        return;
    }
    if (passes(rows[row].Value(), measure))
        FloorGear::AwardMedal(character, medal);
}

// Writes an entry only for a Player with a record and basic info; other characters are skipped
// silently. Call it before the trail is cleared, since callers pass the trail's length.
void FloorManagerLevel25::LogFail(PlayerBase& character, int32_t team, int32_t trailLength)
{
    Aclogger* log = Aclogger::instance;
    if (log == nullptr || dynamic_cast<Player*>(&character) == nullptr)
        return;
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    if (record && record->BasicInfo())
        log->AcLogLevel25Fail(ToAcLogProfile(*record->BasicInfo()), team, trailLength);
}

void FloorManagerLevel25::LogGoal(PlayerBase& character, int32_t team, int32_t points, int32_t emptyPoints)
{
    Aclogger* log = Aclogger::instance;
    if (log == nullptr || dynamic_cast<Player*>(&character) == nullptr)
        return;
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    if (record && record->BasicInfo())
        log->AcLogLevel25Goal(ToAcLogProfile(*record->BasicInfo()), team, points, emptyPoints);
}

// Reached through the message name sent by DisChangeFloor, so the method and that string have to
// be renamed together. An id that resolves to no character is ignored.
void FloorManagerLevel25::ClientShowGhostEffect(int32_t viewId)
{
    PlayerBase* character = CharacterOfView(viewId);
    if (ITerritoryEffects* effects = ITerritoryEffects::Current(); effects != nullptr && character != nullptr)
        effects->SpawnBeAttackByGhostEffect(*character);
}

void FloorManagerLevel25::PlayerBreakOccupy(int32_t victimViewId, int32_t byViewId)
{
    PlayerBase* victim = CharacterOfView(victimViewId);
    PlayerBase* by = CharacterOfView(byViewId);
    if (victim != nullptr && by != nullptr)
        victim->OnPlayerBreakOccupy(*by);
}

// Runs the death view on the victim's own client; every other client returns early. The camera is
// parked at the place of death before the player is moved, and CameraRoutine brings it back later.
void FloorManagerLevel25::ChangeCamera(int32_t victimViewId, int32_t byViewId)
{
    PlayerBase* victim = CharacterOfView(victimViewId);
    PlayerBase* by = CharacterOfView(byViewId);
    if (victim == nullptr || by == nullptr || !victim->isLocalPlayer())
        return;
    auto* respawn = victim->GetSceneObject()->GetComponent<PlayerResetBehaviour>();
    if (respawn == nullptr)
        return;
    ICameraBinding* binding = ICameraBinding::instance();
    ITerritoryCameraRig* rig = ITerritoryCameraRig::Current();
    if (rig != nullptr)
    {
        rig->SetBlend(true, kDeathBlendSeconds);
        // The rig follows a fixed point holding the victim's last pose. Following the player
        // instead would drag the view along to the save point a few lines below.
        if (Engine::Transform* point = deadPoint.Get())
        {
            point->SetPosition(victim->GetTransform()->Position());
            point->SetRotation(victim->GetTransform()->Rotation());
            rig->FollowAndLookAt(point);
        }
        rig->FreeLookAt(by->GetTransform(), kFreeLookDeathPriority);
    }
    if (binding != nullptr)
        binding->SetUpdateMode(ITerritoryCameraRig::kLateUpdate);
    // This has to come after deadPoint has copied the position, or the camera would be parked at
    // the save point.
    respawn->ResetPositionOnlyToSavePoint();
    if (ITerritoryFlow* flow = ITerritoryFlow::Current())
        flow->ShowDeathCountDown();
    // ResetCamera takes no argument and reads the player from this reference once the wait is
    // over.
    _cameraVictim = Engine::Ref<PlayerBase>(victim);
    StartRoutine(CameraRoutine());
}

Engine::Routine FloorManagerLevel25::CameraRoutine()
{
    co_await Engine::WaitForSeconds(ReviveWait());
    ResetCamera();
}

// Puts back what ChangeCamera altered: blending, follow target, free-look priority and update
// mode. It returns early if the player is gone or the rig already follows them.
void FloorManagerLevel25::ResetCamera()
{
    PlayerBase* local = _cameraVictim.Get();
    ITerritoryCameraRig* rig = ITerritoryCameraRig::Current();
    ICameraBinding* binding = ICameraBinding::instance();
    if (local == nullptr || (rig != nullptr && rig->Following() == local->GetTransform()))
        return;
    // Blending is switched off before the target changes, so the view does not glide from the
    // place of death to the save point.
    if (rig != nullptr)
        rig->SetBlend(false, 0.0f);
    if (binding != nullptr)
        binding->ResetCamera();
    StartRoutine(ChangeModeLater());
    if (rig != nullptr)
    {
        rig->SetFollowEnabled(true);
        rig->SetFreeLookPriority(kFreeLookRestPriority);
        rig->FollowAndLookAt(local->GetTransform());
    }
    // Counterpart of the late-update mode set in ChangeCamera; it is applied once the rig follows
    // the player again.
    if (binding != nullptr)
        binding->SetUpdateMode(ITerritoryCameraRig::kFixedUpdate);
    // The player has stood at the save point since ChangeCamera, so the effect is given that
    // transform.
    if (auto* respawn = local->GetSceneObject()->GetComponent<PlayerResetBehaviour>())
        respawn->GenEffect(*local->GetTransform());
}

Engine::Routine FloorManagerLevel25::ChangeModeLater()
{
    co_await Engine::WaitForSeconds(kChangeModeDelay);
    // The rig is looked up again after the delay, as the one used by ResetCamera may no longer be
    // current.
    if (ITerritoryCameraRig* rig = ITerritoryCameraRig::Current())
        rig->SimpleFollowWorldUp();
}

} // namespace Wobbly
