#pragma once
// A bot's automatic attack habit: every `attackInterval` it tries once, and when its sensor holds
// somebody of the group it looks at and its walker stands on the ground, it attacks with `probability`.
// It takes the shared starting probability when it is created, before the bot set-up tunes it, so
// the set-up's values hold from the bot's first appearance.
#include "bots/BotEnums.h"
#include "bots/inputs/NpcCompanions.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class AdvancedWalkerController;
class AiTriggerArea;

class AiAttackBehaviour : public Engine::Component, public IAiAttackBehaviour
{
public:
    static constexpr float kAttackDelay = 0.5f;

    Engine::Ref<AdvancedWalkerController> awc;
    AiGroupType aiGroupType = AiGroupType::All;
    // Written by the bot set-up; the attack loop does not read it.
    bool enable = false;
    Engine::Ref<AiTriggerArea> aiTriggerArea;
    float attackIntervalTick = 0.0f;
    float attackInterval = 3.0f;
    float probability = 0.3f;

    bool Enable() const { return enable; }
    void SetEnable(bool value) override { enable = value; }
    void SetAiGroupType(AiGroupType group) override { aiGroupType = group; }
    void SetAttackInterval(float seconds) override { attackInterval = seconds; }
    void SetProbability(float value) override { probability = value; }

    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
