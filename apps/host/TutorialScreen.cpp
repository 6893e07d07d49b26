/*
 * Answers questions about what the tutorial's screen shows, keeping no state between calls. The
 * queries fetch the presenter singleton anew, take widget references from it and pass them through
 * Shown, so a missing presenter, a missing widget and a hidden one all end in the same answer:
 * false, or no position. BlackMaskShown also asks the mask's animator.
 */
#include "apps/host/TutorialScreen.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "ui/hud/DialogUI.h"
#include "ui/tutorial/NewbieSlideNew.h"
#include "ui/tutorial/TextScriptUIManager.h"

namespace Wobbly
{

namespace
{
bool Shown(const Engine::SceneObject* object)
{
    return object != nullptr && object->ActiveInHierarchy();
}

// Judges a component by its object alone; whether a button takes presses is a separate test in
// ClickZone.
bool Shown(const Engine::Component* component)
{
    return component != nullptr && Shown(component->GetSceneObject());
}
} // namespace

std::optional<Engine::Vector3> TutorialScreen::ClickZone()
{
    TextScriptUIManager* presenter = TextScriptUIManager::singleton();
    Engine::Button* zone = presenter != nullptr ? presenter->clickZone.Get() : nullptr;
    // Shown has to come first: it rejects null, so the zone is dereferenced only when it exists.
    if (!Shown(zone) || !zone->IsInteractable())
        return std::nullopt;
    return zone->GetTransform()->Position();
}

std::optional<Engine::Vector3> TutorialScreen::SlidePoint()
{
    TextScriptUIManager* presenter = TextScriptUIManager::singleton();
    NewbieSlideNew* slide = presenter != nullptr ? presenter->slide.Get() : nullptr;
    if (!Shown(slide))
        return std::nullopt;
    // A widget without children gives its own position instead.
    Engine::Transform* widget = slide->GetTransform();
    // The finger lands on the hint's point, the widget's first child.
    return (widget->ChildCount() > 0 ? widget->GetChild(0) : widget)->Position();
}

bool TutorialScreen::AttackHintShown()
{
    TextScriptUIManager* presenter = TextScriptUIManager::singleton();
    return presenter != nullptr && Shown(presenter->attackArrow.Get());
}

bool TutorialScreen::ItemHintShown()
{
    TextScriptUIManager* presenter = TextScriptUIManager::singleton();
    return presenter != nullptr && Shown(presenter->propArrow.Get());
}

bool TutorialScreen::DialogShown()
{
    TextScriptUIManager* presenter = TextScriptUIManager::singleton();
    // One visible side is enough, whichever speaker it belongs to.
    return presenter != nullptr &&
           (Shown(presenter->leftDialog.Get()) || Shown(presenter->rightDialog.Get()));
}

bool TutorialScreen::BannerShown()
{
    TextScriptUIManager* presenter = TextScriptUIManager::singleton();
    return presenter != nullptr && Shown(presenter->banner.Get());
}

bool TutorialScreen::BlackMaskShown()
{
    TextScriptUIManager* presenter = TextScriptUIManager::singleton();
    if (presenter == nullptr || !Shown(presenter->blackMask.Get()))
        return false;
    // The mask stays up after its fade-out; "BackPlay" tells which way it last ran.
    const Engine::Animator* animator = presenter->blackMaskAnimator.Get();
    // Only a value above zero counts as faded in: 1.0 gives true, while 0.0, -1.0 or a mask
    // without an animator gives false.
    return animator != nullptr && animator->GetFloat("BackPlay") > 0.0f;
}

} // namespace Wobbly
