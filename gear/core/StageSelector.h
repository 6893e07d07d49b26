#pragma once
// StageSelector: a level section with several variants (the direct children of `stages`); the server
// picks one at random and every client shows the same one once the choice has arrived in the gear's
// state. StageClock: a tuning aid on a host that logs the split and total times each time a character
// passes another one-way door.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <string>

namespace Engine
{
class Transform;
}

namespace Wobbly
{

class StageSelector : public _CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    // Each direct child of `stages` active exactly when it is the chosen one; `stages` itself active.
    void ShowChoice();

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::Transform> stages;
    int32_t index = -1; // synchronised

    CORVID_RPC_CLASS(StageSelector, _CorvidGearBase)

private:
    Engine::Routine WaitForChoice();
};

class StageClock : public Engine::Component
{
public:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void GameStart();

    bool start = false;
    float startTime = 0.0f;
    float tickTime = 0.0f;
    int32_t index = 0;
    std::string name;
    Engine::Ref<Engine::Component> lastDoor;
    std::string formatStart;
    std::string formatEnd = "</color>";

private:
    std::string Coloured(const std::string& text) const { return formatStart + text + formatEnd; }

    uint64_t gameStart = 0;
};

} // namespace Wobbly
