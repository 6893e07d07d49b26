#pragma once
// A glowing floor: its material's "Transform" parameter brightens once from its start value to 2, then
// dims to -2 and stays.
#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
class FieldVisitor;
class Material;
} // namespace Engine

namespace Wobbly
{

class Floor : public Engine::Component
{
public:
    static constexpr const char* kParameter = "Transform";
    static constexpr const char* kDimInvoke = "DarkLight";

    float timer = 0.0f;
    bool lightToDark = false;
    float DarkToLightSpeed = 1.0f;
    float LightToDarkSpeed = 1.0f;

    void OnActivated() override;
    void OnFrame() override;

    void Fields(Engine::FieldVisitor& f);

private:
    void DarkLight();

    std::shared_ptr<Engine::Material> material;
};

} // namespace Wobbly
