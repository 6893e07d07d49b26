// The tutorial's step script: one routine per numbered step of the flow (room 0 looking and moving,
// room 1 jumping, room 2 attacking, room 3 items, room 4 the last stage, and the side dialogues).
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/modes/capture/Bulb.h"
#include "match/common/ICameraBinding.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/GuideCharacterInput.h"
#include "modes/tutorial/ITextScriptPresenter.h"
#include "modes/tutorial/NewbieRoom.h"
#include "modes/tutorial/TutorialServices.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"

#include <string>

namespace Wobbly
{
namespace
{
using Engine::NextFrame;
using Engine::WaitForSeconds;
using Engine::WaitUntil;
using Lock = ICameraBinding::CameraLock;

// Can return null, so callers test it before use. The steps fetch it again for each call instead
// of keeping one pointer across a wait.
ITextScriptPresenter* P()
{
    return ITextScriptPresenter::instance();
}

// Does nothing when there is no camera binding. Step 11005 locks y while the slide lesson runs,
// and 11006 frees both axes again.
void AxisLocks(Lock x, Lock y)
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->SetAxisLocks(x, y);
}

void SetGuardsActive(AdvancedWalkerController* a, AdvancedWalkerController* b, bool active)
{
    // A null guard is skipped, so one missing guard doesn't keep the other from being switched.
    for (AdvancedWalkerController* guard : {a, b})
        if (guard != nullptr)
            guard->GetSceneObject()->SetActive(active);
}

// Gives null for a missing guard as well as for a guard without a body. Callers therefore need one
// test, and a non-null result proves the guard is there.
Engine::Rigidbody* BodyOf(AdvancedWalkerController* guard)
{
    return guard != nullptr ? guard->GetComponent<Engine::Rigidbody>() : nullptr;
}
} // namespace

// ---------------- the script's wording ----------------

void CorvidGameFlowManager_Newbie::ShowLine(int32_t line)
{
    if (ITextScriptPresenter* presenter = P())
        presenter->Show(line);
}

void CorvidGameFlowManager_Newbie::OnTap(std::function<void()> callback)
{
    // With no presenter the callback is neither stored nor run here. The callbacks passed in by
    // the steps are what carry the flow past a line that waits for a tap.
    if (ITextScriptPresenter* presenter = P())
        presenter->RegistOnce(std::move(callback));
}

void CorvidGameFlowManager_Newbie::LookAt(Engine::Transform* target)
{
    if (GuideCharacterInput* guide = Guide())
        guide->LookAt(target);
}

void CorvidGameFlowManager_Newbie::LookAtPlayer()
{
    Engine::SceneObject* local = LocalObject();
    // Passes null on when there is no local object, so the guide's LookAt has to accept a null
    // target.
    LookAt(local != nullptr ? local->GetTransform() : nullptr);
}

void CorvidGameFlowManager_Newbie::GuideJump(float seconds)
{
    if (GuideCharacterInput* guide = Guide())
        guide->DoJump(seconds, false);
}

bool CorvidGameFlowManager_Newbie::GuideHoldsItem()
{
    // An item already in use still counts as held, so the item loops don't send the guide for
    // another box while the first item is working. An empty slot reference gives false.
    PlayerItemBehaviour* slot = guidePib.Get();
    return slot != nullptr && (slot->HasItem() || slot->UsingItem());
}

// Polls once a frame and looks the guide up again each time, so a guide that disappears ends the
// wait. A guide that has already stopped returns at once, without costing a frame.
Engine::Routine CorvidGameFlowManager_Newbie::WaitGuideStopped()
{
    float waited = 0.0f;
    bool reset = false;
    while (Guide() != nullptr && !Guide()->IsStop())
    {
        co_await NextFrame{};
        waited += Engine::Time::DeltaTime();
        // Mended: a guide stuck on geometry would hold the tutorial for good.
        if (!reset && waited > kGuideStuckSeconds)
        {
            // Allows one reset per wait. The loop then goes on until the guide stops or is gone,
            // and the waited time no longer matters.
            reset = true;
            ++stuckGuideResets;
            Engine::Log::Warning("tutorial: the guide has not stopped for 20 s; it is put back on its road");
            ResetGuide();
        }
    }
}

Engine::Routine CorvidGameFlowManager_Newbie::WaitGuideFacing()
{
    // Ends the wait for a turn begun earlier by a LookAt call, so start the turn first. A missing
    // guide counts as facing.
    co_await WaitUntil([this] { return Guide() == nullptr || Guide()->LookAtDone(); });
}

// Picks the nearest bulb once, on entry, and waits for that one even if another becomes nearer.
// With no bulb, or when the chosen one disappears, the wait is over.
Engine::Routine CorvidGameFlowManager_Newbie::WaitLightBulb()
{
    Engine::Ref<Bulb> bulb(FindNearestBulb());
    if (bulb.Get() == nullptr)
        co_return;
    // The predicate may hold the local by reference because this coroutine's frame stays alive
    // while it is suspended in the co_await.
    co_await WaitUntil([&bulb] { return bulb.Get() == nullptr || bulb.Get()->isOccupied(); });
}

// Runs beside the steps of room 4, started by 15001, and opens the wall as soon as both guards are
// down, whichever step is active. If one of the four references is lost it ends without opening
// anything. Step 15013 does the same three things itself, so the flow doesn't depend on this
// routine.
Engine::Routine CorvidGameFlowManager_Newbie::CheckAndOpenLastAirWall()
{
    while (C2.Get() != nullptr && C3.Get() != nullptr && guard2.Get() != nullptr && guard3.Get() != nullptr)
    {
        if (GuardFallen(guard2.Get(), C2.Get()) && GuardFallen(guard3.Get(), C3.Get()))
        {
            if (NewbieRoom* room = Room(4))
                room->SetAirwall(0, false);
            if (ITextScriptPresenter* presenter = P())
                presenter->PropEnd();
            if (ITextScriptPresenter* presenter = P())
                presenter->ClearBanner();
            co_return;
        }
        co_await NextFrame{};
    }
}

// ---------------- the steps ----------------

Engine::Routine CorvidGameFlowManager_Newbie::ProcessRoutine(int32_t step)
{
    // The step's body begins a frame later, so the code that asked for this step can finish its
    // own remaining lines first.
    co_await NextFrame{};
    // A guard that is missing counts as fallen, so that the item loops of room 4 go on without it.
    auto fallen =
        [this](const Engine::Ref<AdvancedWalkerController>& guard, const Engine::Ref<Engine::Transform>& c)
    { return guard.Get() == nullptr || c.Get() == nullptr || GuardFallen(guard.Get(), c.Get()); };
    // The tails every room's last step and first step share.
    auto leaveRoom = [this](int32_t room)
    {
        // The mask goes up before the camera, the characters and the room change, so the player
        // doesn't see the switch.
        if (ITextScriptPresenter* presenter = P())
            presenter->ShowBlackMask();
        SetLevelCameraEnable(false);
        LockPlayer();
        HideCharacters();
        // The room cleaned completely is the one before the room being left: leaving room 2 cleans
        // room 1. Leaving room 0 has nothing to clean, which the room >= 1 test covers.
        if (NewbieRoom* r = Room(room - 1); r != nullptr && room >= 1)
            r->CompleteClean();
        if (NewbieRoom* r = Room(room))
            r->Exit();
    };
    // A missing room counts as exited, and in roomEntered as entered, so a wait on it ends instead
    // of holding the flow.
    auto roomExited = [this](int32_t room)
    {
        NewbieRoom* r = Room(room);
        return r == nullptr || r->Exited();
    };
    auto roomEntered = [this](int32_t room)
    {
        NewbieRoom* r = Room(room);
        return r == nullptr || r->Entered();
    };
    auto bubbleOff = [this]
    {
        GuideTalking(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->ClearBubble(0);
    };

    // The thousands of a step number give the room: 11 is room 0 and 15 is room 4, while 88 marks
    // the side dialogues. A step usually hands over by calling Process with the next number,
    // directly or from a tap. Leaving by break reaches the log call at the end; leaving by
    // co_return skips it.
    switch (step)
    {
    case 10001:
        if (ITextScriptPresenter* presenter = P())
            presenter->TextStart();
        if (NewbieRoom* room = Room(0))
            room->Enter(false);
        TeleportToRoom(0);
        canResumeSkin = true;
        co_await WaitForSeconds(0.5f);
        if (ICameraBinding* camera = ICameraBinding::instance())
            camera->SetHorizontalOrbit(cameraInitRotation);
        break;

    // ---- room 0: looking and moving ----
    case 11001:
        // Waits for the Enter call made in step 10001.
        co_await WaitUntil(roomEntered, 0);
        Process(11002);
        break;
    case 11002:
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        LookAtPlayer();
        // The guide finishes turning before the bubble and the first line appear, so it speaks
        // while facing the player.
        co_await WaitGuideFacing();
        GuideTalking(true);
        ShowLine(11002);
        OnTap([this] { Process(11003); });
        break;
    case 11003:
        ShowLine(11003);
        OnTap([this] { Process(11004); });
        break;
    case 11004:
        ShowLine(11004);
        OnTap([this] { Process(11005); });
        break;
    case 11005:
        GuideTalking(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        ShowLine(11005);
        if (ITextScriptPresenter* presenter = P())
            presenter->SlideStart();
        AxisLocks(Lock::None, Lock::All);
        // The argument rises with the lessons: 0 for looking, 1 for moving at 11010, 2 for jumping
        // at 12004 and 3 after the attack at 13013. Later rooms start from the level already
        // reached.
        UnlockPlayer(0);
        Process(11006);
        break;
    case 11006:
        // A missing presenter counts as a finished slide, so the step goes on to free the camera
        // axes.
        co_await WaitUntil([] { return P() == nullptr || P()->SlideOver(); });
        if (ITextScriptPresenter* presenter = P())
            presenter->SlideEnd();
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        AxisLocks(Lock::None, Lock::None);
        Process(11007);
        break;
    case 11007:
        GuideTalking(true);
        ShowLine(11007);
        Process(11008);
        break;
    case 11008:
        // Leaves the line readable for a while before bubbleOff clears it. The guide sets off only
        // after that.
        co_await WaitForSeconds(bubbleCleanDelay);
        bubbleOff();
        SetGuideNextTarget();
        Process(11009);
        break;
    case 11009:
        ShowLine(11009);
        Process(11010);
        break;
    case 11010:
        if (NewbieRoom* room = Room(0))
            room->ShowPlayerPoint(0);
        if (ITextScriptPresenter* presenter = P())
            presenter->MoveStart(true);
        UnlockPlayer(1);
        Process(11011);
        break;
    case 11011:
    case 12007:
    case 12011:
    case 12014:
    case 13008:
    case 14008:
    case 15002:
        // These steps don't call Process, so the chain rests here once the guide has arrived and
        // turned. The following number, 11012 after 11011 for example, is started from outside
        // this switch.
        co_await WaitGuideStopped();
        LookAtPlayer();
        break;
    case 11012:
        if (ITextScriptPresenter* presenter = P())
            presenter->MoveEnd();
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        Process(11013);
        break;
    case 11013:
        if (Guide() == nullptr || Guide()->IsStop())
        {
            LookAtPlayer();
            OpenDoor(0);
            GuideTalking(true);
            ShowLine(11013);
        }
        Process(11014);
        break;
    case 11014:
    case 12017:
    case 13018:
    case 14011:
    {
        // The four closing steps share this code: 11014 / 1000 - 11 gives room 0, and 14011 gives
        // room 3.
        const int32_t room = (step / 1000) - 11;
        // Saves the number of the next room before the delay and the exit, so progress is stored
        // even if the change of room is cut short.
        Save(room + 1);
        co_await WaitForSeconds(bubbleCleanDelay);
        bubbleOff();
        leaveRoom(room);
        // The next room is started only after this one reports that it has exited.
        co_await WaitUntil(roomExited, room);
        // Builds the first step of the next room: room 0 gives 1 * 1000 + 11001 = 12001, and room
        // 3 gives 15001.
        ForceProcess((room + 1) * 1000 + 11001);
        break;
    }

    // ---- the first step of rooms 1 and 3 ----
    case 12001:
    case 14001:
    {
        // 12001 gives room 1 and 14001 gives room 3. Rooms 2 and 4 also set up guards, so they
        // have first steps of their own.
        const int32_t room = (step / 1000) - 11;
        TeleportToRoom(room);
        // The door behind the player is shown open while the new room comes in and is closed once
        // that room has been entered.
        if (NewbieRoom* before = Room(room - 1))
            before->ShowOpenDoor();
        if (NewbieRoom* r = Room(room))
            r->Enter(true);
        co_await WaitUntil(roomEntered, room);
        if (NewbieRoom* before = Room(room - 1))
            before->ShowClosedDoor();
        SetLevelCameraEnable(true);
        canResumeSkin = true;
        LookAtPlayer();
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        // Takes away the mask that leaveRoom put up in the previous room, after the room, the
        // camera and the old text have been dealt with.
        if (ITextScriptPresenter* presenter = P())
            presenter->ClearBlackMask();
        // The player stays locked through the guide's opening lines, until 12004 in room 1 or
        // 14003 in room 3.
        LockPlayer();
        Process(step + 1);
        break;
    }

    // ---- room 1: jumping ----
    case 12002:
    case 14002:
        // Completes the turn that LookAtPlayer began in the step before.
        co_await WaitGuideFacing();
        GuideTalking(true);
        ShowLine(step);
        // The step number is captured by value because the tap can come after this routine has
        // ended and its parameter is gone.
        OnTap([this, step] { Process(step + 1); });
        break;
    case 12003:
        GuideTalking(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        Process(12004);
        break;
    case 12004:
        if (NewbieRoom* room = Room(1))
            room->ShowPlayerPoint(0);
        UnlockPlayer(2);
        Process(12005);
        break;
    case 12005:
        // The new target is set before the wait; otherwise the guide would still be at rest from
        // its last move and the wait could end at once. Step 12006 isn't chained from here.
        SetGuideNextTarget();
        co_await WaitGuideStopped();
        LookAtPlayer();
        break;
    case 12006:
        if (ITextScriptPresenter* presenter = P())
            presenter->MoveStart(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->JumpStart();
        // The line number isn't the step number here: step 12003 shows no text, and its line
        // appears with the jump controls instead.
        ShowLine(12003);
        Process(12007);
        break;
    case 12008:
        if (ITextScriptPresenter* presenter = P())
            presenter->MoveEnd();
        if (ITextScriptPresenter* presenter = P())
            presenter->JumpEnd();
        Process(12009);
        break;
    case 12009:
        // The guide may still be on its way when this step starts, so it arrives before it turns
        // and talks.
        co_await WaitGuideStopped();
        LookAtPlayer();
        GuideTalking(true);
        ShowLine(12009);
        Process(12010);
        break;
    case 12010:
        co_await WaitForSeconds(bubbleCleanDelay);
        bubbleOff();
        SetGuideNextTarget();
        Process(12011);
        break;
    case 12012:
    case 12015:
    case 13009:
    case 13016:
    case 15003:
        // These steps do no work of their own. They give the flow a number to be resumed at and
        // pass straight on, 12012 to 12013 for example.
        Process(step + 1);
        break;
    case 12013:
        SetGuideNextTarget();
        Process(12014);
        break;
    case 12016:
        if (Guide() == nullptr || Guide()->IsStop())
        {
            LookAtPlayer();
            OpenDoor(1);
            if (ITextScriptPresenter* presenter = P())
                presenter->Clear();
            GuideTalking(true);
            ShowLine(12016);
        }
        Process(12017);
        break;

    // ---- room 2: attacking ----
    case 13001:
    {
        TeleportToRoom(2);
        if (NewbieRoom* before = Room(1))
            before->ShowOpenDoor();
        // The list is taken right after Enter, but the members are set only when the room has been
        // entered, and only if there are exactly two guards.
        std::vector<Engine::Ref<AdvancedWalkerController>> guards;
        if (NewbieRoom* room = Room(2))
        {
            room->Enter(true);
            guards = room->GetGuards();
        }
        co_await WaitUntil(roomEntered, 2);
        if (guards.size() == 2)
        {
            guard0 = guards[0];
            guard1 = guards[1];
        }
        // The guards are switched off while the PlayMiddleCG parts run; 13007 switches them on
        // again after EndCG.
        SetGuardsActive(guard0.Get(), guard1.Get(), false);
        if (NewbieRoom* room = Room(2))
            room->PlayMiddleCG(0, false);
        // A fixed time, not a signal from the room. The mask from leaving room 1 stays up until
        // 13002 clears it, so a change in the length of this part needs a change here.
        co_await WaitForSeconds(8.5f);
        Process(13002);
        break;
    }
    case 13002:
        SetGuideNextTarget();
        if (ITextScriptPresenter* presenter = P())
            presenter->ClearBlackMask();
        ShowLine(13002);
        OnTap([this] { Process(13003); });
        break;
    case 13003:
        ShowLine(13003);
        OnTap([this] { Process(13004); });
        break;
    case 13004:
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        // The mask covers the second part and is cleared in 13005, after the fixed 3.4 seconds.
        if (ITextScriptPresenter* presenter = P())
            presenter->ShowBlackMask();
        if (NewbieRoom* room = Room(2))
            room->PlayMiddleCG(1, false);
        co_await WaitForSeconds(3.4f);
        Process(13005);
        break;
    case 13005:
        if (ITextScriptPresenter* presenter = P())
            presenter->ClearBlackMask();
        LookAtPlayer();
        ShowLine(13005);
        OnTap([this] { Process(13006); });
        break;
    case 13006:
        ShowLine(13006);
        OnTap([this] { Process(13007); });
        break;
    case 13007:
        if (NewbieRoom* room = Room(2))
            room->EndCG();
        // In the other rooms this door closes straight after entry. Here it waits until EndCG,
        // just before the guards return and the player is unlocked.
        if (NewbieRoom* room = Room(1))
            room->ShowClosedDoor();
        SetGuardsActive(guard0.Get(), guard1.Get(), true);
        canResumeSkin = true;
        SetLevelCameraEnable(true);
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        if (ICameraBinding* camera = ICameraBinding::instance())
            camera->UseSimpleFollowWithWorldUp();
        if (NewbieRoom* room = Room(2))
            room->ShowPlayerPoint(0);
        UnlockPlayer(2);
        SetGuideNextTarget();
        Process(13008);
        break;
    case 13010:
        ShowLine(13010);
        // The guide faces the first guard, while 13011 turns the player to the second. Null is
        // passed when the guard is missing.
        LookAt(guard0.Get() != nullptr ? guard0.Get()->GetTransform() : nullptr);
        Process(13011);
        break;
    case 13011:
    {
        if (AdvancedWalkerController* walker = WalkerOfLocal())
            walker->isBlockMovementOnly = true;
        SetWalkerJumpBlocked(true);
        // Turns the player a little each frame until TurnPlayerOnceToTarget reports that it is
        // done. The guard's position is read again each time, and a missing guard ends the loop.
        while (guard1.Get() != nullptr && !TurnPlayerOnceToTarget(guard1.Get()->GetTransform()->Position()))
            co_await NextFrame{};
        co_await WaitGuideFacing();
        // Attacking is enabled only after both the player and the guide face their guards, so the
        // first blow goes in the right direction.
        if (INewbiePresentation* hud = INewbiePresentation::Current())
            hud->SetEnableAttack(true);
        if (AdvancedWalkerController* walker = WalkerOfLocal())
            walker->BlockAttack(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->AttackStart();
        Process(13012);
        break;
    }
    case 13012:
    {
        AdvancedWalkerController* walker = WalkerOfLocal();
        // Held as a reference that can become empty, since the wait may be long. If the input
        // disappears, the wait ends as if the attack had been made.
        Engine::Ref<CharacterInput> input(walker != nullptr ? walker->GetCharacterInput() : nullptr);
        co_await WaitUntil(
            [&input]
            {
                // Keyboard input is judged by its two attack flags, so an attack already under way
                // counts too. Other kinds of input are asked whether the attack key is pressed.
                auto* keys = dynamic_cast<CharacterKeyboardInput*>(input.Get());
                return input.Get() == nullptr || (keys != nullptr ? keys->isAttack || keys->isAttacking
                                                                  : input.Get()->IsAttackKeyPressing());
            });
        if (ITextScriptPresenter* presenter = P())
            presenter->AttackEnd();
        // FreezeRotation is added to the constraints already set instead of replacing them. It
        // keeps physics from tipping the guards over when 13013 pushes them.
        for (AdvancedWalkerController* guard : {guard0.Get(), guard1.Get()})
            if (Engine::Rigidbody* body = BodyOf(guard))
                body->SetConstraints(body->Constraints() | Engine::RigidbodyConstraints::FreezeRotation);
        if (PlayerBase* local = LocalCharacter())
            local->EnableControl(true);
        if (AdvancedWalkerController* w = WalkerOfLocal())
            w->enableBlockJumpResume = true;
        co_await NextFrame{};
        co_await NextFrame{};
        // Blocks jumping again after control has been given back and two frames have passed; the
        // first block was set in 13011.
        SetWalkerJumpBlocked(true);
        // Paired with AttackEnd in 13013, so the guide's attack lasts a little over half a second,
        // across two steps.
        if (GuideCharacterInput* guide = Guide())
            guide->AttackStart();
        Process(13013);
        break;
    }
    case 13013:
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        co_await WaitForSeconds(0.5f);
        // VelocityChange ignores mass, so each guard gains 15 units per second along its own
        // forward direction, whatever it weighs. A non-null body means the guard is there too, so
        // its transform needs no separate test.
        for (AdvancedWalkerController* guard : {guard0.Get(), guard1.Get()})
            if (Engine::Rigidbody* body = BodyOf(guard))
                body->AddForce(guard->GetTransform()->Forward() * 15.0f, Engine::ForceMode::VelocityChange);
        if (GuideCharacterInput* guide = Guide())
            guide->AttackEnd();
        // Both branches send the guide on, so a missing room costs only the marker and the opening
        // of the wall.
        if (NewbieRoom* room = Room(2))
        {
            room->ShowPlayerPoint(1);
            SetGuideNextTarget();
            room->SetAirwall(0, false);
        }
        else
            SetGuideNextTarget();
        UnlockPlayer(3);
        Process(13014);
        break;
    case 13014:
    {
        // The count catches a jump pressed and released between two polls. With 4 presses before
        // and 5 at the next poll, the wait ends even though the key is already up.
        const uint32_t pressesBefore = Guide() != nullptr ? Guide()->JumpPresses() : 0;
        co_await WaitUntil(
            [this, pressesBefore]
            {
                GuideCharacterInput* guide = Guide();
                return guide == nullptr || guide->IsJumpKeyPressing() || guide->JumpPresses() != pressesBefore;
            });
        co_await WaitGuideStopped();
        LookAtPlayer();
        Process(13015);
        break;
    }
    case 13015:
        GuideTalking(true);
        ShowLine(13015);
        co_await WaitForSeconds(bubbleCleanDelay);
        bubbleOff();
        break;
    case 13017:
        OpenDoor(2);
        GuideTalking(true);
        ShowLine(13017);
        Process(13018);
        break;

    // ---- room 3: items ----
    case 14003:
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        if (NewbieRoom* room = Room(3))
            room->ShowPlayerPoint(0);
        UnlockPlayer(3);
        ShowLine(14003);
        Process(14004);
        break;
    case 14004:
        // Closes the bubble opened in 14002, which is still up when the item lesson begins.
        co_await WaitForSeconds(bubbleCleanDelay);
        bubbleOff();
        SetGuideNextItemBox();
        Process(14005);
        break;
    case 14005:
        ShowLine(14005);
        if (ITextScriptPresenter* presenter = P())
            presenter->PropStart();
        Process(14006);
        break;
    case 14006:
        // GuideHoldsItem reads this member, so it has to be set before the loop starts.
        guidePib = Engine::Ref<PlayerItemBehaviour>(GuideItemSlot());
        while (!GuideHoldsItem())
        {
            // Asks for another box only when the guide has none to go to, so a target already
            // chosen isn't replaced each frame.
            if (Guide() != nullptr && !Guide()->HasNextItemBox())
                SetGuideNextItemBox();
            co_await NextFrame{};
        }
        Process(14007);
        break;
    case 14007:
        SetGuideNextTarget();
        Process(14008);
        break;
    case 14009:
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        if (ITextScriptPresenter* presenter = P())
            presenter->PropEnd();
        ResetItem();
        Process(14010);
        break;
    case 14010:
        OpenDoor(3);
        GuideTalking(true);
        ShowLine(14009);
        Process(14011);
        break;

    // ---- room 4: the last stage ----
    case 15001:
    {
        TeleportToRoom(4);
        if (NewbieRoom* before = Room(3))
            before->ShowOpenDoor();
        if (NewbieRoom* room = Room(4))
            room->Enter(true);
        co_await WaitUntil(roomEntered, 4);
        if (NewbieRoom* before = Room(3))
            before->ShowClosedDoor();
        canResumeSkin = true;
        SetLevelCameraEnable(true);
        if (NewbieRoom* room = Room(4))
        {
            // Start points 0 and 1 belong to the two guards in the same order. The fall checks
            // measure each guard's drop from the height of its start point.
            C2 = Engine::Ref<Engine::Transform>(room->GetGuardStartPoint(0));
            C3 = Engine::Ref<Engine::Transform>(room->GetGuardStartPoint(1));
            // With any other number of guards these members aren't set here. An empty guard counts
            // as fallen, so the item steps then pass over it.
            if (room->GetGuards().size() == 2)
            {
                guard2 = room->GetGuards()[0];
                guard3 = room->GetGuards()[1];
            }
        }
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        if (ITextScriptPresenter* presenter = P())
            presenter->ClearBlackMask();
        UnlockPlayer(3);
        SetGuideNextTarget();
        // Has to come after the start points and guards are set, because the routine ends at its
        // first check if one of them is empty.
        StartRoutine(CheckAndOpenLastAirWall());
        Process(15002);
        break;
    }
    case 15004:
        LockPlayer();
        GuideTalking(true);
        ShowLine(15004);
        OnTap([this] { Process(15005); });
        break;
    case 15005:
        ShowLine(15005);
        OnTap([this] { Process(15006); });
        break;
    case 15006:
        GuideTalking(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        Process(15007);
        break;
    case 15007:
        UnlockPlayer();
        if (ITextScriptPresenter* presenter = P())
            presenter->PropStart();
        SetGuideNextTarget();
        SetGuideNextItemBox();
        Process(15008);
        break;
    case 15008:
    case 15011:
    {
        // Both guards share this code: 15008 works on guard2 and 15011 on guard3. Steps 15009 and
        // 15012 are split in the same way.
        const bool first = step == 15008;
        // Only the second guard's step makes this extra walk and jump, and only from road index 4.
        if (!first && roadPointsIndex == 4)
        {
            SetGuideNextTarget();
            co_await WaitGuideStopped();
            GuideLookAtNextTarget();
            co_await WaitGuideFacing();
            SetGuideNextTarget();
            GuideJump(0.45f);
            co_await WaitGuideStopped();
            SetGuideNextTarget();
        }
        guidePib = Engine::Ref<PlayerItemBehaviour>(GuideItemSlot());
        // References to the members, not copies, so each pass of the loops sees a guard that has
        // since disappeared.
        const Engine::Ref<AdvancedWalkerController>& guard = first ? guard2 : guard3;
        const Engine::Ref<Engine::Transform>& start = first ? C2 : C3;
        while (true)
        {
            // The item is checked before the fall. If both are true, 15009 or 15012 starts and
            // finds the fall itself.
            if (GuideHoldsItem())
            {
                Process(step + 1);
                break;
            }
            if (fallen(guard, start))
            {
                Process(first ? 15010 : 15013);
                break;
            }
            if (Guide() != nullptr && !Guide()->HasNextItemBox())
                SetGuideNextItemBox();
            co_await NextFrame{};
        }
        break;
    }
    case 15009:
    case 15012:
    {
        const bool first = step == 15009;
        const Engine::Ref<AdvancedWalkerController>& guard = first ? guard2 : guard3;
        const Engine::Ref<Engine::Transform>& start = first ? C2 : C3;
        // Takes the guide back from the item box to its current road point before it aims. The
        // walk is cut short if the guard falls meanwhile.
        SetGuideCurrentTarget();
        while (Guide() != nullptr && !Guide()->IsStop() && !fallen(guard, start))
            co_await NextFrame{};
        // The drop is the start height minus the guard's height: from y = 10 down to y = 4 is 6,
        // which is a fall if fallHeight is 6 or less. A missing guard or start point also moves
        // the flow on.
        if (guard.Get() == nullptr || start.Get() == nullptr ||
            start.Get()->Position().y - guard.Get()->GetTransform()->Position().y >= fallHeight)
        {
            Process(first ? 15010 : 15013);
            break;
        }
        if (GuideCharacterInput* guide = Guide())
        {
            guide->SetTarget(TargetGuard(guard.Get()));
            // Turns a step at a time until the guide faces the target, so the item is used towards
            // the guard.
            co_await WaitUntil([this] { return Guide() == nullptr || Guide()->TurnOnceToTarget(); });
        }
        // The slot is read again after the waits, since it may have disappeared in the meantime.
        if (PlayerItemBehaviour* slot = guidePib.Get())
            slot->NpcUseItem(0.1f);
        co_await WaitForSeconds(1.2f);
        // Goes back to the collecting step, so 15008 and 15009 (or 15011 and 15012) repeat until
        // the guard is down. The 1.2 seconds before this give the item time to act.
        ForceProcess(first ? 15008 : 15011);
        break;
    }
    case 15010:
        // The pattern for a jump between road points: walk up, turn to the next point, set it as
        // the target, then jump. Turning first matters, because otherwise the guide would leave
        // the edge in its old direction.
        SetGuideNextTarget();
        co_await WaitGuideStopped();
        GuideLookAtNextTarget();
        co_await WaitGuideFacing();
        SetGuideNextTarget();
        GuideJump(0.5f);
        co_await WaitGuideStopped();
        co_await WaitLightBulb();
        // The second guard's steps run only if that guard is still up. If it has already fallen or
        // is missing, the flow goes straight to 15013.
        Process(guard3.Get() != nullptr && C3.Get() != nullptr &&
                        C3.Get()->Position().y - guard3.Get()->GetTransform()->Position().y < fallHeight
                    ? 15011
                    : 15013);
        break;
    case 15013:
        // Repeats what CheckAndOpenLastAirWall does, so the wall is opened and the item hints
        // removed even if that routine ended early.
        if (NewbieRoom* room = Room(4))
            room->SetAirwall(0, false);
        if (ITextScriptPresenter* presenter = P())
            presenter->PropEnd();
        if (ITextScriptPresenter* presenter = P())
            presenter->ClearBanner();
        // The guide can arrive here from different places, depending on which guard steps were
        // skipped, so the road index decides which walk brings it to the last stretch.
        if (roadPointsIndex == 7)
        {
            SetGuideCurrentTarget();
            co_await WaitGuideStopped();
            GuideLookAtNextTarget();
            co_await WaitGuideFacing();
            SetGuideNextTarget();
            GuideJump(0.45f);
            co_await WaitGuideStopped();
            ++roadPointsIndex;
            SetGuideNextTarget();
            co_await WaitGuideStopped();
        }
        if (roadPointsIndex == 4)
        {
            // Moves the index straight from 4 to 8 before the next target is requested, passing
            // over the values used on the way to the second guard.
            roadPointsIndex = 8;
            SetGuideNextTarget();
            co_await WaitGuideStopped();
            GuideLookAtNextTarget();
            co_await WaitGuideFacing();
            SetGuideNextTarget();
            GuideJump(0.45f);
            co_await WaitGuideStopped();
        }
        co_await WaitLightBulb();
        Process(15014);
        break;
    case 15014:
        SetGuideNextTarget();
        co_await WaitGuideStopped();
        GuideLookAtNextTarget();
        co_await WaitGuideFacing();
        SetGuideNextTarget();
        GuideJump(0.45f);
        co_await WaitGuideStopped();
        LookAtPlayer();
        Process(15015);
        break;
    case 15015:
        // Both flags are needed. Step 88002 clears characterEndLastDialog while its line is open
        // and sets it on the tap, so the ending can't start over that dialogue.
        co_await WaitUntil([this] { return characterEnterLastStage && characterEndLastDialog; });
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        Process(15016);
        break;
    case 15016:
        co_await WaitGuideStopped();
        LockPlayer();
        GuideTalking(true);
        ShowLine(15016);
        OnTap([this] { Process(15017); });
        break;
    case 15017:
        GuideTakeOutCrown();
        ShowLine(15017);
        OnTap([this] { Process(15018); });
        break;
    case 15018:
        ShowLine(15018);
        OnTap([this] { Process(15019); });
        break;
    case 15019:
        GuideTalking(false);
        if (ITextScriptPresenter* presenter = P())
            presenter->Clear();
        if (ITextScriptPresenter* presenter = P())
            presenter->ShowBlackMask();
        // Much the same order as leaveRoom, written out because nothing follows: there is no save
        // and no next room, and the player has been locked since 15016.
        HideCharacters();
        SetLevelCameraEnable(false);
        if (NewbieRoom* room = Room(3))
            room->CompleteClean();
        if (NewbieRoom* room = Room(4))
            room->Exit();
        co_await WaitUntil(roomExited, 4);
        // Set only after room 4 has exited, so whatever reads the flag doesn't find the room still
        // closing.
        finished = true;
        SetLevelCameraEnable(true);
        break;

    // ---- side dialogues ----
    case 88001:
    case 88003:
        // 88003 is dropped without a log entry unless canResumeSkin is set; 88001 always runs.
        if (step == 88003 && !canResumeSkin)
            co_return;
        LockPlayer();
        ShowLine(step);
        OnTap(
            [this]
            {
                if (ITextScriptPresenter* presenter = P())
                    presenter->ClearDialog();
                UnlockPlayer();
            });
        break;
    case 88002:
        // Holds back step 15015 until the tap below sets the flag again.
        characterEndLastDialog = false;
        LockPlayer();
        ResetItem();
        ShowLine(88002);
        OnTap(
            [this]
            {
                UnlockPlayer();
                characterEndLastDialog = true;
            });
        break;

    default:
        co_return;
    }
    // Written when the step's own work is over, so a step that waits is logged after its wait,
    // possibly later than a step it started.
    Log(std::to_string(step));
}

} // namespace Wobbly
