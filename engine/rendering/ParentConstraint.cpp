/*
 * Blends the poses of weighted sources into one and moves the object towards it from a rest pose.
 * The sources and their two offset lists run in parallel: one index addresses all three, so
 * whatever adds, removes, replaces or loads sources has to keep their lengths equal. Apply reads
 * them on each late frame while the constraint is active, or when called directly.
 */
#include "engine/rendering/ParentConstraint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace Engine
{

void ConstraintSource::Fields(FieldVisitor& f)
{
    f.Field("sourceTransform", sourceTransform);
    f.Field("weight", weight);
}

int32_t ParentConstraint::AddSource(ConstraintSource source)
{
    sources_.push_back(std::move(source));
    translationOffsets_.emplace_back();
    rotationOffsets_.emplace_back();
    return SourceCount() - 1;
}

// Later sources move down by one, so indices returned earlier by AddSource for them no longer fit.
void ParentConstraint::RemoveSource(int32_t index)
{
    if (index < 0 || index >= SourceCount())
        return;
    const auto i = static_cast<std::ptrdiff_t>(index);
    sources_.erase(sources_.begin() + i);
    translationOffsets_.erase(translationOffsets_.begin() + i);
    rotationOffsets_.erase(rotationOffsets_.begin() + i);
}

// Offsets set before are lost, even for a source that appears in both lists; set them again
// afterwards.
void ParentConstraint::SetSources(std::vector<ConstraintSource> sources)
{
    sources_ = std::move(sources);
    translationOffsets_.assign(sources_.size(), Vector3::Zero());
    rotationOffsets_.assign(sources_.size(), Vector3::Zero());
}

const ConstraintSource* ParentConstraint::GetSource(int32_t index) const
{
    return index >= 0 && index < SourceCount() ? &sources_[static_cast<size_t>(index)] : nullptr;
}

void ParentConstraint::SetTranslationOffset(int32_t index, Vector3 offset)
{
    if (index >= 0 && index < SourceCount())
        translationOffsets_[static_cast<size_t>(index)] = offset;
}

void ParentConstraint::SetRotationOffset(int32_t index, Vector3 eulerOffset)
{
    if (index >= 0 && index < SourceCount())
        rotationOffsets_[static_cast<size_t>(index)] = eulerOffset;
}

void ParentConstraint::Apply()
{
    float total = 0.0f;
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    for (size_t i = 0; i < sources_.size(); ++i)
    {
        const Transform* s = sources_[i].sourceTransform.Get();
        const float w = sources_[i].weight;
        // Written as a negated comparison so that a NaN weight is skipped along with zero and
        // negative ones.
        if (!s || !(w > 0.0f))
            continue;
        total += w;
        // The offset goes through the source's own transform, so it turns and moves with the
        // source.
        position += s->TransformPoint(translationOffsets_[i]) * w;
        // Weighted rotations accumulate as a running spherical blend.
        rotation =
            Quaternion::Slerp(rotation, s->Rotation() * Quaternion::Euler(rotationOffsets_[i]), w / total);
    }
    // With no usable source the object stays where it is; this also keeps the division below from
    // dividing by zero.
    if (total <= 0.0f)
        return;
    position = position / total;
    Transform* t = GetTransform();
    // The constraint's own weight blends from the rest pose, not from the current one: 0 puts the
    // followed axes at rest, 1 puts them fully on the sources. Repeated calls therefore do not
    // creep.
    const float k = Mathf::Clamp01(weight);
    const Vector3 current = t->Position();
    const Vector3 moved = Vector3::Lerp(translationAtRest, position, k);
    // The axes are bit flags: 5 follows X and Z, and Y keeps the object's current position.
    t->SetPosition({(translationAxis & AxisX) ? moved.x : current.x,
                    (translationAxis & AxisY) ? moved.y : current.y,
                    (translationAxis & AxisZ) ? moved.z : current.z});
    if (rotationAxis == AxisNone)
        return;
    const Quaternion turned = Quaternion::Slerp(Quaternion::Euler(rotationAtRest), rotation, k);
    // With all axes following, the quaternion is set directly and the trip through Euler angles is
    // avoided; only a partial mask needs the angles apart.
    if (rotationAxis == AxisAll)
    {
        t->SetRotation(turned);
        return;
    }
    const Vector3 e = turned.EulerAngles();
    const Vector3 c = t->EulerAngles();
    t->SetEulerAngles({(rotationAxis & AxisX) ? e.x : c.x, (rotationAxis & AxisY) ? e.y : c.y,
                       (rotationAxis & AxisZ) ? e.z : c.z});
}

void ParentConstraint::OnLateFrame()
{
    if (constraintActive)
        Apply();
}

void ParentConstraint::Fields(FieldVisitor& f)
{
    f.Field("constraintActive", constraintActive);
    f.Field("weight", weight);
    f.Field("translationAxis", translationAxis);
    f.Field("rotationAxis", rotationAxis);
    f.Field("translationAtRest", translationAtRest);
    f.Field("rotationAtRest", rotationAtRest);
    f.Field("sources", sources_);
    // Fits the offsets to the sources just visited, with zeros for new ones. The visitor may
    // change the lists' lengths, so they are fitted again at the end; Apply would otherwise index
    // past a shorter list.
    translationOffsets_.resize(sources_.size());
    rotationOffsets_.resize(sources_.size());
    f.Field("translationOffsets", translationOffsets_);
    f.Field("rotationOffsets", rotationOffsets_);
    translationOffsets_.resize(sources_.size());
    rotationOffsets_.resize(sources_.size());
}

} // namespace Engine
