#pragma once
// The pose and the place in the hierarchy of a scene object; always its first component.
// World values are cached with a dirty flag that a change of pose or parent sets on the transform
// and its descendants, so reading them is cheap while nothing moves.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace Engine
{

enum class Space : int32_t
{
    World = 0,
    Self = 1,
};

class Transform final : public Component
{
public:
    Transform() = default;
    ~Transform() override;

    // --- hierarchy ---
    Transform* GetParent() const { return parent_; }
    // With keepWorldPose the world position, rotation and (as far as it can be) scale stay; without,
    // the local values stay. A parent in another scene moves the object into that scene; a null parent
    // makes it a root of its current scene. Refused (error logged) if parent is this or a descendant.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    void DetachChildren();
    Transform* GetRoot() const;
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names below this transform ("a/b"); inactive ones included.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;
    // Place among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    const std::vector<Transform*>& Children() const { return children_; }

    // --- local pose ---
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    // --- world pose ---
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The world scale as far as a scale can describe it (exact without skew).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns the transform so that its forward axis points along `forward`.
    void SetForward(Vector3 forward);
    void SetRight(Vector3 right);
    void SetUp(Vector3 up);

    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;

    // Points take position, rotation and scale; directions only rotation; vectors rotation and scale.
    Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const
    {
        return Quaternion::Inverse(Rotation()) * direction;
    }
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(Vector3 vector) const;

    // --- movement ---
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // In the given transform's axes (world when null).
    void Translate(Vector3 translation, const Transform* relativeTo);
    // Euler angles in degrees (Z, then X, then Y).
    void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up());

private:
    friend class SceneObject;
    friend class Scene;
    friend class Object;
    friend class Runtime;

    void MarkDirty();
    void UpdateWorld() const;
    // Unlinks from the parent (or the scene's roots) without touching the pose or active state.
    void Unlink();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};

    mutable Matrix4x4 localToWorld_ = Matrix4x4::Identity();
    mutable Matrix4x4 worldToLocal_ = Matrix4x4::Identity();
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = false;
    mutable bool inverseDirty_ = false;
};

} // namespace Engine
