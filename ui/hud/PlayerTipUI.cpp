/*
 * Drives one scene object that carries two texts, a time warning and a move hint. ShowRoleTip
 * picks the hint by role and starts one check routine, which waits on the input or the walker and
 * then hides the object. ShowTimeTip starts no routine of its own and relies on delayed calls from
 * the shared routine manager. Both paths switch the same object on and off, and switching it off
 * also stops a running check.
 */
#include "ui/hud/PlayerTipUI.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/routine/RoutineManager.h"
#include "framework/tables/ConfigManager.h"
#include "match/GameFlowController.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"

using namespace Wobbly;

void PlayerTipUI::Fields(Engine::FieldVisitor& f)
{
    f.Field("TipText", TipText);
    f.Field("TipPopupText", TipPopupText);
    f.Field("TipPopup", TipPopup);
    f.Field("_waitingAnimator", _waitingAnimator);
}

// However the object gets hidden, the check ends with it, and only another ShowRoleTip starts a
// new one.
void PlayerTipUI::OnDeactivated()
{
    m_checkRoutine.Stop();
}

AdvancedWalkerController* PlayerTipUI::InputWalker() const
{
    const CharacterInput* input = m_input.Get();
    return input != nullptr ? input->GetComponent<AdvancedWalkerController>() : nullptr;
}

namespace
{
// A missing bridge and a missing role both give an empty result, which ShowRoleTip takes as no
// hint.
std::optional<PlayerTipUI::RoleInfo> BridgeRoleInfo()
{
    FrameWork::AppdomainManager* bridge = FrameWork::AppdomainManager::Instance();
    if (bridge == nullptr)
        return std::nullopt;
    const std::optional<FrameWork::RoleInfoWrapper> role = bridge->GetRoleInfo();
    if (!role)
        return std::nullopt;
    return PlayerTipUI::RoleInfo{role->roleId, static_cast<int32_t>(role->roleLv)};
}
} // namespace

void PlayerTipUI::ShowRoleTip(CharacterInput* input)
{
    m_input = input;
    const GameFlowController* controller = GameFlowController::Instance();
    const PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    // The input's walker steps in only when there is no flow controller or no local player. The
    // dinosaur and fish checks read this field; the cloud and duckling checks ask InputWalker
    // themselves.
    localPlayerAWC = local != nullptr ? local->GetController() : InputWalker();
    const std::optional<RoleInfo> role = RoleInfoSource ? RoleInfoSource() : BridgeRoleInfo();
    // Levels up to 1 get the hint. Returning here leaves a hint that is already up, and its check,
    // as they were.
    if (!role || role->level > 1)
        return;
    std::string hint;
    // The lookup throws for an unknown role, so it runs before anything on screen or the running
    // check is touched.
    try
    {
        hint = ConfigManager::GetRole(role->roleId).TipInfo();
    }
    catch (const std::exception&)
    {
        Engine::Log::Warning("PlayerTipUI: role " + std::to_string(role->roleId) + " is not in the role table");
        return;
    }
    // The previous check has to end first, or its HideTip would close the new hint once the
    // earlier role's move is seen.
    m_checkRoutine.Stop();
    const uint32_t id = role->roleId;
    // Only these four ids have a check. A hint for another id would have nothing to close it, so
    // the tip is hidden.
    if (id != 10 && id != 20 && id != 30 && id != 40)
    {
        Engine::Log::Warning(std::to_string(id) + "No exit Tip!!!");
        HideTip();
        return;
    }
    // Shown first: a routine cannot start on an inactive object.
    GetSceneObject()->SetActive(true);
    if (Engine::SceneObject* popup = TipPopup.Get())
        popup->SetActive(true);
    if (Engine::Text* text = TipPopupText.Get())
        text->SetText(FrameWork::Localization::LocalizeManager::GetLang(hint));
    m_checkRoutine = StartRoutine(id == 10   ? DinosaurSkillCheck()
                                  : id == 20 ? CloudSkillCheck()
                                  : id == 30 ? FishSkillCheck()
                                             : DucklingSkillCheck());
}

void PlayerTipUI::ShowTimeTip(int32_t seconds)
{
    GetSceneObject()->SetActive(true);
    if (Engine::Text* text = TipText.Get())
    {
        text->GetSceneObject()->SetActive(true);
        text->SetText(FrameWork::Localization::LocalizeManager::GetLang(kTimeTipKey, seconds));
    }
    if (Engine::Animator* animator = _waitingAnimator.Get())
        animator->SetBool("Waitinghigh", true);
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (runner == nullptr)
        return;
    // The delayed calls belong to the manager, so they hold a Ref and do nothing once this
    // component is gone. The animator flag drops after 0.25 s and the tip goes after 1.2 s;
    // without a manager neither is scheduled.
    Engine::Ref<PlayerTipUI> self(this);
    runner->DelayCall(kRiseTime,
                      [self]
                      {
                          if (PlayerTipUI* tip = self.Get())
                              if (Engine::Animator* animator = tip->_waitingAnimator.Get())
                                  animator->SetBool("Waitinghigh", false);
                      });
    runner->DelayCall(kTimeTipHide,
                      [self]
                      {
                          if (PlayerTipUI* tip = self.Get())
                              tip->ShowTimeHide();
                      });
}

void PlayerTipUI::ShowTimeHide()
{
    GetSceneObject()->SetActive(false);
    if (Engine::Text* text = TipText.Get())
        text->GetSceneObject()->SetActive(false);
    // This sets the hint's own flag while its parent is off, so the hint can appear when the
    // parent is next shown.
    if (Engine::Text* hint = TipPopupText.Get())
        hint->GetSceneObject()->SetActive(true);
}

// The time text is switched off by itself too, so a hint shown later does not bring back an old
// warning.
void PlayerTipUI::HideTip()
{
    GetSceneObject()->SetActive(false);
    if (Engine::Text* text = TipText.Get())
        text->GetSceneObject()->SetActive(false);
}

// Both parts must hold in the same frame: a jump key held on the ground does not count until the
// walker has left it.
bool PlayerTipUI::DinosaurCondition()
{
    CharacterInput* input = m_input.Get();
    AdvancedWalkerController* walker = localPlayerAWC.Get();
    return input != nullptr && walker != nullptr && input->IsJumpKeyPressing() && !walker->IsGrounded();
}

// Has a side effect: each call in the air with the key down adds one frame's time, so it must be
// asked once per frame. Letting go in the air keeps the sum, and only landing clears it. With
// frames of 0.25 s the fourth reaches 1.0, which is not above kFishHold, and the fifth returns
// true.
bool PlayerTipUI::FishCondition()
{
    CharacterInput* input = m_input.Get();
    AdvancedWalkerController* walker = localPlayerAWC.Get();
    if (input == nullptr || walker == nullptr)
        return false;
    const bool grounded = walker->IsGrounded();
    if (input->IsJumpKeyPressing() && !grounded)
    {
        tickTime += Engine::Time::DeltaTime();
        if (tickTime > kFishHold)
            return true;
    }
    else if (grounded)
        tickTime = 0.0f;
    return false;
}

// A tip that is gone counts as closed, so the wait cannot go on without it.
bool PlayerTipUI::ClosesDinosaur(Engine::Ref<PlayerTipUI> tip)
{
    PlayerTipUI* self = tip.Get();
    return self == nullptr || self->DinosaurCondition();
}

bool PlayerTipUI::ClosesFish(Engine::Ref<PlayerTipUI> tip)
{
    PlayerTipUI* self = tip.Get();
    return self == nullptr || self->FishCondition();
}

// A walker that is gone also ends the wait, and CloudSkillCheck then hides the hint.
bool PlayerTipUI::DoubleJumping(Engine::Ref<AdvancedWalkerController> walker)
{
    const AdvancedWalkerController* w = walker.Get();
    return w == nullptr || w->doubleJumpState == AdvancedWalkerController::DoubleJumpState::doubleJumping;
}

bool PlayerTipUI::Dashing(Engine::Ref<AdvancedWalkerController> walker)
{
    const AdvancedWalkerController* w = walker.Get();
    return w == nullptr || w->dashing;
}

// Without an input the routine ends at once and leaves the hint showing. Without a walker the
// condition stays false and the hint stays up as well.
Engine::Routine PlayerTipUI::DinosaurSkillCheck()
{
    if (m_input.Get() == nullptr)
        co_return;
    co_await Engine::WaitUntil(&PlayerTipUI::ClosesDinosaur, Engine::Ref<PlayerTipUI>(this));
    HideTip();
}

Engine::Routine PlayerTipUI::CloudSkillCheck()
{
    // The walker is looked up once here, so the wait follows this one even if m_input changes
    // later.
    Engine::Ref<AdvancedWalkerController> walker(InputWalker());
    if (walker.Get() == nullptr)
        co_return;
    co_await Engine::WaitUntil(&PlayerTipUI::DoubleJumping, walker);
    HideTip();
}

Engine::Routine PlayerTipUI::FishSkillCheck()
{
    if (m_input.Get() == nullptr)
        co_return;
    // A check stopped in mid-air leaves its partial time behind, which would shorten the hold for
    // this one.
    tickTime = 0.0f;
    co_await Engine::WaitUntil(&PlayerTipUI::ClosesFish, Engine::Ref<PlayerTipUI>(this));
    HideTip();
}

Engine::Routine PlayerTipUI::DucklingSkillCheck()
{
    Engine::Ref<AdvancedWalkerController> walker(InputWalker());
    if (walker.Get() == nullptr)
        co_return;
    co_await Engine::WaitUntil(&PlayerTipUI::Dashing, walker);
    HideTip();
}
