#include "net/objects/views/TransformViewBase.h"

#include <cmath>
#include <string>

#include "engine/scene/Transform.h"
#include "framework/log/LogUtils.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"

namespace Corvid::Network
{

void TransformViewBase::Fields(Engine::FieldVisitor& f)
{
    f.Field("m_SynchronizePosition", m_SynchronizePosition);
    f.Field("m_SynchronizeRotation", m_SynchronizeRotation);
    f.Field("m_SynchronizeScale", m_SynchronizeScale);
    f.Field("m_UseLocal", m_UseLocal);
}

Engine::Vector3 TransformViewBase::CurrentPosition() const
{
    const Engine::Transform* transform = GetTransform();
    return m_UseLocal ? transform->LocalPosition() : transform->Position();
}

void TransformViewBase::SetCurrentPosition(Engine::Vector3 position)
{
    Engine::Transform* transform = GetTransform();
    if (m_UseLocal)
    {
        transform->SetLocalPosition(position);
    }
    else
    {
        transform->SetPosition(position);
    }
}

Engine::Quaternion TransformViewBase::CurrentRotation() const
{
    const Engine::Transform* transform = GetTransform();
    return m_UseLocal ? transform->LocalRotation() : transform->Rotation();
}

void TransformViewBase::SetCurrentRotation(Engine::Quaternion rotation)
{
    Engine::Transform* transform = GetTransform();
    if (m_UseLocal)
    {
        transform->SetLocalRotation(rotation);
    }
    else
    {
        transform->SetRotation(rotation);
    }
}

float TransformViewBase::Rate()
{
    const ViewStateScope scope(corvidView());
    return static_cast<float>(CorvidNetwork::SerializationRate());
}

bool TransformViewBase::Controlled()
{
    const CorvidNetworkView* view = corvidView();
    return view != nullptr && view->IsMine();
}

bool TransformViewBase::Acceptable(Engine::Vector3 v)
{
    const auto ok = [](float x) { return std::isfinite(x) && std::fabs(x) <= MaxMagnitude; };
    return ok(v.x) && ok(v.y) && ok(v.z);
}

void TransformViewBase::Refuse(const char* what)
{
    if (refusedUpdates++ == 0)
    {
        const CorvidNetworkView* view = corvidView();
        FrameWork::LogUtils::Warning(std::string("Refused a received ") + what + " of view " +
                                     std::to_string(view ? view->ViewID() : 0) +
                                     " that is not finite or out of range; later refusals are only counted.");
    }
}

} // namespace Corvid::Network
