#include "player/character/AnimationControl.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/walker/Controller.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace Wobbly
{

using Engine::Animator;
using Engine::Vector3;

namespace
{
bool IsDedicatedServer()
{
    return Corvid::Network::NetworkBehaviorAdapter::RuntimeType == Wobbly::RuntimeType::server;
}

bool IsServerProcess()
{
    return Corvid::Network::NetworkBehaviorAdapter::RuntimeType != Wobbly::RuntimeType::client;
}

int32_t Hundredths(float value)
{
    return static_cast<int32_t>(std::lround(value * 100.0f));
}

struct FallingStates
{
    int32_t jumpFallBlend = Animator::StringToHash("JumpFallBlend");
    int32_t jumpStart = Animator::StringToHash("JumpStart");
    int32_t jumpEnd = Animator::StringToHash("JumpEnd");
    int32_t doubleJumpState = Animator::StringToHash("DoubleJumpState");
};
} // namespace

const AnimationControl::Parameters& AnimationControl::Hashes()
{
    static const Parameters hashes{
        Animator::StringToHash("IsInRagdoll"),       Animator::StringToHash("RealHorizontalSpeed"),
        Animator::StringToHash("RealVerticalSpeed"), Animator::StringToHash("VerticalSpeed"),
        Animator::StringToHash("HorizontalSpeed"),   Animator::StringToHash("AnimWalkParam"),
        Animator::StringToHash("ForwardSpeed"),      Animator::StringToHash("StrafeSpeed"),
        Animator::StringToHash("IsGrounded"),        Animator::StringToHash("IsStrafing"),
        Animator::StringToHash("IsFirstJumpOn"),     Animator::StringToHash("TurnDegree"),
        Animator::StringToHash("IsUserHasInput"),    Animator::StringToHash("IsForceRun"),
        Animator::StringToHash("AnimAttackParam"),   Animator::StringToHash("OnLand"),
        Animator::StringToHash("OnFirstJump"),       Animator::StringToHash("OnDoubleJump"),
        Animator::StringToHash("OnAttack"),          Animator::StringToHash("OnAttackEnd"),
        Animator::StringToHash("OnSpecialAttack"),   Animator::StringToHash("OnAttackPush"),
        Animator::StringToHash("OnThrow"),           Animator::StringToHash("OnBlowState"),
    };
    return hashes;
}

std::shared_ptr<const Engine::AnimatorController> AnimationControl::CharacterController()
{
    return Engine::AnimatorController::Load(FrameWork::ResourceLoader::Store(),
                                            FrameWork::ResourceLoader::Resolve(kControllerAddress));
}

void AnimationControl::Fields(Engine::FieldVisitor& f)
{
    f.Field("shouldUpdate", shouldUpdate);
    f.Field("useStrafeAnimations", useStrafeAnimations);
    f.Field("smoothingFactor", smoothingFactor);
}

void AnimationControl::OnCreated()
{
    Hashes();
    walker = GetComponent<Controller>();
    character = GetComponent<IWalkerCharacter>();
    if (!animator)
        SetAnimator(GetComponentInChildren<Animator>());
    previousPosition = GetTransform()->LocalPosition();
    hasPreviousPosition = true;
}

void AnimationControl::OnActivated()
{
    if (walker == nullptr)
        return;
    landHandler = walker->OnLand.Add([this](Vector3) { OnLand(); });
    attackHandler = walker->OnAttack.Add(
        [this](Vector3 v)
        {
            OnAttack();
            if (IsHumanCharacter() && IsLocalCharacter())
            {
                WalkerCallArgs args;
                args.vector = v;
                character->Call(WalkerCall::CmdOnAttack, args);
            }
        });
    attackEndHandler = walker->OnAttackEnd.Add(
        [this](Vector3 v)
        {
            OnAttackEnd();
            if (IsHumanCharacter())
            {
                WalkerCallArgs args;
                args.vector = v;
                character->Call(WalkerCall::CmdOnAttackEnd, args);
            }
        });
}

void AnimationControl::OnDeactivated()
{
    if (walker != nullptr)
    {
        walker->OnLand.Remove(landHandler);
        walker->OnAttack.Remove(attackHandler);
        walker->OnAttackEnd.Remove(attackEndHandler);
    }
    isGuard.reset();
}

bool AnimationControl::Writes() const
{
    return animator && !IsDedicatedServer();
}

bool AnimationControl::IsLocalCharacter() const
{
    return character != nullptr && character->IsLocalPlayer();
}

bool AnimationControl::IsHumanCharacter() const
{
    return character != nullptr && character->Kind() == CharacterKind::Human;
}

bool AnimationControl::IsGuard() const
{
    if (!isGuard)
    {
        std::string name = GetSceneObject()->GetName();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        isGuard = name.find("guard") != std::string::npos;
    }
    return *isGuard;
}

void AnimationControl::SetAnimationValue(int32_t hash, float value)
{
    if (!Writes())
        return;
    const int32_t rounded = Hundredths(value);
    if (rounded == Hundredths(animator->GetFloat(hash)))
        return;
    animator->SetFloat(hash, static_cast<float>(rounded) * 0.01f);
}

void AnimationControl::SetAnimationValue(int32_t hash, bool value)
{
    if (!Writes() || animator->GetBool(hash) == value)
        return;
    animator->SetBool(hash, value);
}

void AnimationControl::Trigger(int32_t hash)
{
    if (Writes())
        animator->SetTrigger(hash);
}

void AnimationControl::SetInRagdollMode(bool mode)
{
    WalkerCallArgs args;
    args.flag = mode;
    if (IsHumanCharacter() && IsLocalCharacter())
        character->Call(WalkerCall::CmdSetInRagdollMode, args);
    else if (character != nullptr && character->Kind() == CharacterKind::Bot && IsServerProcess())
        character->Call(WalkerCall::RpcSetInRagdollMode, args);
}

void AnimationControl::PureSetInRagdollMode(bool mode)
{
    isInRagdoll = mode;
    SetAnimationValue(Hashes().IsInRagdoll, mode);
}

bool AnimationControl::OnUserInput(bool hasInput)
{
    if (!animator || hasInput == userHasInput)
        return false;
    userHasInput = hasInput;
    SetAnimationValue(Hashes().IsUserHasInput, hasInput);
    return true;
}

void AnimationControl::SetTurnDegree(float degree)
{
    if (!IsGuard())
        SetAnimationValue(Hashes().TurnDegree, degree);
}

void AnimationControl::SetForceRun(bool forceRun)
{
    SetAnimationValue(Hashes().IsForceRun, forceRun);
}

void AnimationControl::SetAttackParam(float value)
{
    SetAnimationValue(Hashes().AnimAttackParam, value);
}

void AnimationControl::SetAttackSpeed(float value)
{
    SetAnimationValue(Hashes().AnimAttackParam, value);
    if (IsHumanCharacter())
    {
        WalkerCallArgs args;
        args.value = value;
        character->Call(WalkerCall::CmdSetAttackSpeed, args);
    }
}

void AnimationControl::SetAnimatorSpeed(float speed)
{
    if (Animator* a = animator.Get())
    {
        a->speed = speed;
        a->SetEnabled(speed != 0.0f);
    }
}

void AnimationControl::SetAnimator(Animator* replacement)
{
    animator = replacement;
    animatorTransform = replacement != nullptr ? replacement->GetTransform() : nullptr;
}

void AnimationControl::ChangeAttackPushAnimationClip(std::shared_ptr<const Engine::AnimationClip> clip,
                                                     std::string_view stateName)
{
    if (Animator* a = animator.Get())
        a->OverrideClip(stateName, std::move(clip));
}

bool AnimationControl::GetIsGroundedOnClient() const
{
    return IsGuard() && animator && animator->GetBool(Hashes().IsGrounded);
}

float AnimationControl::GetPlayerVelocityOnClient() const
{
    return IsGuard() && animator ? animator->GetFloat(Hashes().HorizontalSpeed) : 0.0f;
}

bool AnimationControl::IsFalling() const
{
    if (!animator)
        return false;
    static const FallingStates states;
    const int32_t current = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
    return current == states.jumpFallBlend || current == states.jumpStart || current == states.jumpEnd ||
           current == states.doubleJumpState;
}

// ---------------------------------------------------------------------------------------------
// Frame step and velocity estimate

void AnimationControl::OnFrame()
{
    // A battle server drives no animator and builds no avatars: it neither searches the character's
    // tree for one each frame nor writes parameters (an animator found at creation still answers).
    if (IsDedicatedServer())
        return;
    if (!animator)
    {
        SetAnimator(GetComponentInChildren<Animator>());
        return;
    }
    if (!shouldUpdate || walker == nullptr)
        return;
    const Parameters& p = Hashes();
    SetAnimationValue(p.IsInRagdoll, isInRagdoll);
    const Vector3 up = GetTransform()->Up();
    const Vector3 v = walker->GetVelocity();
    const Vector3 horizontal = v - up * Vector3::Dot(v, up);
    const Vector3 vertical = v - horizontal;
    Vector3 s;
    float vy = 0.0f;
    float m = 0.0f;
    if (IsLocalCharacter())
    {
        s = horizontal;
        vy = vertical.y;
        m = userMovementInput;
    }
    else
    {
        s = {estimatedVelocity.x, 0.0f, estimatedVelocity.z};
        vy = estimatedVelocity.y;
        m = s.Magnitude();
    }
    SetAnimationValue(p.RealHorizontalSpeed, s.Magnitude());
    SetAnimationValue(p.RealVerticalSpeed, vy);
    const float verticalLength = vertical.Magnitude();
    SetAnimationValue(p.VerticalSpeed, verticalLength > 0.0f
                                           ? verticalLength * Vector3::Dot(vertical / verticalLength, up)
                                           : 0.0f);
    if (isInRagdoll)
    {
        SetAnimationValue(p.HorizontalSpeed, 0.0f);
    }
    else
    {
        SetAnimationValue(p.HorizontalSpeed, 7.0f * m);
        SetAnimationValue(p.AnimWalkParam, Engine::Mathf::Clamp(7.0f * m, 0.6f, 2.0f));
    }
    if (useStrafeAnimations && !isInRagdoll)
    {
        const Engine::Transform* t = animatorTransform.Get();
        const Vector3 local = t != nullptr ? t->InverseTransformDirection(horizontal) : horizontal;
        SetAnimationValue(p.ForwardSpeed, local.z);
        SetAnimationValue(p.StrafeSpeed, local.x);
    }
    SetAnimationValue(p.IsGrounded, walker->IsGrounded());
    SetAnimationValue(p.IsStrafing, useStrafeAnimations);
    SetAnimationValue(p.IsFirstJumpOn, animator->GetBool(p.OnFirstJump));
}

void AnimationControl::OnPhysicsStep()
{
    // The estimate feeds only the animator's parameters, which a battle server does not write.
    if (IsDedicatedServer() || IsLocalCharacter())
        return;
    const Vector3 position = GetTransform()->LocalPosition();
    if (!hasPreviousPosition)
    {
        previousPosition = position;
        hasPreviousPosition = true;
    }
    const Vector3 step = (position - previousPosition) / Engine::Time::FixedDeltaTime();
    estimatedVelocity = estimatedVelocity * smoothingFactor + step * (1.0f - smoothingFactor);
    previousPosition = position;
}

// ---------------------------------------------------------------------------------------------
// Walker events

void AnimationControl::PlayRoleSound(std::string_view kind)
{
    IWalkerPresentation* presentation = IWalkerPresentation::Current();
    if (presentation == nullptr || character == nullptr)
        return;
    const std::string prefix = EquipmentPrefixOf(character->RoleId());
    if (prefix.empty())
        return;
    std::string name(kind);
    name += prefix;
    presentation->PlaySound(name, GetTransform());
}

void AnimationControl::OnLand()
{
    Trigger(Hashes().OnLand);
    if (IsHumanCharacter())
        PlayRoleSound("Fall_");
}

void AnimationControl::OnFirstJump()
{
    Trigger(Hashes().OnFirstJump);
    if (!IsHumanCharacter() || !IsLocalCharacter())
        return;
    const IWalkerLevel* level = IWalkerLevel::Current();
    const bool waiting = level != nullptr && level->State() == GameState::Waiting;
    PlayRoleSound(waiting && Engine::Random::Range(0, 10) >= 6 ? "Jump_Shout_" : "Jump_");
}

void AnimationControl::OnDoubleJump()
{
    Trigger(Hashes().OnDoubleJump);
    if (IsLocalCharacter())
    {
        if (IWalkerPresentation* presentation = IWalkerPresentation::Current())
            presentation->PlaySound(std::string_view("Jump_Double"), GetTransform());
    }
}

void AnimationControl::OnAttack()
{
    Trigger(Hashes().OnAttack);
}

void AnimationControl::OnAttackEnd()
{
    Trigger(Hashes().OnAttackEnd);
}

void AnimationControl::OnSpecialAttack()
{
    Trigger(Hashes().OnSpecialAttack);
}

void AnimationControl::OnBlowState()
{
    Trigger(Hashes().OnBlowState);
}

void AnimationControl::OnJumpAttack()
{
    Trigger(Hashes().OnAttack);
    if (IsHumanCharacter() && IsLocalCharacter())
        PlayRoleSound("Attack_");
}

void AnimationControl::OnJumpAttackEnd()
{
    Trigger(Hashes().OnAttackEnd);
    if (IsHumanCharacter())
        character->Call(WalkerCall::CmdOnJumpAttackEnd);
}

void AnimationControl::OnAttackPush()
{
    Trigger(Hashes().OnAttackPush);
    pushAttackRunning = true;
    if (IWalkerPresentation* presentation = IWalkerPresentation::Current())
        presentation->PlaySoundAt(WalkerSound::Catch, GetTransform()->Position());
    if (IsHumanCharacter() && IsLocalCharacter())
        character->Call(WalkerCall::CmdOnAttackPush);
}

void AnimationControl::OnThrow()
{
    Trigger(Hashes().OnThrow);
    if (IsHumanCharacter() && IsLocalCharacter())
        character->Call(WalkerCall::CmdOnThrow);
}

} // namespace Wobbly
