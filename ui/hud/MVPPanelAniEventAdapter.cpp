/*
 * Matches the function name of an animation event and raises the corresponding UI event if it has
 * listeners.
 */
#include "ui/hud/MVPPanelAniEventAdapter.h"

void MVPPanelAniEventAdapter::MedalShowed()
{
    if (MedalShowCompleted.ListenerCount() > 0)
        MedalShowCompleted.Invoke();
}

void MVPPanelAniEventAdapter::RoundQualityShowed()
{
    if (RoundQualityShowCompleted.ListenerCount() > 0)
        RoundQualityShowCompleted.Invoke();
}

bool MVPPanelAniEventAdapter::OnAnimationEvent(std::string_view functionName, const Engine::AnimationEvent&)
{
    if (functionName == "MedalShowed")
        MedalShowed();
    else if (functionName == "RoundQualityShowed")
        RoundQualityShowed();
    else
        return false;
    // True means the name was recognised, even if nobody was listening; other names return false
    // above.
    return true;
}

void MVPPanelAniEventAdapter::OnDeactivated()
{
    MedalShowCompleted.RemoveAllListeners();
    RoundQualityShowCompleted.RemoveAllListeners();
}
