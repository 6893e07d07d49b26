#pragma once
// Receivers of timeline signals placed in level timelines:
//   - TimelineLoopSignal: "OnEnd" jumps its timeline back to the loop's first frame;
//   - TimeLineEnd: "OnEnd" destroys its object;
//   - level14Timelinelook: "lookit" makes its object face `it` every frame from then on.
#include "engine/animation/SignalReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class FieldVisitor;
class SceneObject;
class TimelinePlayer;
} // namespace Engine

namespace Wobbly
{

class TimelineLoopSignal : public Engine::Component, public Engine::SignalReceiver
{
public:
    float totalFrame = 0.0f;
    float loopStartFrame = 0.0f;

    void OnBegin() override;
    bool OnSignal(std::string_view signalName) override;
    void OnEnd();

    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Ref<Engine::TimelinePlayer> cg;
};

class TimeLineEnd : public Engine::Component, public Engine::SignalReceiver
{
public:
    bool OnSignal(std::string_view signalName) override;
    void OnEnd();
};

class level14Timelinelook : public Engine::Component, public Engine::SignalReceiver
{
public:
    bool islooking = false;
    Engine::Ref<Engine::SceneObject> it;

    bool OnSignal(std::string_view signalName) override;
    void lookit() { islooking = true; }
    void OnFrame() override;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
