#pragma once
// Makes its object follow weighted source transforms as if it were their child, each source with an
// offset in its own space. Runs late in the frame (before the cameras' brain) while active; the axes
// flags pick which position and rotation axes follow, the rest keep the rest pose.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class FieldVisitor;
class Transform;

enum ConstraintAxis : int32_t
{
    AxisNone = 0,
    AxisX = 1,
    AxisY = 2,
    AxisZ = 4,
    AxisAll = 7,
};

struct ConstraintSource
{
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
    void Fields(FieldVisitor& f);
};

class ParentConstraint final : public Component
{
public:
    static constexpr int kExecutionOrder = 9000;

    bool constraintActive = false;
    float weight = 1.0f;
    int32_t translationAxis = AxisAll;
    int32_t rotationAxis = AxisAll;
    Vector3 translationAtRest;
    Vector3 rotationAtRest; // Euler degrees

    int32_t SourceCount() const { return static_cast<int32_t>(sources_.size()); }
    // Returns the new source's index; each source gets zero offsets.
    int32_t AddSource(ConstraintSource source);
    void RemoveSource(int32_t index);
    void SetSources(std::vector<ConstraintSource> sources);
    const ConstraintSource* GetSource(int32_t index) const;
    // Offsets of source i in its own space; ignored outside the sources.
    void SetTranslationOffset(int32_t index, Vector3 offset);
    void SetRotationOffset(int32_t index, Vector3 eulerOffset);

    // Applies the constraint now (the late frame does this while it is active).
    void Apply();
    void OnLateFrame() override;

    void Fields(FieldVisitor& f);

private:
    std::vector<ConstraintSource> sources_;
    std::vector<Vector3> translationOffsets_;
    std::vector<Vector3> rotationOffsets_;
};

} // namespace Engine
