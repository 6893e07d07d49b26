/*
 * Moves the object's transform in a straight line from From to To, in local or world space.
 */
#include "ui/toolkit/TweenPosition.h"

#include "engine/scene/Transform.h"

namespace FrameWork::Tween
{

Engine::Vector3 TweenPosition::Value() const
{
    const Engine::Transform* t = GetTransform();
    return WorldSpace ? t->Position() : t->LocalPosition();
}

void TweenPosition::SetValue(Engine::Vector3 position)
{
    Engine::Transform* t = GetTransform();
    if (WorldSpace)
        t->SetPosition(position);
    else
        t->SetLocalPosition(position);
}

void TweenPosition::OnUpdate(float f, bool)
{
    // The clamp stops an overshooting curve at From or To.
    SetValue(From + (To - From) * std::clamp(f, 0.0f, 1.0f));
}

} // namespace FrameWork::Tween
