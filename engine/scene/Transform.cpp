#include "engine/scene/Transform.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

Transform::~Transform() = default;

// --- hierarchy ---

Transform* Transform::GetRoot() const
{
    const Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view nameOrPath) const
{
    const Transform* current = this;
    std::string_view rest = nameOrPath;
    while (current != nullptr)
    {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
        {
            if (child->GetSceneObject()->GetName() == name)
            {
                next = child;
                break;
            }
        }
        if (next == nullptr || slash == std::string_view::npos)
            return const_cast<Transform*>(next);
        current = next;
        rest = rest.substr(slash + 1);
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->parent_)
    {
        if (t == ancestor)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const
{
    const std::vector<Transform*>* list = parent_ != nullptr ? &parent_->children_ : nullptr;
    if (list == nullptr)
    {
        Scene* scene = GetSceneObject()->GetScene();
        if (scene == nullptr)
            return 0;
        list = &scene->roots_;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index)
{
    std::vector<Transform*>* list = parent_ != nullptr ? &parent_->children_ : nullptr;
    if (list == nullptr)
    {
        Scene* scene = GetSceneObject()->GetScene();
        if (scene == nullptr)
            return;
        list = &scene->roots_;
    }
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end())
        return;
    list->erase(it);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(parent_ != nullptr ? ChildCount() + 1 : 1 << 30);
}

void Transform::Unlink()
{
    std::vector<Transform*>* list = nullptr;
    if (parent_ != nullptr)
        list = &parent_->children_;
    else if (Scene* scene = GetSceneObject()->GetScene())
        list = &scene->roots_;
    if (list != nullptr)
    {
        auto it = std::find(list->begin(), list->end(), this);
        if (it != list->end())
            list->erase(it);
    }
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose)
{
    SceneObject* object = GetSceneObject();
    if (object == nullptr || object->IsDestroyed())
        return;
    if (parent != nullptr && parent->IsDestroyed())
        parent = nullptr;
    if (parent == parent_)
        return;
    if (parent != nullptr && parent->IsChildOf(this))
    {
        Log::Error("SetParent: '" + object->GetName() +
                   "' cannot become a child of itself or of its descendant");
        return;
    }
    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldScale;
    if (keepWorldPose)
    {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }
    Unlink();
    if (parent != nullptr)
    {
        parent_ = parent;
        parent->children_.push_back(this);
        Scene* scene = parent->GetSceneObject()->GetScene();
        if (scene != object->GetScene())
            object->SetSceneRecursive(scene);
    }
    else if (Scene* scene = object->GetScene())
    {
        scene->roots_.push_back(this);
    }
    if (keepWorldPose)
    {
        if (parent != nullptr)
        {
            localPosition_ = parent->WorldToLocalMatrix().MultiplyPoint3x4(worldPosition);
            localRotation_ = Quaternion::Inverse(parent->Rotation()) * worldRotation;
            const Vector3 parentScale = parent->LossyScale();
            auto divide = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
            localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                           divide(worldScale.z, parentScale.z)};
        }
        else
        {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    dirty_ = false; // MarkDirty below marks the whole subtree afresh
    MarkDirty();
    object->UpdateActiveInHierarchy();
}

void Transform::DetachChildren()
{
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

// --- pose ---

void Transform::MarkDirty()
{
    if (dirty_)
        return;
    dirty_ = true;
    for (Transform* child : children_)
        child->MarkDirty();
}

void Transform::UpdateWorld() const
{
    if (!dirty_)
        return;
    if (parent_ != nullptr)
    {
        parent_->UpdateWorld();
        const Matrix4x4& parent = parent_->localToWorld_;
        if (localRotation_.x == 0.0f && localRotation_.y == 0.0f && localRotation_.z == 0.0f &&
            localRotation_.w == 1.0f && localScale_.x == 1.0f && localScale_.y == 1.0f && localScale_.z == 1.0f)
        {
            // Only an offset from the parent (bones, sensors, most children): the parent's matrix with
            // the offset point as its translation, the same figures as the full product.
            localToWorld_ = parent;
            localToWorld_.SetPosition(parent.MultiplyPoint3x4(localPosition_));
            worldRotation_ = parent_->worldRotation_;
        }
        else
        {
            localToWorld_ = parent * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
            worldRotation_ = parent_->worldRotation_ * localRotation_;
        }
    }
    else
    {
        localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseDirty_ = true;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    UpdateWorld();
    return localToWorld_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const
{
    UpdateWorld();
    if (inverseDirty_)
    {
        worldToLocal_ = localToWorld_.InverseAffine();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

void Transform::SetLocalPosition(Vector3 position)
{
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation)
{
    localRotation_ = Quaternion::Normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale)
{
    localScale_ = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation)
{
    localPosition_ = position;
    localRotation_ = Quaternion::Normalize(rotation);
    MarkDirty();
}

Vector3 Transform::Position() const
{
    if (parent_ == nullptr)
        return localPosition_;
    return LocalToWorldMatrix().GetPosition();
}

void Transform::SetPosition(Vector3 position)
{
    localPosition_ = parent_ != nullptr ? parent_->WorldToLocalMatrix().MultiplyPoint3x4(position) : position;
    MarkDirty();
}

Quaternion Transform::Rotation() const
{
    if (parent_ == nullptr)
        return localRotation_;
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation)
{
    rotation = Quaternion::Normalize(rotation);
    localRotation_ = parent_ != nullptr ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const
{
    if (parent_ == nullptr)
        return localScale_;
    // Undo the world rotation; the diagonal of what remains is the scale.
    const Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Inverse(Rotation())) * LocalToWorldMatrix();
    return {m(0, 0), m(1, 1), m(2, 2)};
}

void Transform::SetForward(Vector3 forward)
{
    SetRotation(Quaternion::LookRotation(forward, Vector3::Up()));
}

void Transform::SetRight(Vector3 right)
{
    SetRotation(Quaternion::FromToRotation(Vector3::Right(), right));
}

void Transform::SetUp(Vector3 up)
{
    SetRotation(Quaternion::FromToRotation(Vector3::Up(), up));
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const
{
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const
{
    return WorldToLocalMatrix().MultiplyVector(vector);
}

// --- movement ---

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    if (relativeTo == Space::World)
        SetPosition(Position() + translation);
    else
        SetPosition(Position() + TransformDirection(translation));
}

void Transform::Translate(Vector3 translation, const Transform* relativeTo)
{
    if (relativeTo != nullptr)
        SetPosition(Position() + relativeTo->TransformDirection(translation));
    else
        SetPosition(Position() + translation);
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    const Quaternion q = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo)
{
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle)
{
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    const Vector3 forward = worldPosition - Position();
    if (forward.SqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon)
        return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp)
{
    LookAt(target.Position(), worldUp);
}

} // namespace Engine
