/*
 * Lists this gear with the attack volumes that overlap it and passes a strike on to the subclass
 * if its condition holds. Enter and exit apply the same checks, so a recorder gains and loses the
 * gear under the same terms.
 */
#include "gear/core/Attackable.h"

#include "gear/core/AttackableGearRecorder.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Wobbly
{

void Attackable::Attacked()
{
    if (StrikeCondition())
        OnAttacked();
}

void Attackable::OnTriggerEnter(Engine::Collider& other)
{
    if (!isClient() || !other.CompareTag(AttackTriggerTag))
        return;
    // A tagged collider without a recorder is ignored.
    if (AttackableGearRecorder* recorder = other.GetComponent<AttackableGearRecorder>())
        recorder->Add(*this);
}

void Attackable::OnTriggerExit(Engine::Collider& other)
{
    if (!isClient() || !other.CompareTag(AttackTriggerTag))
        return;
    if (AttackableGearRecorder* recorder = other.GetComponent<AttackableGearRecorder>())
        recorder->Remove(*this);
}

void Attackable::Fields(Engine::FieldVisitor& f)
{
    f.Field("force", force);
    f.Field("triggerNormal", triggerNormal);
}

} // namespace Wobbly
