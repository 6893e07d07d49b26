#pragma once
// Sits on each muscle's object: keeps the muscle's contact count and reports hard hits to the master.
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class RagdollMaster;

class RagdollMuscleCollision : public Component
{
public:
    RagdollMaster* master = nullptr;
    int32_t muscleIndex = -1;

    void OnContactEnter(const Contact& contact) override;
    void OnContactExit(const Contact& contact) override;
};

} // namespace Engine
