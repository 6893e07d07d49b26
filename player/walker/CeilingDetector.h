#pragma once
// Reports contacts with a ceiling, judged by the angle between the contact normal and the
// character's down axis. The flag stays set until ResetFlags.
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

enum class CeilingDetectionMethod : int32_t
{
    OnlyCheckFirstContact = 0,
    CheckAllContacts = 1,
    CheckAverageOfAllContacts = 2,
};

class CeilingDetector : public Engine::Component
{
public:
    bool ceilingWasHit = false;
    float ceilingAngleLimit = 10.0f;
    CeilingDetectionMethod ceilingDetectionMethod = CeilingDetectionMethod::OnlyCheckFirstContact;
    bool isInDebugMode = false;
    float debugDrawDuration = 2.0f;

    bool HitCeiling() const { return ceilingWasHit; }
    void ResetFlags() { ceilingWasHit = false; }

    void OnContactEnter(const Engine::Contact& contact) override;
    void OnContactStay(const Engine::Contact& contact) override;

    void Fields(Engine::FieldVisitor& f);

private:
    void CheckContact(const Engine::Contact& contact);
};

} // namespace Wobbly
