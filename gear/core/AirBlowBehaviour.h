#pragma once
// The timing of an air stream, run alike on every peer from game start: fade out (1 s), hold off
// (`duration`), fade in (1 s), hold on (`duration`). The stream's strength follows the material value
// "_Power" of its look, which every peer keeps. The server decides the switches between the halves and
// tells the others (through its air stream); clients wait at the end of each fade for that call.
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Material;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class AirBlowBehaviour : public Engine::Component
{
public:
    static constexpr const char* kPowerProperty = "_Power";

    void OnFrame() override;

    void Init();
    // The switch at the end of a hold: true after a fade-in (CloseToOpen), false after a fade-out.
    void ChangeState(bool toOpen);
    void SetInServer(bool onServer) { isOnServer = onServer; }
    float Power() const;

    // The half that begins (true: fading out).
    int AddOnEnd(std::function<void(bool)> handler);
    void RemoveOnEnd(int id);

    void Fields(Engine::FieldVisitor& f);

    float duration = 1.0f;
    float force = 1.0f;
    float tempForce = 1.0f;
    float timer = 0.0f;
    Engine::Ref<Engine::SceneObject> Air;
    bool isOnServer = false;
    bool isComplete = false;
    bool isOpen = true;
    bool start = false;
    std::shared_ptr<Engine::Material> material;

private:
    void SetPower(float value);
    void Schedule(bool toOpen);

    std::vector<std::pair<int, std::function<void(bool)>>> onEnd;
    // "_Power" when the stream has no look.
    float power = 0.0f;
    int nextHandler = 1;
};

} // namespace Wobbly
