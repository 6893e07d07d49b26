/*
 * Bots that enter the trigger go into a tracked set, and each physics step rewrites `reviseTarget`
 * of the live ones from their current angle about the centre. The exit handler has to zero that
 * field, since nothing else here would end the last offset.
 */
#include "bots/navigation/CurveAttackArea.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

void CurveAttackArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("factor", factor);
    f.Field("directionForRed", directionForRed);
    f.Field("directionForBlue", directionForBlue);
}

void CurveAttackArea::OnCreated()
{
    SwitchOffOnPureClient(*this);
}

Vector3 CurveAttackArea::Curve(Vector3 side, Vector3 offset)
{
    float theta = Vector3::Angle(side, offset);
    // Angle is unsigned, so a negative cross term mirrors it onto the full circle: 90 degrees
    // becomes 270.
    if (side.x * offset.z - side.z * offset.x < 0.0f)
        theta = 360.0f - theta;
    // With side (1, 0, 0) and offset (0, 0, 1), theta is 90, doubled to 180, and the result is (1,
    // 0, 0).
    const float twice = 2.0f * theta * Engine::Mathf::Deg2Rad;
    return Vector3(-std::cos(twice), 0.0f, -std::sin(twice));
}

void CurveAttackArea::OnPhysicsStep()
{
    const Vector3 center = GetTransform()->Position();
    for (TrackedBots::Entry& entry : npcCharacterInputDict.Entries())
    {
        NpcCharacterInput* input = entry.input.Get();
        if (input == nullptr)
            continue;
        const Vector3 side = input->tag == "0" ? directionForRed : directionForBlue;
        input->reviseTarget = Curve(side, input->Position() - center);
    }
}

void CurveAttackArea::OnTriggerEnter(Engine::Collider& other)
{
    npcCharacterInputDict.Enter(other);
}

void CurveAttackArea::OnTriggerExit(Engine::Collider& other)
{
    if (NpcCharacterInput* input = npcCharacterInputDict.Exit(other))
        input->reviseTarget = Vector3::Zero();
}

} // namespace Wobbly
