#pragma once
// Small components that switch level objects, effects and animations on timers or on game events.
// None is networked: each peer runs its own copy from the same level data, started by the scene or by
// the game-start events, so the peers stay roughly in step without messages.
//   ElectricBallGroup                - hazards cycling through warning, shown and hidden phases
//   TeleportPointEffect              - the tutorial's teleport point lit by its bulbs and last room
//   IndicatorBallLightEffect         - light animation pairs at set times after the client's game start
//   TrafficLight                     - green, yellow or red after the red-light doll's light
//   LasterAnimSelecter               - a laser blinking 0.3 s on, 0.1 s off
//   CakeOnConveyAnimatiorController  - a conveyor cake starting at its evenly spread phase
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class ElectricBallGroup : public Engine::Component
{
public:
    void OnBegin() override;
    void OnDeactivated() override;
    void Fields(Engine::FieldVisitor& f);

    float delayTime = 0.0f;
    float warningTime = 0.5f;
    float showTime = 3.0f;
    float hideTime = 3.0f;
    std::vector<Engine::Ref<Engine::Animator>> animatorGroup;
    std::vector<Engine::Ref<Engine::SceneObject>> gearGroup;
    std::string warningName;
    std::string normalAniName;
    std::string hideAniName;

private:
    Engine::Routine Cycle();
    void PlayAll(const std::string& state);
    void ShowAll(bool shown);
};

class TeleportPointEffect : public Engine::Component
{
public:
    void OnActivated() override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> leftEffect;
    Engine::Ref<Engine::SceneObject> rightEffect;
    Engine::Ref<Engine::SceneObject> finalEffect;
    float finalEffectDelay = 0.0f;
    // A component that is a capture bulb (IBulb) / the tutorial room (INewbieRoom).
    Engine::Ref<Engine::Component> leftBulb;
    Engine::Ref<Engine::Component> rightBulb;
    Engine::Ref<Engine::Component> lastRoom;

private:
    Engine::Routine WaitForFinal();
};

class IndicatorBallLightEffect : public Engine::Component
{
public:
    static constexpr const char* kFirstState = "TX_huangguang_02";
    static constexpr const char* kSecondState = "TX_huangguang_01";

    void OnBegin() override;
    void OnDestroyed() override;
    void GameStart();
    void Fields(Engine::FieldVisitor& f);

    std::vector<Engine::Vector2> waitTimes;
    Engine::Ref<Engine::Animator> animator;

private:
    Engine::Routine PlayPair(float first, float second);

    uint64_t gameStart = 0;
};

class TrafficLight : public Engine::Component
{
public:
    void OnBegin() override;
    void OnDestroyed() override;
    void OnLightChange(int32_t light);
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> GreenLightGO;
    Engine::Ref<Engine::SceneObject> YellowLightGO;
    Engine::Ref<Engine::SceneObject> RedLightGO;

private:
    void Show(bool green, bool yellow, bool red);

    uint64_t subscription = 0;
};

class LasterAnimSelecter : public Engine::Component
{
public:
    static constexpr float kOnTime = 0.3f;
    static constexpr float kOffTime = 0.1f;

    void OnFrame() override;

    float timer = 0.0f;
    bool isOpen = true;
};

class CakeOnConveyAnimatiorController : public Engine::Component
{
public:
    static constexpr const char* kTravelState = "MoveForCakeCandle";

    void OnCreated() override;
    void OnDestroyed() override;
    void GameStart();
    void Fields(Engine::FieldVisitor& f);

    float animatorSpeed = 1.0f;
    int32_t animtorIndex = 0;
    int32_t indexCount = 0;
    Engine::Ref<Engine::Animator> animator;

private:
    uint64_t serverStart = 0;
    uint64_t clientStart = 0;
};

} // namespace Wobbly
