/*
 * Runs a catching level in which ghosts hunt humans, with the server deciding and clients showing
 * the result. SetPlayerGroup fills the two sides, DoCameraAnimation places their members and
 * subscribes to catches, and OnAttacking takes each caught human off the human side. Side
 * membership is therefore the shared state behind team lookups, the count of free humans and the
 * end of the level in Flow. DoGameOver grades and rewards those still on a side, while leavers and
 * caught players are recorded separately. Clients follow through RPC handlers and one-time game
 * events registered in Init.
 */
#include "modes/team/CorvidGameFlowManager_Hunt.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/HuntBotLinks.h"
#include "match/MatchCalls.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/team/HuntColorType.h"
#include "modes/team/SideFlowSupport.h"
#include "net/room/model/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/AppraisesSummery.h"
#include "player/roster/PlayerAppraises.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/PlayerConfigData.h"

#include <algorithm>
#include <limits>

namespace Wobbly
{
namespace
{
using LevelFlow::ActiveSceneName;
using LevelFlow::Playing;
using LevelFlow::ProfileOf;
using AttackType = AdvancedWalkerController::AttackType;
using Profile = std::shared_ptr<PlayerBasicInfo>;

// Slots of `leavers`, which PlayerLeftRoomServer fills by side and SettlementPlayers passes on.
constexpr size_t kHumanSide = 0;
constexpr size_t kGhostSide = 1;

// Gives back a usable side in every case. An empty address quietly yields a fresh side with the
// given index, and a failed load does the same after logging an error. Code such as SetPlayerGroup
// and Flow dereferences the sides without a null check and depends on this.
std::shared_ptr<TeamProperty> LoadSide(const std::string& address, int32_t index)
{
    std::shared_ptr<TeamProperty> side = address.empty() ? nullptr : TeamProperty::Load(address);
    if (!side)
    {
        if (!address.empty())
            Engine::Log::Error("hunt level: no team asset \"" + address + "\"");
        side = std::make_shared<TeamProperty>();
        side->teamIndex = index;
    }
    return side;
}

void SetLayers(PlayerBase& character, const char* layer)
{
    // An unknown layer name gives a negative id, and the renderers then keep the layer they had.
    const int id = Engine::PhysicsLayers::NameToLayer(layer);
    if (id < 0)
        return;
    for (Engine::SkinnedMeshRenderer* renderer :
         character.GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        renderer->GetSceneObject()->SetLayer(id);
}
} // namespace

CorvidGameFlowManager_Hunt::~CorvidGameFlowManager_Hunt()
{
    // The registered handlers capture `this`, so they must be gone before the object is, or a
    // later event would call into a destroyed flow.
    _clientEvents.Clear();
}

// ---------------- level start and end ----------------

void CorvidGameFlowManager_Hunt::OnCreate()
{
    // A side that is already set is kept, and the asset is loaded just for a missing one. Both are
    // ready before the base class runs its own OnCreate.
    if (!humanGroup)
        humanGroup = LoadSide(humanGroupAddress, static_cast<int32_t>(HuntTeam::human));
    if (!ghostGroup)
        ghostGroup = LoadSide(ghostGroupAddress, static_cast<int32_t>(HuntTeam::ghost));
    CorvidGameFlowManager::OnCreate();
    HuntColorType::Register();
}

void CorvidGameFlowManager_Hunt::Init()
{
    CorvidGameFlowManager::Init();
    // Clearing first keeps a repeated Init from registering the handlers twice. Each one is
    // registered with Once, so it serves a single event per Init.
    _clientEvents.Clear();
    _clientEvents.Once(GameEventAdapter::OnClientCameraAnimation, [this] { OnClientCameraAnimation(); });
    _clientEvents.Once(GameEventAdapter::OnClientCount, [this] { OnClientCount(); });
    _clientEvents.Once(GameEventAdapter::OnClientGameStart, [this] { OnClientGameStart(); });
    _clientEvents.Once(GameEventAdapter::OnClientLevelCompleted,
                       [this](const std::string&) { OnClientLevelCompleted(); });
}

void CorvidGameFlowManager_Hunt::Deinit()
{
    _clientEvents.Clear();
    // A pending ObserveLater would otherwise wake after the level is torn down and start
    // observing. Resetting the handle also lets RpcPlayerCaught start a new wait after the next
    // Init.
    if (_observing)
        _observing.Stop();
    _observing = Engine::RoutineHandle();
}

// ---------------- phones ----------------

void CorvidGameFlowManager_Hunt::AttackSwitch(bool enable)
{
    // The button and the walker are switched separately, so the walker still follows `enable` when
    // no presentation is installed.
    if (IHuntPresentation* presentation = IHuntPresentation::Current())
        presentation->SetAttackEnable(enable);
    PlayerBase* local = localPlayer();
    if (local != nullptr && local->controller != nullptr)
        local->controller->SetAttackOnly(enable);
}

void CorvidGameFlowManager_Hunt::OnClientCameraAnimation()
{
    PlayerBase* local = localPlayer();
    if (local == nullptr)
        return;
    // White marks a ghost and Black a human, as ChangeSkinMeshLayer sets them. The ghost's
    // catching attack is chosen here on its own client as well as by the server in PlaceGhost.
    if (local->TeamColorType() == PlayerBase::TeamColor::White)
        local->setAttackType(static_cast<int32_t>(AttackType::CatchAttack));
    local->EnableControl(false);
    local->EnableCameraControl(false);
}

void CorvidGameFlowManager_Hunt::OnClientCount()
{
    PlayerBase* local = localPlayer();
    if (local == nullptr)
        return;
    // The camera comes back during the count so the player can look around, while movement control
    // waits for OnClientGameStart.
    local->EnableCameraControl(true);
    local->ResetCamera();
    // Humans cannot attack from here on. OnClientLevelCompleted switches the attack on again for
    // both sides.
    if (local->TeamColorType() == PlayerBase::TeamColor::Black)
        AttackSwitch(false);
}

void CorvidGameFlowManager_Hunt::OnClientGameStart()
{
    if (PlayerBase* local = localPlayer())
    {
        local->EnableControl(true);
        local->EnableCameraControl(true);
    }
}

void CorvidGameFlowManager_Hunt::OnClientLevelCompleted()
{
    if (PlayerBase* local = localPlayer())
        local->setAttackType(static_cast<int32_t>(AttackType::SpecialAttack));
    AttackSwitch(true);
}

void CorvidGameFlowManager_Hunt::RpcPlayerCaught(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
        return;
    if (ITerritoryEffects* effects = ITerritoryEffects::Current())
        effects->SpawnBeAttackByGhostEffect(*character);
    SetLayers(*character, "Enemy");
    // Read before the object is deactivated, because the result is still needed at the end of the
    // handler.
    const bool local = character->isLocalPlayer();
    character->EnableControl(false);
    character->GetSceneObject()->SetActive(false);
    character->OnPlayerDead();
    // Observing starts just for the caught player's own client. The handle check keeps a second
    // call from starting another wait, and the routine runs on this flow, not on the character
    // that was just hidden.
    if (local && !_observing)
        _observing = StartRoutine(ObserveLater());
}

Engine::Routine CorvidGameFlowManager_Hunt::ObserveLater()
{
    co_await Engine::WaitForSeconds(_observingDelayTime);
    ++observingStarts;
    StartObserving();
    // The mode is read after the wait, so it is the one in force when observing starts. In Relax
    // mode the finish event is raised as well, provided somebody listens.
    const GameModeController* mode = ModeController();
    if (mode != nullptr && mode->GameMode == GameMode::Relax &&
        !GameEventAdapter::OnClientPlayerFinish.Empty())
        GameEventAdapter::OnClientPlayerFinish.Invoke(false, false);
}

void CorvidGameFlowManager_Hunt::RpcClientsUIUpdateHumanNum(int32_t count)
{
    // The count is stored even when nobody listens, so code that reads `humanCount` later still
    // finds the latest value.
    humanCount = count;
    if (!GameEventAdapter::OnUpdateHumanNum.Empty())
        GameEventAdapter::OnUpdateHumanNum.Invoke(count);
}

void CorvidGameFlowManager_Hunt::ChangeSkinMeshLayer(int32_t viewId, int32_t teamIndex)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character == nullptr)
        return;
    // Index 0 gives Black and the layer "TeamMember"; index 1 gives White and "Enemy". Any other
    // index leaves the colour alone and still gets "TeamMember".
    if (teamIndex == 0 || teamIndex == 1)
        character->SetTeamColorType(teamIndex == 0 ? PlayerBase::TeamColor::Black
                                                   : PlayerBase::TeamColor::White);
    SetLayers(*character, teamIndex == 1 ? "Enemy" : "TeamMember");
}

void CorvidGameFlowManager_Hunt::DisableRagdoll(int32_t viewId)
{
    PlayerBase* character = PlayerBase::FindByViewId(viewId);
    if (character != nullptr && character->isLocalPlayer() && character->controller != nullptr)
        character->controller->DisableRagdoll(false);
}

// ---------------- sides (server, while waiting) ----------------

void CorvidGameFlowManager_Hunt::SetPlayerGroup(GameMode gameMode)
{
    (void)gameMode;
    // Sides are rebuilt from nothing on each call, together with the leavers, so members of an
    // earlier split cannot remain in the lists.
    humanGroup->ResetTeam();
    ghostGroup->ResetTeam();
    for (auto& side : leavers)
        side.clear();
    PlayerManager* roster = Roster();
    if (roster == nullptr)
        return;
    std::vector<std::shared_ptr<PlayerWrapper>> a;
    std::vector<std::shared_ptr<PlayerWrapper>> b;
    if (!roster->CompetitionPlayers.empty())
    {
        // The first group's battle group id defines side a, and everyone with another id goes to
        // b. Several groups with the same id are thereby merged into one side.
        const int32_t sideA = roster->CompetitionPlayers.front().TeamData.BattleGroupId;
        for (const CompetitionPlayers& group : roster->CompetitionPlayers)
            for (const std::shared_ptr<PlayerWrapper>& member : group.Players)
                if (member)
                    (group.TeamData.BattleGroupId == sideA ? a : b).push_back(member);
    }
    else
    {
        // A level row without competition groups: the sides follow the characters' battle groups.
        Engine::Log::Warning("hunt level: no competition groups; the sides follow the battle groups");
        const std::vector<PlayerBase*> playing = Playing(roster);
        // The first playing character stands in for the first group here. Characters without a
        // record are left off both sides.
        const int32_t sideA = playing.empty() || !playing.front()->PlayerWrap()
                                  ? 0
                                  : playing.front()->PlayerWrap()->BattleGroupId();
        for (PlayerBase* character : playing)
            if (const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap())
                (record->BattleGroupId() == sideA ? a : b).push_back(record);
    }
    // The larger side becomes the humans. With 7 in a and 3 in b, a is human; with 5 and 5 the
    // comparison is false, so b is human and a is ghost. Sizes are taken before disconnected
    // members are dropped, so a disconnect does not change which side hunts.
    const bool aLarger = a.size() > b.size();
    const auto fill =
        [](TeamProperty& side, const std::vector<std::shared_ptr<PlayerWrapper>>& members, HuntTeam team)
    {
        for (const std::shared_ptr<PlayerWrapper>& member : members)
        {
            if (member->State() == PlayerState::Disconnect)
                continue;
            PlayerBase* character = member->InnerPlayer();
            if (character == nullptr)
                continue;
            side.teamPlayerList.emplace_back(character);
            // The bots' hunt input tells hunter from hunted by these group ids.
            character->SetGroupId(static_cast<int32_t>(team));
        }
    };
    fill(*humanGroup, aLarger ? a : b, HuntTeam::human);
    fill(*ghostGroup, aLarger ? b : a, HuntTeam::ghost);
    // Sent after both sides are filled, so clients begin with the real number of humans.
    ClientRpc("RpcClientsUIUpdateHumanNum", MatchCalls::Args(FreeHumans()));
}

// ---------------- lookups ----------------

std::optional<HuntTeam> CorvidGameFlowManager_Hunt::getPlayerTeam(const PlayerBase& character) const
{
    // A caught or departed character is on neither list and gives an empty result. OnAttacking
    // relies on this to ignore a second catch of the same human.
    if (ghostGroup && SideFlow::Holds(*ghostGroup, character))
        return HuntTeam::ghost;
    if (humanGroup && SideFlow::Holds(*humanGroup, character))
        return HuntTeam::human;
    return std::nullopt;
}

int32_t CorvidGameFlowManager_Hunt::FreeHumans() const
{
    return humanGroup ? SideFlow::LiveCount(*humanGroup) : 0;
}

std::vector<PlayerBase*> CorvidGameFlowManager_Hunt::Ghosts() const
{
    return ghostGroup ? SideFlow::Members(*ghostGroup) : std::vector<PlayerBase*>();
}

std::vector<PlayerBase*> CorvidGameFlowManager_Hunt::Humans() const
{
    return humanGroup ? SideFlow::Members(*humanGroup) : std::vector<PlayerBase*>();
}

bool CorvidGameFlowManager_Hunt::IsSameGroup(PlayerBase& a, PlayerBase& b)
{
    // With friendly fire on, no two characters count as one group. Otherwise both must be on a
    // side: two characters without a side give false, although their empty results would compare
    // equal.
    if (friendlyFire)
        return false;
    const std::optional<HuntTeam> team = getPlayerTeam(a);
    return team.has_value() && team == getPlayerTeam(b);
}

// ---------------- intro and start of play (server) ----------------

void CorvidGameFlowManager_Hunt::DoCameraAnimation()
{
    CorvidGameFlowManager::DoCameraAnimation();
    FormatNpcState(NpcState::Stop);
    // Emptied here and refilled by PlaceHuman. Records stay on this list after their human is
    // caught, so caught players still compete for the near-ghost medal in DoGameOver.
    humanPlayerWrapperList.clear();
    for (PlayerBase* character : Playing(Roster()))
    {
        if (character->controller != nullptr)
            character->controller->DisableInput();
        if (const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap())
        {
            // Catches and time near ghosts are counted afresh from each intro. The catch time
            // needs no reset, because BestCatchers looks at the time of those with the highest
            // count, and that count is above 0 when it matters.
            record->Level5PlayerCaughtCount = 0;
            record->ghostWithin10Time = 0.0f;
        }
        const std::optional<HuntTeam> team = getPlayerTeam(*character);
        if (team == HuntTeam::human)
            PlaceHuman(*character);
        else if (team == HuntTeam::ghost)
            PlaceGhost(*character);
    }
}

void CorvidGameFlowManager_Hunt::PlaceHuman(PlayerBase& character)
{
    if (const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap())
        humanPlayerWrapperList.push_back(record);
    character.setAttackType(static_cast<int32_t>(AttackType::SpecialAttack));
    // The insert succeeds once per scene object, so a repeated intro does not add a second
    // handler. With two, one catch would call OnAttacking twice and the second call would raise
    // `ignoredCatches`.
    if (_catchSubscribed.insert(character.GetSceneObject()->GetInstanceId()).second)
    {
        Engine::Ref<CorvidGameFlowManager_Hunt> self(this);
        Engine::Ref<PlayerBase> victim(&character);
        // Weak references: the character may outlive this level's flow, or the flow the character.
        character.onBeCatchAttacked.push_back(
            [self, victim](PlayerBase& attacker)
            {
                CorvidGameFlowManager_Hunt* flow = self.Get();
                PlayerBase* caught = victim.Get();
                if (flow != nullptr && caught != nullptr)
                    flow->OnAttacking(attacker, *caught);
            });
    }
    if (Engine::Transform* point = StartPointRegister_team::GetPoint(HuntTeam::human))
        SideFlow::MoveToStart(character, Participant(character), *point);
    character.SetTeamColorType(PlayerBase::TeamColor::Black);
    ClientRpc("ChangeSkinMeshLayer", MatchCalls::Args(character.ViewId(), 0));
}

void CorvidGameFlowManager_Hunt::PlaceGhost(PlayerBase& character)
{
    const bool bot = !LevelFlow::IsHuman(character);
    // In this one scene, human-played ghosts get the DisableRagdoll call; bots are passed over.
    if (SceneId() == kRagdollFreeScene && !bot)
        ClientRpc("DisableRagdoll", MatchCalls::Args(character.ViewId()));
    character.setAttackType(static_cast<int32_t>(AttackType::CatchAttack));
    character.SetMat(kGhostMaterial);
    character.ClientRpc("RpcAddPointLightToGhost",
                        MatchCalls::Args(HuntColorType::ToValue(lightColor), Intensity, Range));
    const int32_t ghostStatus = static_cast<int32_t>(PlayerConfigStatus::Ghost);
    character.ClientRpc("RpcSetPlayerConfigStatus", MatchCalls::Args(ghostStatus));
    // The call reaches the other peers only; the server's own walker takes the ghost's values here.
    if (isServerOnly())
        character.RpcSetPlayerConfigStatus(ghostStatus);
    if (Engine::Transform* point = StartPointRegister_team::GetPoint(HuntTeam::ghost))
    {
        Corvid::Network::Player* participant = Participant(character);
        SideFlow::MoveToStart(character, participant, *point);
        // A human ghost's own client is told its attack type directly. Bots have no such client,
        // and this step is skipped when there is no start point or participant.
        if (!bot && participant != nullptr)
            character.TargetRpc("TargetRpcSetAttackType", participant,
                                MatchCalls::Args(static_cast<int32_t>(AttackType::CatchAttack)));
    }
    if (bot && character.controller != nullptr)
        character.controller->moveSpeed = kGhostBotSpeed;
    character.SetTeamColorType(PlayerBase::TeamColor::White);
    ClientRpc("ChangeSkinMeshLayer", MatchCalls::Args(character.ViewId(), 1));
}

void CorvidGameFlowManager_Hunt::DoGameStart()
{
    // Undoes the DisableInput of the intro, before the base class starts the game.
    for (PlayerBase* character : Playing(Roster()))
        if (character->controller != nullptr)
            character->controller->EnableInput();
    CorvidGameFlowManager::DoGameStart();
    FormatNpcState(NpcState::FindPath);
    // Just the ghosts that carry a bot input are changed; for the others GetComponent gives null.
    for (PlayerBase* ghost : Ghosts())
        if (IHuntBotInput* input = ghost->GetComponent<IHuntBotInput>())
            input->SetAttackInterval(_GhostAttackInterval);
    const std::vector<Template::MedalConfiguration>& medals = PlayerMedal::MedalConfigurations();
    // Medal ids count from 1 and the table from 0, hence the subtraction. If the table is too
    // short, `_nearGhostDistance` keeps its earlier value, which Flow squares every frame.
    if (kNearGhostMedal - 1 < medals.size())
        _nearGhostDistance = static_cast<float>(medals[kNearGhostMedal - 1].Value());
}

// ---------------- catches (server) ----------------

void CorvidGameFlowManager_Hunt::OnAttacking(PlayerBase& attacker, PlayerBase& caught)
{
    // A catch counts on the server, during play, and from a ghost to a human still on its side.
    // Anything else changes nothing but the counter.
    if (!isServer() || !IsGaming() || getPlayerTeam(attacker) != HuntTeam::ghost ||
        getPlayerTeam(caught) != HuntTeam::human)
    {
        ++ignoredCatches;
        return;
    }
    role = Engine::Ref<Engine::SceneObject>(caught.GetSceneObject());
    // Must come before every FreeHumans call below. The radius check, the log line and the number
    // sent to clients all expect the caught human to be gone already.
    SideFlow::Remove(*humanGroup, caught);
    if (FreeHumans() <= kRadiusLockHumans && !_resizeAiWarningAreaLock)
    {
        // The lock makes the enlargement happen once, although every later catch also meets the
        // threshold.
        _resizeAiWarningAreaLock = true;
        EnlargeWarningRadii();
    }
    const Profile profile = ProfileOf(caught);
    if (GameModeController* mode = ModeController(); mode != nullptr && profile)
    {
        // The score follows the order of catches: with the counter at 4, this human gets 4 and the
        // next one caught gets 5. Humans caught later therefore score higher.
        profile->InnerScore = _innerScore++;
        profile->QuitTime = Engine::Time::UnixTimeMs();
        mode->LosersInfo.push_back(profile);
    }
    // Each catch adds one to the ghost's own score, from which DoGameOver grades the ghost.
    if (const Profile ghost = ProfileOf(attacker))
        ++ghost->InnerScore;
    if (const std::shared_ptr<PlayerWrapper>& record = attacker.PlayerWrap())
    {
        ++record->Level5PlayerCaughtCount;
        // Overwritten at each catch, so it holds the time of the latest one. BestCatchers uses it
        // to separate ghosts with equal counts.
        record->Level5PlayerCaughtTimer = gameTimeTick;
    }
    if (LevelFlow::IsHuman(caught))
    {
        // `_failPlayerCount` covers human players; caught bots are not part of the figure logged
        // at the end of the level.
        ++_failPlayerCount;
        if (Aclogger* log = Aclogger::instance; log != nullptr && profile)
            log->AcLogLevel5BeCaught(ToAcLogProfile(*profile), caught.GetTransform()->Position());
    }
    const Profile ghostProfile = ProfileOf(attacker);
    Engine::Log::Info("hunt level: ghost " +
                      (ghostProfile ? ghostProfile->Name() : attacker.GetSceneObject()->GetName()) +
                      " caught " + (profile ? profile->Name() : caught.GetSceneObject()->GetName()) + ", " +
                      std::to_string(FreeHumans()) + " human(s) free");
    ClientRpc("RpcPlayerCaught", MatchCalls::Args(caught.ViewId()));
    ClientRpc("RpcClientsUIUpdateHumanNum", MatchCalls::Args(FreeHumans()));
    if (IHuntPathGraph* graph = IHuntPathGraph::Current())
        graph->removePlayer(*caught.GetSceneObject());
    if (PlayerManager* roster = Roster())
        roster->OnScenePlayerFinish(caught);
    if (profile)
    {
        // The caught human is graded by the time reached so far. DoGameOver grades the humans
        // still free by the time at the end, and no longer finds this one among them.
        SetAppraise(*profile,
                    CatchLevelAppraises::GetAppraise(CatchType::Human, 0, gameTimeTick, ActiveSceneName()));
        RefreshGameAppraise(*profile);
    }
}

// Scales the present radius of each bot on both sides, so a second call would compound: a radius
// of 10 with a factor of 1.5 would become 22.5 rather than 15. The lock in OnAttacking prevents
// that. Characters without a bot input are skipped.
void CorvidGameFlowManager_Hunt::EnlargeWarningRadii()
{
    const auto grow = [](const std::vector<PlayerBase*>& side, float factor)
    {
        for (PlayerBase* character : side)
            if (IHuntBotInput* input = character->GetComponent<IHuntBotInput>())
                input->SetWarningRadius(input->WarningRadius() * factor);
    };
    grow(Humans(), kHumanRadiusGrowth);
    grow(Ghosts(), kGhostRadiusGrowth);
}

// ---------------- play ----------------

bool CorvidGameFlowManager_Hunt::Flow()
{
    if (!isServer())
        return false;
    const float delta = Engine::Time::DeltaTime();
    // Squared distances are compared so that no square root is needed for each pair of human and
    // ghost in each frame.
    const float nearSquared = _nearGhostDistance * _nearGhostDistance;
    for (const Engine::Ref<PlayerBase>& human : humanGroup->teamPlayerList)
    {
        PlayerBase* runner = human.Get();
        if (runner == nullptr || !runner->PlayerWrap())
            continue;
        const Engine::Vector3 at = runner->GetTransform()->Position();
        for (const Engine::Ref<PlayerBase>& ghost : ghostGroup->teamPlayerList)
            if (const PlayerBase* hunter = ghost.Get();
                hunter != nullptr && (hunter->GetTransform()->Position() - at).SqrMagnitude() < nearSquared)
                runner->PlayerWrap()->ghostWithin10Time += delta;
    }
    // The base Flow runs first and its result is stored, so its work is done even in the frame
    // where the last human is gone. The level ends on either condition, and therefore at once when
    // the human side is empty.
    const bool timeUp = CorvidGameFlowManager::Flow();
    return timeUp || FreeHumans() == 0;
}

// ---------------- settlement and level end ----------------

void CorvidGameFlowManager_Hunt::SettlementPlayers()
{
    // Caught humans are no longer in Humans(), and leavers are in neither member list, which is
    // why `leavers` is passed separately. `_innerScore` carries on from the last catch.
    if (GameModeController* mode = ModeController())
        SideFlow::SettleSides(*mode, Ghosts(), Humans(), leavers, _innerScore);
}

void CorvidGameFlowManager_Hunt::SetAppraise(PlayerBasicInfo& profile, Appraise grade) const
{
    const GameFlowController* controller = Controller();
    // Grades are kept per step of a multi-level game, with step 0 when there is no controller. A
    // step beyond the list is dropped, because the list is not extended here.
    const auto step = static_cast<size_t>(controller != nullptr ? controller->GetMultiLevelSteps() : 0);
    if (step < profile.GameAppraises.size())
        profile.GameAppraises[step] = grade;
}

void CorvidGameFlowManager_Hunt::RefreshGameAppraise(PlayerBasicInfo& profile) const
{
    // The overall grade is worked out from the profile as it stands, so SetAppraise has to come
    // first, as it does at each call in this file. Without a mode the old grade stays.
    const GameModeController* mode = ModeController();
    if (mode != nullptr)
        profile.GameAppraise = LevelFlow::GradeName(FinalAppraise(profile, mode->GameMode, RoundCount()));
}

// Returns indices into the given list, most catches first and then the earliest last catch. For
// (2, 30), (3, 55) and (3, 40) the highest count is 3 and the earliest time among those is 40, so
// the result is index 2. Ghosts equal in both values are all returned.
std::vector<size_t>
CorvidGameFlowManager_Hunt::BestCatchers(const std::vector<std::pair<int32_t, float>>& ghosts)
{
    int32_t most = 0;
    for (const auto& [catches, time] : ghosts)
        most = std::max(most, catches);
    std::vector<size_t> best;
    // With no catches at all nobody is best; otherwise every ghost would share the medal at 0.
    if (most == 0)
        return best;
    float earliest = std::numeric_limits<float>::max();
    for (const auto& [catches, time] : ghosts)
        if (catches == most)
            earliest = std::min(earliest, time);
    for (size_t i = 0; i < ghosts.size(); ++i)
        if (ghosts[i].first == most && ghosts[i].second == earliest)
            best.push_back(i);
    return best;
}

void CorvidGameFlowManager_Hunt::DoGameOver()
{
    const std::string scene = ActiveSceneName();
    std::vector<Profile> ghostProfiles;
    std::vector<std::pair<int32_t, float>> catches;
    for (PlayerBase* character : Playing(Roster()))
    {
        if (getPlayerTeam(*character) != HuntTeam::ghost)
            continue;
        character->SetMat("");
        const Profile profile = ProfileOf(*character);
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        // A ghost lacking a profile or record is left out of both lists. They grow together, so an
        // index from BestCatchers fits `ghostProfiles` as well.
        if (!profile || !record)
            continue;
        SetAppraise(*profile,
                    CatchLevelAppraises::GetAppraise(CatchType::Ghost, profile->InnerScore, 0.0f, scene));
        RefreshGameAppraise(*profile);
        ghostProfiles.push_back(profile);
        catches.emplace_back(record->Level5PlayerCaughtCount, record->Level5PlayerCaughtTimer);
    }
    for (const size_t best : BestCatchers(catches))
        ghostProfiles[best]->Medals.AddMedal(kBestCatcherMedal, scene);
    // Humans() holds those who were neither caught nor left, so each one found here has survived.
    for (PlayerBase* human : Humans())
    {
        if (const Profile profile = ProfileOf(*human))
        {
            SetAppraise(*profile, CatchLevelAppraises::GetAppraise(CatchType::Human, 0, gameTimeTick, scene));
            RefreshGameAppraise(*profile);
            profile->Medals.AddMedal(kSurvivorMedal, scene);
        }
    }
    float nearest = 0.0f;
    // The highest time is found first and then compared, so humans with the same highest time
    // share the medal, whether they were caught or not.
    for (const std::shared_ptr<PlayerWrapper>& record : humanPlayerWrapperList)
        nearest = std::max(nearest, record->ghostWithin10Time);
    for (const std::shared_ptr<PlayerWrapper>& record : humanPlayerWrapperList)
        if (record->ghostWithin10Time == nearest && record->BasicInfo())
            record->BasicInfo()->Medals.AddMedal(kNearGhostMedal, scene);
    if (Aclogger* log = Aclogger::instance)
    {
        std::vector<int32_t> counts;
        for (const Engine::Ref<PlayerBase>& ghost : ghostGroup->teamPlayerList)
        {
            const PlayerBase* character = ghost.Get();
            // A ghost whose character or record is gone is logged as -1, which keeps it apart from
            // a ghost with 0 catches and keeps the list as long as the side.
            counts.push_back(character != nullptr && character->PlayerWrap()
                                 ? character->PlayerWrap()->Level5PlayerCaughtCount
                                 : -1);
        }
        log->AclogHuntLevelFinish(_failPlayerCount, counts);
        if (const GameModeController* mode = ModeController())
            for (const Profile& winner : mode->WinnersInfo)
            {
                PlayerManager* roster = Roster();
                const std::shared_ptr<PlayerWrapper> record =
                    roster != nullptr && winner ? roster->GetPlayerByUid(winner->UID) : nullptr;
                // A winner is logged with a position, so one who is no longer playing or has no
                // character is skipped.
                if (record && record->State() == PlayerState::Playing && record->InnerPlayer() != nullptr)
                    log->AcLogLevel5Survive(ToAcLogProfile(*winner),
                                            record->InnerPlayer()->GetTransform()->Position());
            }
    }
    CorvidGameFlowManager::DoGameOver();
}

void CorvidGameFlowManager_Hunt::PlayerLeftRoomServer(Corvid::Network::Player* player)
{
    PlayerManager* roster = Roster();
    PlayerBase* character = isServer() && player != nullptr && roster != nullptr
                                ? roster->GetPlayingPlayer(player->ActorNumber())
                                : nullptr;
    if (character != nullptr)
    {
        // The side is looked up before the removals, since afterwards getPlayerTeam would find
        // nothing. A human who was caught earlier has no side any more and is not added to
        // `leavers`; OnAttacking already put that profile among the losers.
        const std::optional<HuntTeam> team = getPlayerTeam(*character);
        SideFlow::Remove(*humanGroup, *character);
        SideFlow::Remove(*ghostGroup, *character);
        if (team.has_value())
            if (const Profile profile = ProfileOf(*character))
                leavers[team == HuntTeam::human ? kHumanSide : kGhostSide].push_back(profile);
    }
    // Passed on in every case, including when no playing character was found or this is not the
    // server.
    CorvidGameFlowManager::PlayerLeftRoomServer(player);
}

void CorvidGameFlowManager_Hunt::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    // The two side fields are read as asset addresses under the names of the groups. OnCreate
    // turns them into sides, so they have to be filled in before it runs.
    f.Field("ghostGroup", ghostGroupAddress);
    f.Field("humanGroup", humanGroupAddress);
    f.Field("lightColor", lightColor);
    f.Field("Intensity", Intensity);
    f.Field("Range", Range);
    f.Field("_observingDelayTime", _observingDelayTime);
    f.Field("_GhostAttackInterval", _GhostAttackInterval);
    f.Field("friendlyFire", friendlyFire);
}

} // namespace Wobbly
