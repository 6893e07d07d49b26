#pragma once
// Keeps its scene object across scene loads from the moment it is created.
#include "engine/scene/Component.h"

namespace FrameWork
{

class DoNotDestroyOnLoad : public Engine::Component
{
public:
    void OnCreated() override { Engine::Object::KeepAcrossLoads(GetSceneObject()); }
};

} // namespace FrameWork
