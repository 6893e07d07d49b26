/*
 * Loads an animator controller when the object is created, then on each late frame turns one layer
 * 0 state's progress into the alpha of the canvas group on the same object. The path is read only
 * in OnCreated, so changing it later loads nothing.
 */
#include "ui/tutorial/TutorialAnimatorFade.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/loading/ResourceLoader.h"

#include <algorithm>

namespace Wobbly
{

void TutorialAnimatorFade::Fields(Engine::FieldVisitor& f)
{
    f.Field("controller", controller);
    f.Field("fadeState", fadeState);
    f.Field("directionParameter", directionParameter);
}

float TutorialAnimatorFade::Opacity(float normalizedTime, bool backwards)
{
    // Backwards, the fade runs while n goes from 1 to 2: 1.25 gives 0.75 and 2 gives 0.
    return std::clamp(backwards ? 2.0f - normalizedTime : normalizedTime, 0.0f, 1.0f);
}

void TutorialAnimatorFade::OnCreated()
{
    Engine::Animator* animator = GetComponent<Engine::Animator>();
    // A controller already on the animator is kept.
    if (animator == nullptr || animator->Controller() || controller.empty())
        return;
    if (auto loaded = Engine::AnimatorController::Load(FrameWork::ResourceLoader::Store(),
                                                       FrameWork::ResourceLoader::Resolve(controller)))
        animator->SetController(std::move(loaded));
}

void TutorialAnimatorFade::OnLateFrame()
{
    const Engine::Animator* animator = GetComponent<Engine::Animator>();
    Engine::CanvasGroup* group = GetComponent<Engine::CanvasGroup>();
    // While another state plays, alpha keeps its last value.
    if (animator == nullptr || group == nullptr || fadeState.empty() ||
        animator->GetCurrentStateName(0) != fadeState)
        return;
    const bool backwards = !directionParameter.empty() && animator->GetFloat(directionParameter) < 0.0f;
    group->alpha = Opacity(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, backwards);
}

} // namespace Wobbly
