/*
 * Turns physics contacts into a flag that stays set until it is reset. Entering and continuing
 * contacts run through the same check, which compares each angle with ceilingAngleLimit in one of
 * three ways. A contact that fails the check never clears the flag.
 */
#include "player/walker/CeilingDetector.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Transform.h"

namespace Wobbly
{

using Engine::Vector3;

void CeilingDetector::OnContactEnter(const Engine::Contact& contact)
{
    CheckContact(contact);
}

void CeilingDetector::OnContactStay(const Engine::Contact& contact)
{
    CheckContact(contact);
}

void CeilingDetector::Fields(Engine::FieldVisitor& f)
{
    f.Field("ceilingAngleLimit", ceilingAngleLimit);
    f.Field("ceilingDetectionMethod", ceilingDetectionMethod);
    f.Field("isInDebugMode", isInDebugMode);
    f.Field("debugDrawDuration", debugDrawDuration);
}

void CeilingDetector::CheckContact(const Engine::Contact& contact)
{
    // The code below reads contact 0 and divides by the count, so an empty contact must stop here.
    if (contact.contactCount <= 0)
        return;
    // The surface overhead has a normal pointing down at the character, so a flat ceiling measures
    // about 0 degrees. Using the character's own axis keeps this true when it is tilted.
    const Vector3 down = -GetTransform()->Up();
    switch (ceilingDetectionMethod)
    {
    case CeilingDetectionMethod::OnlyCheckFirstContact:
        if (Vector3::Angle(down, contact.GetContact(0).normal) < ceilingAngleLimit)
            ceilingWasHit = true;
        break;
    case CeilingDetectionMethod::CheckAllContacts:
        for (int i = 0; i < contact.contactCount; ++i)
        {
            if (Vector3::Angle(down, contact.GetContact(i).normal) < ceilingAngleLimit)
                ceilingWasHit = true;
        }
        break;
    // Averages the angles, not the normals. With a limit of 10, contacts at 0 and 30 degrees
    // average 15 and miss, while CheckAllContacts would report a hit.
    case CeilingDetectionMethod::CheckAverageOfAllContacts:
    {
        float sum = 0.0f;
        for (int i = 0; i < contact.contactCount; ++i)
            sum += Vector3::Angle(down, contact.GetContact(i).normal);
        if (sum / static_cast<float>(contact.contactCount) < ceilingAngleLimit)
            ceilingWasHit = true;
        break;
    }
    }
}

} // namespace Wobbly
