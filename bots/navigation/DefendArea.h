#pragma once
// A goal side's defend volume of the ball game: it follows the ball inside that will cross its plane
// first, moving toward the goal side it watches, and predicts where it will cross; the ball-game bot
// director asks it where a defender should stand. Without a followed ball the answer is an idle point
// inside the box, renewed at most every 2 s. Runs in every role; only the server's director reads it.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class BoxCollider;
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

// A ball of the ball game as the defend volume reads it; the two ball classes (free and command-driven)
// implement it.
class IDefendAreaBall
{
public:
    virtual ~IDefendAreaBall() = default;
    virtual Engine::Vector3 BallVelocity() const = 0;
    virtual int32_t BallViewId() const = 0;
    // The command-driven variant.
    virtual bool IsCommandBall() const = 0;
};

class DefendArea : public Engine::Component
{
public:
    static constexpr float kNoBallTime = 9999.0f;
    static constexpr float kIdleRenewSeconds = 2.0f;

    // "0" watches balls moving toward +x, "1" toward -x.
    std::string tag = "0";
    int32_t intTag = -1;
    Engine::Vector3 defendTarget;
    float minTime = kNoBallTime;
    int32_t currentBall = 0;
    float lastRandomTime = 0.0f;
    Engine::Vector3 lastRandomdefendTarget;

    // Where the defender should stand now (the argument is not used).
    Engine::Vector3 DefendTarget(Engine::Vector3 position);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

private:
    struct Ball
    {
        int32_t id = 0;
        Engine::Ref<Engine::Component> component;
        IDefendAreaBall* ball = nullptr;
    };
    void Follow(const IDefendAreaBall& ball, Engine::Vector3 position);
    static void Record(std::vector<Ball>& balls, int32_t id, Engine::Component* component,
                       IDefendAreaBall* ball);

    Engine::Ref<Engine::BoxCollider> collider;
    std::vector<Ball> speedBallDict;
    std::vector<Ball> speedBallCmdDict;
};

} // namespace Wobbly
