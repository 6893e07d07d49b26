/*
 * Drives the tutorial level from creation to the final battle report. OnCreate fixes the start
 * room, then a routine waits for the local player, locks it, spawns the guide and starts the first
 * numbered step. Steps and level signals come in through Process, ForceProcess and OnSignal, with
 * currentIndex as the gate against repeats. Three pieces of shared state tie the helpers together:
 * UIState remembers which controls to give back, roadPointsIndex marks the guide's place on its
 * route, and canResumeSkin holds hidden characters until a move is done. Helpers that take the
 * guide, player, HUD or a room from a lookup accept that it may be absent and then do nothing or
 * return a neutral value.
 */
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"

#include "backend/msgsdk/NetworkAdapter.h"
#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/sdk/AnalyticsManager.h"
#include "gear/modes/capture/Bulb.h"
#include "match/GameMediator.h"
#include "match/GameModeController.h"
#include "match/common/ICameraBinding.h"
#include "modes/tutorial/GuideCharacterInput.h"
#include "modes/tutorial/ITextScriptPresenter.h"
#include "modes/tutorial/NewbieRoom.h"
#include "modes/tutorial/TutorialServices.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/battle.msg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Wobbly
{
namespace
{
using Engine::NextFrame;
using Engine::WaitForSeconds;
using Engine::WaitUntil;
using FrameworkHotfix::MsgHelper;
using Quillo::Google::Protobuf::MsgPtr;
namespace Proto = Halberd::Battle;

// Can be null early in the level, since WaitToInit locks the player before it waits for the
// presenter. Callers test the result each time instead of keeping it.
ITextScriptPresenter* P()
{
    return ITextScriptPresenter::instance();
}

INewbiePresentation* Hud()
{
    return INewbiePresentation::Current();
}

// Drops the height so that angles are measured on the ground plane only; a target above or below
// the player does not tilt the turn.
Engine::Vector3 Flat(Engine::Vector3 v)
{
    return {v.x, 0.0f, v.z};
}

AdvancedWalkerController* WalkerOf(Engine::SceneObject* object)
{
    return object != nullptr ? object->GetComponentInChildren<AdvancedWalkerController>(true) : nullptr;
}

// Keeps the lowest eight bits, so the result is 0 to 255: 3 stays 3, 256 becomes 0 and -1 becomes
// 255.
uint32_t Low8(int32_t value)
{
    return static_cast<uint32_t>(value) & 0xFFu;
}
} // namespace

// ---------------- creation ----------------

void CorvidGameFlowManager_Newbie::Init()
{
    CorvidGameFlowManager::Init();
}

// SetupRooms has to come before WaitToInit starts, because the routine uses startRoomIndex both to
// place the guide and to choose the first step. StartTime is taken here and goes into the finish
// report unchanged, so the reported duration includes the wait for the player.
void CorvidGameFlowManager_Newbie::OnCreate()
{
    CorvidGameFlowManager::OnCreate();
    SetupRooms();
    StartTime = Engine::Time::UnixTimeMs();
    using FrameWork::Localization::LocalizeManager;
    using FrameWork::Localization::SystemLanguage;
    LocalizeManager::SetLanguage(LocalizeManager::ForcedLanguage(SystemLanguage::ChineseSimplified));
    StartRoutine(WaitToInit());
}

// Brings the rooms in line with the saved progress. With a start index of 2, rooms 0 and 1 get
// Skip(true), room 2 is left as it is and later rooms are hidden. Two neighbours are special:
// starting in room 1 gives room 0 Skip(false), and starting in room 0 keeps room 1 visible with
// only its start point disabled.
void CorvidGameFlowManager_Newbie::SetupRooms()
{
    if (Engine::SceneObject* ui = textscriptUI.Get())
        ui->SetActive(true);
    // Replaces the authored start index with the stored progress; without a bridge Read hands the
    // authored value back.
    startRoomIndex = Read();
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        NewbieRoom* room = rooms[i].Get();
        if (room == nullptr)
            continue;
        const int32_t index = static_cast<int32_t>(i);
        if (index < startRoomIndex)
            room->Skip(!(index == 0 && startRoomIndex == 1));
        else if (index > startRoomIndex)
        {
            if (index == 1 && startRoomIndex == 0)
                room->DisableStartPoint();
            else
                room->Hide();
        }
    }
}

Engine::SceneObject* CorvidGameFlowManager_Newbie::LocalObject() const
{
    PlayerBase* local = LocalCharacter();
    return local != nullptr ? local->GetSceneObject() : nullptr;
}

// Runs once per level. Each wait guards what follows: the lock and the guide need a local player,
// and the first step needs the presenter.
Engine::Routine CorvidGameFlowManager_Newbie::WaitToInit()
{
    co_await WaitUntil([this] { return LocalObject() != nullptr; });
    LockPlayer();
    InstantiateGuide();
    co_await WaitUntil([] { return P() != nullptr; });
    int32_t first = kFirstStep;
    if (startRoomIndex != 0)
    {
        SetLevelCameraEnable(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->TextHide();
        // Maps a room to the first step of its block: room 1 gives 12001, room 2 gives 13001. Room
        // 0 keeps kFirstStep, 10001, which this formula would not produce (it would give 11001).
        first = startRoomIndex * 1000 + 11001;
    }
    // Also sets currentIndex, as these numbers lie below kLastMainStep, so a later Process call
    // for this step or an earlier one is ignored.
    ForceProcess(first);
    roadPointsIndex = 0;
    // Double jump and air attack are switched off on the walker itself, apart from the UIState
    // levels, so UnlockPlayer does not bring them back.
    if (AdvancedWalkerController* walker = WalkerOf(LocalObject()))
    {
        walker->enableDoubleJump = false;
        walker->enableAirAttack = false;
    }
}

// ---------------- progress and reports ----------------

int32_t CorvidGameFlowManager_Newbie::Read()
{
    FrameWork::AppdomainManager* bridge = FrameWork::AppdomainManager::Instance();
    if (bridge == nullptr)
        return startRoomIndex;
    // The max keeps the upper bound at 0 when there are no rooms, because std::clamp needs a lower
    // bound that does not exceed the upper one. With five rooms a stored progress of 7 becomes 4.
    const int32_t last = std::max(0, static_cast<int32_t>(rooms.size()) - 1);
    return std::clamp(bridge->GetCurrentProgress(), 0, last);
}

void CorvidGameFlowManager_Newbie::Save(int32_t roomIndex)
{
    if (FrameWork::AppdomainManager* bridge = FrameWork::AppdomainManager::Instance())
        bridge->ServerSetUserGuideProgress(static_cast<uint32_t>(roomIndex));
}

void CorvidGameFlowManager_Newbie::Log(const std::string& step)
{
    PlayerBase* local = LocalCharacter();
    // The report is still sent without a local player, with -1 as the user.
    const int32_t user = local != nullptr ? local->GetPlayerNr() : -1;
    FrameWork::Analytics::AnalyticsManager::Inst()
        .LogEvent(kStepEvent)
        .AddParam("userID", std::to_string(user))
        .AddParam("NewStepNum", step)
        .Flush();
    if (OnStepReported)
        OnStepReported(user, step);
}

// ---------------- steps ----------------

void CorvidGameFlowManager_Newbie::Process(int32_t step)
{
    // Makes repeated triggers harmless: after step 12006 a second request for 12006, or one for
    // 12001, is dropped.
    if (currentIndex >= step)
        return;
    // Written before the routine starts, so a request for the same step made while the routine
    // runs is already refused.
    currentIndex = step;
    StartRoutine(ProcessRoutine(step));
}

// Starts a step whatever currentIndex says, so a step can be replayed; a main step may also move
// currentIndex back, which lets Process accept the steps after it again.
void CorvidGameFlowManager_Newbie::ForceProcess(int32_t step)
{
    // Side steps such as 88001 leave currentIndex alone. Storing 88001 would make Process refuse
    // each main step from then on, since they all have lower numbers.
    if (step <= kLastMainStep)
        currentIndex = step;
    StartRoutine(ProcessRoutine(step));
}

// Splits a text signal at its first space and hands the parts to the overload below. "Process
// 12006" becomes "Process" and 12006. False means the signal was not recognised, and no step is
// started.
bool CorvidGameFlowManager_Newbie::OnSignal(std::string_view signalName)
{
    if (signalName == "CharacterEnterLastStage")
    {
        CharacterEnterLastStage();
        return true;
    }
    const size_t space = signalName.find(' ');
    if (space == std::string_view::npos)
        return false;
    int32_t step = 0;
    const std::string_view digits = signalName.substr(space + 1);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), step);
    // The whole rest of the text has to be a number that fits: "Process 12x", "Process " and an
    // overflowing value are all rejected. from_chars skips no leading blanks, so two spaces before
    // the number fail too.
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size())
        return false;
    return OnSignal(signalName.substr(0, space), step);
}

bool CorvidGameFlowManager_Newbie::OnSignal(std::string_view signalName, int32_t argument)
{
    if (signalName == "Process")
        Process(argument);
    else if (signalName == "ForceProcess")
        ForceProcess(argument);
    else if (signalName == "CharacterEnterLastStage")
        CharacterEnterLastStage();
    else
        return false;
    // True means the name was known, not that a step started; Process may have dropped it as
    // already passed.
    return true;
}

// ---------------- locking ----------------

void CorvidGameFlowManager_Newbie::LockPlayer()
{
    // Mended: before the presenter exists (the lock of WaitToInit) the hints are skipped.
    if (ITextScriptPresenter* presenter = P())
        presenter->ShowGuide(false);
    // The HUD has to be read before the switches below turn everything off, as UIState is the
    // record UnlockPlayer restores from.
    INewbiePresentation* hud = Hud();
    if (hud != nullptr)
    {
        // Tests from the highest level down, since a higher one includes those below: attack 3,
        // jump 2, move 1. If none is enabled UIState keeps its value, so locking an already locked
        // player does not lose what the first lock recorded.
        if (hud->EnableAttack())
            UIState = 3;
        else if (hud->EnableJump())
            UIState = 2;
        else if (hud->EnableMove())
            UIState = 1;
    }
    PlayerBase* local = LocalCharacter();
    if (local != nullptr)
        local->EnableCameraControl(false);
    if (hud != nullptr)
        hud->SetEnableMove(false);
    if (local != nullptr)
        local->EnableControl(false);
    if (hud != nullptr)
    {
        hud->SetEnableJump(false);
        hud->SetEnableAttack(false);
    }
    if (AdvancedWalkerController* walker = WalkerOf(LocalObject()))
    {
        walker->SetJumpOnly(false);
        walker->enableBlockJumpResume = false;
        walker->BlockAttack(true);
    }
}

// Gives controls back in cumulative levels: 0 camera, 1 movement, 2 jump, 3 attack. With UIState 2
// the player can look, move and jump while attack stays blocked. At the initial -1 no control
// returns, but the ragdoll is still ended and the guide hints shown.
void CorvidGameFlowManager_Newbie::UnlockPlayer()
{
    AdvancedWalkerController* walker = WalkerOf(LocalObject());
    if (walker != nullptr)
        walker->DisableRagdoll(true);
    if (ITextScriptPresenter* presenter = P())
        presenter->ShowGuide(true);
    PlayerBase* local = LocalCharacter();
    INewbiePresentation* hud = Hud();
    if (UIState >= 0 && local != nullptr)
        local->EnableCameraControl(true);
    if (UIState >= 1)
    {
        if (hud != nullptr)
            hud->SetEnableMove(true);
        if (local != nullptr)
            local->EnableControl(true);
        if (walker != nullptr)
            walker->isBlockMovementOnly = false;
    }
    if (UIState >= 2)
    {
        if (hud != nullptr)
            hud->SetEnableJump(true);
        if (walker != nullptr)
            walker->enableBlockJumpResume = true;
    }
    if (UIState >= 3)
    {
        if (hud != nullptr)
            hud->SetEnableAttack(true);
        if (walker != nullptr)
            walker->BlockAttack(false);
    }
}

// Overrides what LockPlayer recorded, which is how a new control is granted for the first time.
// The new level also stays for later calls without an argument.
void CorvidGameFlowManager_Newbie::UnlockPlayer(int32_t state)
{
    UIState = state;
    UnlockPlayer();
}

// Changes the walker only. The HUD and UIState stay as they are, so a later UnlockPlayer at level
// 2 or above turns enableBlockJumpResume on again.
void CorvidGameFlowManager_Newbie::SetWalkerJumpBlocked(bool blocked)
{
    if (AdvancedWalkerController* walker = WalkerOf(LocalObject()))
    {
        walker->SetJumpOnly(!blocked);
        walker->enableBlockJumpResume = !blocked;
    }
}

// ---------------- the guide ----------------

NewbieRoom* CorvidGameFlowManager_Newbie::Room(int32_t index) const
{
    // The negative test comes first because the cast to size_t would turn -1 into a huge index. An
    // entry whose reference is empty gives null as well, so callers have one case to check.
    if (index < 0 || static_cast<size_t>(index) >= rooms.size())
        return nullptr;
    return rooms[static_cast<size_t>(index)].Get();
}

GuideCharacterInput* CorvidGameFlowManager_Newbie::Guide() const
{
    return guideInput.Get();
}

// Needs startRoomIndex to be final. If the room, its guide start point or the network hook is
// absent, guideObject and guideInput stay empty and the guide helpers do nothing.
void CorvidGameFlowManager_Newbie::InstantiateGuide()
{
    roadPointsIndex = 0;
    NewbieRoom* room = Room(startRoomIndex);
    Engine::Transform* start = room != nullptr ? room->GetGuideStartPoint() : nullptr;
    if (start == nullptr || !NewbieNetwork::Instantiate)
        return;
    Engine::SceneObject* guide =
        NewbieNetwork::Instantiate(kGuideTemplate, start->Position(), start->Rotation());
    if (guide == nullptr)
        return;
    guideObject = Engine::Ref<Engine::SceneObject>(guide);
    guideInput = Engine::Ref<GuideCharacterInput>(guide->GetComponentInChildren<GuideCharacterInput>(true));
}

void CorvidGameFlowManager_Newbie::SetGuideRoadPoints(
    const std::vector<Engine::Ref<Engine::Transform>>& points)
{
    // The list is copied, so the caller's may change afterwards. Index 0 counts as the current
    // point: SetGuideCurrentTarget sends the guide to the first point, while SetGuideNextTarget
    // goes straight to the second.
    guideRoadPoints = points;
    roadPointsIndex = 0;
}

Engine::Transform* CorvidGameFlowManager_Newbie::GetNextRoadPoint()
{
    // The index moves only when there is a further point. With three points it goes 0, 1, 2 and
    // then stays at 2 while this returns null, so GetCurrentRoadPoint still gives the last point.
    if (roadPointsIndex + 1 < 0 || static_cast<size_t>(roadPointsIndex + 1) >= guideRoadPoints.size())
        return nullptr;
    ++roadPointsIndex;
    return guideRoadPoints[static_cast<size_t>(roadPointsIndex)].Get();
}

Engine::Transform* CorvidGameFlowManager_Newbie::GetCurrentRoadPoint() const
{
    if (roadPointsIndex < 0 || static_cast<size_t>(roadPointsIndex) >= guideRoadPoints.size())
        return nullptr;
    return guideRoadPoints[static_cast<size_t>(roadPointsIndex)].Get();
}

void CorvidGameFlowManager_Newbie::SetGuideNextTarget()
{
    GuideCharacterInput* guide = Guide();
    if (guide == nullptr)
        return;
    if (Engine::Transform* point = GetNextRoadPoint())
    {
        guide->ClearLookAt();
        guide->ResetTarget(point->Position());
    }
}

// Leaves the index alone, so it can be called again to send the guide back to the same point.
void CorvidGameFlowManager_Newbie::SetGuideCurrentTarget()
{
    GuideCharacterInput* guide = Guide();
    if (guide == nullptr)
        return;
    if (Engine::Transform* point = GetCurrentRoadPoint())
    {
        guide->ClearLookAt();
        guide->ResetTarget(point->Position());
    }
}

void CorvidGameFlowManager_Newbie::SetGuideNextItemBox()
{
    if (GuideCharacterInput* guide = Guide())
        guide->GoToNearestItemBox();
}

// Peeks at the next point without advancing, so the guide can face it first and be sent there
// later by SetGuideNextTarget.
void CorvidGameFlowManager_Newbie::GuideLookAtNextTarget()
{
    GuideCharacterInput* guide = Guide();
    const int32_t next = roadPointsIndex + 1;
    if (guide == nullptr || next < 0 || static_cast<size_t>(next) >= guideRoadPoints.size())
        return;
    guide->LookAt(guideRoadPoints[static_cast<size_t>(next)].Get());
}

Engine::Vector3 CorvidGameFlowManager_Newbie::TargetGuard(AdvancedWalkerController* guard)
{
    if (guard == nullptr)
        return Engine::Vector3::Zero();
    // The offset is the fixed world forward, not the guard's own facing, so the spot does not
    // swing around when the guard turns.
    return guard->GetTransform()->Position() + Engine::Vector3::Forward();
}

Bulb* CorvidGameFlowManager_Newbie::FindNearestBulb() const
{
    const GuideCharacterInput* guide = Guide();
    if (guide == nullptr)
        return nullptr;
    const Engine::Vector3 at = guide->GetTransform()->Position();
    Bulb* nearest = nullptr;
    float best = 0.0f;
    // The buffer is a member and keeps its capacity between calls. Clearing it first keeps
    // pointers from an earlier search, which may no longer be valid, out of this one.
    _bulbs.clear();
    Engine::SceneObject::VisitAll(false, &Engine::Detail::CollectAll<Bulb>, &_bulbs);
    for (Bulb* bulb : _bulbs)
    {
        const float distance = Engine::Vector3::Distance(bulb->GetTransform()->Position(), at);
        // The null test lets the first bulb win although best starts at 0. On equal distances the
        // bulb visited first is kept.
        if (nearest == nullptr || distance < best)
        {
            nearest = bulb;
            best = distance;
        }
    }
    return nearest;
}

void CorvidGameFlowManager_Newbie::GuideTalking(bool talking)
{
    if (Engine::SceneObject* guide = guideObject.Get())
        if (auto* animator = guide->GetComponentInChildren<Engine::Animator>(true))
            animator->SetBool("Talking", talking);
}

void CorvidGameFlowManager_Newbie::GuideTakeOutCrown()
{
    if (Engine::SceneObject* guide = guideObject.Get())
        if (auto* animator = guide->GetComponentInChildren<Engine::Animator>(true))
            animator->SetTrigger("TakeOutCrown");
}

// Puts the guide back on its current road point with both characters hidden during the move.
// Teleport leaves canResumeSkin false, so setting it to true at the end is what lets both skins
// return.
void CorvidGameFlowManager_Newbie::ResetGuide()
{
    canResumeSkin = false;
    HideAndResumeSkin(LocalObject());
    Teleport(guideObject.Get(), GetCurrentRoadPoint());
    canResumeSkin = true;
}

void CorvidGameFlowManager_Newbie::CharacterEnterLastStage()
{
    characterEnterLastStage = true;
    ResetItem();
}

bool CorvidGameFlowManager_Newbie::GuardFallen(AdvancedWalkerController* guard,
                                               Engine::Transform* start) const
{
    if (guard == nullptr || start == nullptr)
        return false;
    // Height lost since the start, compared strictly: with fallHeight 3 and a start at y 10, a
    // guard at 6.9 has fallen and one at exactly 7 has not. A guard above its start gives a
    // negative value and never counts.
    return start->Position().y - guard->GetTransform()->Position().y > fallHeight;
}

// ---------------- characters ----------------

void CorvidGameFlowManager_Newbie::HideAndResumeSkin(Engine::SceneObject* character)
{
    if (character != nullptr)
        StartRoutine(HideAndResumeSkinRoutine(Engine::Ref<Engine::SceneObject>(character)));
}

// Takes the reference by value, since the routine outlives the call that started it and the
// character may be gone when it resumes.
Engine::Routine
CorvidGameFlowManager_Newbie::HideAndResumeSkinRoutine(Engine::Ref<Engine::SceneObject> character)
{
    // Only renderers that were enabled are remembered, so parts that were already off stay off
    // afterwards. A second routine on a character that is already hidden finds nothing to record,
    // and the first one still restores it.
    std::vector<Engine::Ref<Engine::Renderer>> hidden;
    if (Engine::SceneObject* object = character.Get())
        for (Engine::Renderer* renderer : object->GetComponentsInChildren<Engine::Renderer>(true))
            if (renderer->Enabled())
            {
                renderer->SetEnabled(false);
                hidden.emplace_back(renderer);
            }
    co_await WaitUntil([this] { return canResumeSkin; });
    // Each reference is resolved again after the wait, because a renderer can be destroyed in the
    // meantime.
    for (const Engine::Ref<Engine::Renderer>& renderer : hidden)
        if (Engine::Renderer* r = renderer.Get())
            r->SetEnabled(true);
    if (AdvancedWalkerController* walker = WalkerOf(character.Get()))
        walker->DisableRagdoll(true);
}

// Hides the character and moves it, but does not show it again: the caller has to set
// canResumeSkin to true afterwards. With a null point the character is hidden and stays where it
// is.
void CorvidGameFlowManager_Newbie::Teleport(Engine::SceneObject* character, Engine::Transform* point)
{
    canResumeSkin = false;
    if (character == nullptr)
        return;
    HideAndResumeSkin(character);
    AdvancedWalkerController* walker = WalkerOf(character);
    if (point == nullptr)
        return;
    if (walker != nullptr)
    {
        walker->DisableRagdoll(true);
        // A walker is moved through its own reset; only objects without one have their transform
        // written directly.
        walker->ResetPosition(*point);
    }
    else
        character->GetTransform()->SetPositionAndRotation(point->Position(), point->Rotation());
}

// Both characters stay hidden until some later code sets canResumeSkin to true.
void CorvidGameFlowManager_Newbie::HideCharacters()
{
    canResumeSkin = false;
    HideAndResumeSkin(LocalObject());
    HideAndResumeSkin(guideObject.Get());
}

// An unknown room gives null points, so both characters are hidden without being moved.
// canResumeSkin is false on return.
void CorvidGameFlowManager_Newbie::TeleportToRoom(int32_t roomIndex)
{
    NewbieRoom* room = Room(roomIndex);
    Teleport(LocalObject(), room != nullptr ? room->GetPlayerStartPoint() : nullptr);
    Teleport(guideObject.Get(), room != nullptr ? room->GetGuideStartPoint() : nullptr);
}

AdvancedWalkerController* CorvidGameFlowManager_Newbie::WalkerOfLocal() const
{
    return WalkerOf(LocalObject());
}

PlayerItemBehaviour* CorvidGameFlowManager_Newbie::GuideItemSlot() const
{
    Engine::SceneObject* guide = guideObject.Get();
    return guide != nullptr ? guide->GetComponentInChildren<PlayerItemBehaviour>(true) : nullptr;
}

void CorvidGameFlowManager_Newbie::OpenDoor(int32_t roomIndex)
{
    if (NewbieRoom* room = Room(roomIndex))
        room->OpenDoor();
}

void CorvidGameFlowManager_Newbie::ResetItem()
{
    if (Engine::SceneObject* local = LocalObject())
        if (auto* slot = local->GetComponentInChildren<PlayerItemBehaviour>(true))
            slot->Reset();
}

// Turns the player by one limited step around the vertical axis; call it repeatedly until it
// returns true. With kTurnStep 15 and a target 40 degrees away the calls turn 15, 15 and 10
// degrees, and the third returns true. Without a local player it returns false, so a loop waiting
// for true goes on.
bool CorvidGameFlowManager_Newbie::TurnPlayerOnceToTarget(Engine::Vector3 target)
{
    Engine::SceneObject* local = LocalObject();
    if (local == nullptr)
        return false;
    Engine::Transform* self = local->GetTransform();
    const Engine::Vector3 forward = Flat(self->Forward());
    const Engine::Vector3 to = Flat(target - self->Position());
    // A player standing on the target, or looking straight up or down, has no usable ground
    // direction. This counts as done, or a caller repeating the turn might not finish.
    if (forward.SqrMagnitude() < 1e-8f || to.SqrMagnitude() < 1e-8f)
        return true;
    const float angle = Engine::Vector3::SignedAngle(forward, to, Engine::Vector3::Up());
    const float step = Engine::Mathf::Clamp(angle, -kTurnStep, kTurnStep);
    self->SetRotation(Engine::Quaternion::AngleAxis(step, Engine::Vector3::Up()) * self->Rotation());
    // The exact comparison works because Clamp returns the angle unchanged when it is within the
    // limit.
    return step == angle;
}

void CorvidGameFlowManager_Newbie::SetLevelCameraEnable(bool enable)
{
    // The follow camera sits on the level camera's object; the camera stack is the screen's.
    if (auto* follow = dynamic_cast<Engine::Component*>(ICameraBinding::instance()))
        follow->GetSceneObject()->SetActive(enable);
    if (INewbiePresentation* hud = Hud())
        hud->SetLevelCamerasActive(enable);
    // Switched opposite to the level cameras, so one of the two is active at a time.
    if (Engine::Camera* camera = balckCam.Get())
        camera->GetSceneObject()->SetActive(!enable);
}

// ---------------- the end ----------------

void CorvidGameFlowManager_Newbie::DoGameOver()
{
    // Goes out before any of the checks below, so the last step is reported even if no finish
    // request is sent.
    Log(std::to_string(kLastStepReport));
    GameModeController* mode = ModeController();
    PlayerBase* local = LocalCharacter();
    const int64_t now = Engine::Time::UnixTimeMs();
    if (local != nullptr && local->PlayerWrap() && local->PlayerWrap()->BasicInfo() && mode != nullptr)
    {
        // The profile is shared with the player, not copied: the id and quit time set here are
        // what the loop over WinnersInfo reads.
        const std::shared_ptr<PlayerBasicInfo>& profile = local->PlayerWrap()->BasicInfo();
        profile->UID = GameMediator::UserId();
        profile->QuitTime = now;
        mode->WinnersInfo.push_back(profile);
    }
    FinishTime = Engine::Time::UnixTimeMs();
    MsgPtr<Proto::BattleFinishReq> request = MsgHelper::Acquire<Proto::BattleFinishReq>();
    request->SetBattleId(mode != nullptr ? mode->BattleId : 0);
    request->SetStartTime(static_cast<uint64_t>(StartTime));
    request->SetFinishTime(static_cast<uint64_t>(FinishTime));
    request->SetLevelId(mode != nullptr ? mode->SceneId : 0);
    // Acquired messages are handed back with Release, so records left from an earlier use are
    // emptied before new ones are added.
    request->Records().clear();
    request->SetGameMode(mode != nullptr ? static_cast<uint32_t>(mode->GameMode) : 0);
    if (mode != nullptr)
        for (const std::shared_ptr<PlayerBasicInfo>& profile : mode->WinnersInfo)
        {
            if (!profile)
                continue;
            MsgPtr<Proto::Record> record = MsgHelper::Acquire<Proto::Record>();
            record->SetUid(profile->UID);
            record->SetWin(1);
            record->SetRank(profile->GroupRank);
            // A quit time below 1 counts as not set and is replaced by the current time.
            record->SetQuitTime(static_cast<uint64_t>(profile->QuitTime >= 1 ? profile->QuitTime
                                                                             : Engine::Time::UnixTimeMs()));
            record->SetIsAI(profile->IsAI);
            record->SetLobbyTeam(profile->LobbyTeamId);
            record->SetBattleGroup(Low8(profile->BattleGroupId));
            record->SetBattleTeam(Low8(profile->BattleTeamId));
            record->SetAccomplishStatus(1);
            record->SetGameAppraise(profile->GameAppraise.value_or(""));
            record->MedalList() = profile->MedalList;
            record->SetIsMvpOrSvp(profile->IsMvpOrSvp);
            request->Records().push_back(std::move(record));
        }
    // With no winners, for example when there is no mode, nothing is sent and the observer is not
    // called. The request is still released below.
    if (!request->Records().empty())
    {
        if (OnFinishReported)
            OnFinishReported(*request);
        // Has to come before Release, which gives up the request this pointer refers to.
        Framework::NetworkAdapter::SendPackage(request.get(), kFinishRoute, nullptr);
    }
    MsgHelper::Release(std::move(request));
    if (Engine::SceneObject* guide = guideObject.Get(); guide != nullptr && NewbieNetwork::Destroy)
        NewbieNetwork::Destroy(guide);
}

// The names are keys of the authored level data, unusual spellings included; changing one cuts the
// field off from its stored value. Runtime state such as UIState and currentIndex is left out and
// starts from its defaults.
void CorvidGameFlowManager_Newbie::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("startRoomIndex", startRoomIndex);
    f.Field("rooms", rooms);
    f.Field("textscriptUI", textscriptUI);
    f.Field("cameraInitRotation", cameraInitRotation);
    f.Field("bubbleCleanDelay", bubbleCleanDelay);
    f.Field("fallHeight", fallHeight);
    Engine::MaterialField(f, "bulbEmissionMateral", bulbEmission);
    f.Field("balckCam", balckCam);
}

} // namespace Wobbly
