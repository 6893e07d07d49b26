#pragma once
// Switches an object on 1 s after the component starts.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class OpenPyRoot : public Engine::Component
{
public:
    static constexpr float kOpenDelay = 1.0f;

    void OnBegin() override;
    void Open();
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> go;
};

} // namespace Wobbly
