/*
 * Blends the local scale and, when asked, shifts the local position along with it. The shift is
 * measured from the position and scale stored in OnCreated, so those must be recorded before the
 * first SetValue that moves the object.
 */
#include "ui/toolkit/TweenScale.h"

#include "engine/rendering/Mesh.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

namespace FrameWork::Tween
{

void TweenScale::OnCreated()
{
    _defaultPosition = GetTransform()->LocalPosition();
    _defaultScale = GetTransform()->LocalScale();
}

Engine::Vector3 TweenScale::Value() const
{
    return GetTransform()->LocalScale();
}

void TweenScale::SetValue(Engine::Vector3 scale)
{
    Engine::Transform* t = GetTransform();
    _lastScale = t->LocalScale();
    t->SetLocalScale(scale);
    if (!UpdatePosition)
        return;
    const Engine::MeshFilter* filter = GetComponent<Engine::MeshFilter>();
    if (filter == nullptr || filter->sharedMesh == nullptr)
    {
        if (!_warned)
        {
            _warned = true;
            Engine::Log::Warning("TweenScale on " + GetName() + " has no mesh; its position stays as it is");
        }
        return;
    }
    const Engine::Vector3 size = filter->sharedMesh->bounds.Size();
    // Growth is taken from the stored default, not from the previous step, so rounding does not
    // add up over frames. Growing x from 1 to 2 with Anchor.x 1 and a mesh 4 wide shifts x by 1 *
    // 1 * 4 * 0.5 = 2.
    const Engine::Vector3 grown = scale - _defaultScale;
    t->SetLocalPosition(_defaultPosition + Engine::Vector3(grown.x * Anchor.x * size.x * 0.5f,
                                                           grown.y * Anchor.y * size.y * 0.5f,
                                                           grown.z * Anchor.z * size.z * 0.5f));
}

void TweenScale::OnUpdate(float f, bool)
{
    // A factor of 1.1 between scales 1 and 2 gives 2.1.
    SetValue(From * (1.0f - f) + To * f);
}

TweenScale* TweenScale::Begin(Engine::SceneObject* object, float duration, Engine::Vector3 scale)
{
    TweenScale* comp = Tweener::Begin<TweenScale>(object, duration);
    if (comp == nullptr)
        return nullptr;
    comp->From = comp->Value();
    comp->To = scale;
    comp->SettleWhenInstant(duration);
    return comp;
}

} // namespace FrameWork::Tween
