#pragma once
// Relays two moments of the MVP panel's animation (the animation events "MedalShowed" and
// "RoundQualityShowed") as events; disabling drops every handler.
#include "engine/animation/AnimationEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

class MVPPanelAniEventAdapter : public Engine::Component, public Engine::AnimationEventReceiver
{
public:
    Engine::UIEvent<> MedalShowCompleted;
    Engine::UIEvent<> RoundQualityShowCompleted;

    void MedalShowed();
    void RoundQualityShowed();

    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;
    void OnDeactivated() override;
};
