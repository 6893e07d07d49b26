/*
 * Binds the tutorial component classes to string names in the engine's component registry.
 */
#include "ui/tutorial/TutorialComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/tutorial/NewbieSlide.h"
#include "ui/tutorial/NewbieSlideNew.h"
#include "ui/tutorial/NewbieTextLine.h"
#include "ui/tutorial/TextScriptUIManager.h"
#include "ui/tutorial/TutorialAnimatorFade.h"

namespace Wobbly
{

void RegisterTutorialComponents()
{
    using Engine::ComponentRegistry;
    // The string is the lookup key and does not follow a class rename, so it must stay in step
    // with the templates.
    ComponentRegistry::Register<TextScriptUIManager>("TextScriptUIManager");
    ComponentRegistry::Register<TextScriptBubbleRegister>("TextScriptBubbleRegister");
    ComponentRegistry::Register<NewbieTextLine>("NewbieTextLine");
    ComponentRegistry::Register<NewbieSlideNew>("NewbieSlideNew");
    // This class has no header of its own here; it arrives through the widget headers above.
    ComponentRegistry::Register<NewbieSlideLeftHitZone>("NewbieSlideLeftHitZone");
    ComponentRegistry::Register<NewbieSlide>("NewbieSlide");
    ComponentRegistry::Register<TutorialAnimatorFade>("TutorialAnimatorFade");
}

} // namespace Wobbly
