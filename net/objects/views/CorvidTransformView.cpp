#include "net/objects/views/CorvidTransformView.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "net/objects/views/CorvidMessageInfo.h"
#include "net/objects/views/CorvidStream.h"

namespace Corvid::Network
{

void CorvidTransformView::OnCreated()
{
    m_StoredPosition = GetTransform()->LocalPosition();
    m_NetworkPosition = Engine::Vector3::Zero();
    m_NetworkRotation = Engine::Quaternion::Identity();
}

void CorvidTransformView::OnActivated()
{
    m_firstTake = true;
}

void CorvidTransformView::OnFrame()
{
    if (Controlled())
    {
        return;
    }
    const float rate = Rate();
    const float step = Engine::Time::DeltaTime() * rate;
    if (m_SynchronizePosition)
    {
        SetCurrentPosition(
            Engine::Vector3::MoveTowards(CurrentPosition(), m_NetworkPosition, m_Distance * step));
    }
    if (m_SynchronizeRotation)
    {
        SetCurrentRotation(
            Engine::Quaternion::RotateTowards(CurrentRotation(), m_NetworkRotation, m_Angle * step));
    }
}

void CorvidTransformView::OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo&)
{
    if (m_SynchronizePosition)
    {
        const Engine::Vector3 position = CurrentPosition();
        m_Direction = position - m_StoredPosition;
        m_StoredPosition = position;
        writer.Write(Value(position.x));
        writer.Write(Value(position.y));
        writer.Write(Value(position.z));
        writer.Write(Value(m_Direction.x));
        writer.Write(Value(m_Direction.y));
        writer.Write(Value(m_Direction.z));
    }
    if (m_SynchronizeRotation)
    {
        const Engine::Vector3 euler = CurrentRotation().EulerAngles();
        writer.Write(Value(euler.x));
        writer.Write(Value(euler.y));
        writer.Write(Value(euler.z));
    }
    if (m_SynchronizeScale)
    {
        const Engine::Vector3 scale = GetTransform()->LocalScale();
        writer.Write(Value(scale.x));
        writer.Write(Value(scale.y));
        writer.Write(Value(scale.z));
    }
}

void CorvidTransformView::OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo& info)
{
    if (m_SynchronizePosition)
    {
        const Engine::Vector3 position = reader.ReadVec3();
        const Engine::Vector3 direction = reader.ReadVec3();
        const float lag =
            std::max(static_cast<float>(ObservableClock::Elapsed(Now(), info.SentServerTime())) / 1000.0f,
                     0.0f) *
            Rate();
        const Engine::Vector3 target = position + direction * lag;
        if (!reader.Ok())
        {
            return;
        }
        if (!Acceptable(position) || !Acceptable(direction) || !Acceptable(target))
        {
            Refuse("position");
        }
        else if (m_firstTake)
        {
            m_NetworkPosition = position;
            m_Direction = direction;
            SetCurrentPosition(position);
            m_Distance = 0.0f;
        }
        else
        {
            m_NetworkPosition = target;
            m_Direction = direction;
            m_Distance = Engine::Vector3::Distance(CurrentPosition(), m_NetworkPosition);
        }
    }
    if (m_SynchronizeRotation)
    {
        const Engine::Vector3 euler = reader.ReadVec3();
        if (!reader.Ok())
        {
            return;
        }
        if (!Acceptable(euler))
        {
            Refuse("rotation");
        }
        else
        {
            m_NetworkRotation = Engine::Quaternion::Euler(euler);
            if (m_firstTake)
            {
                SetCurrentRotation(m_NetworkRotation);
                m_Angle = 0.0f;
            }
            else
            {
                m_Angle = AngleBetween(CurrentRotation(), m_NetworkRotation);
            }
        }
    }
    if (m_SynchronizeScale)
    {
        const Engine::Vector3 scale = reader.ReadVec3();
        if (!reader.Ok())
        {
            return;
        }
        if (!Acceptable(scale))
        {
            Refuse("scale");
        }
        else
        {
            GetTransform()->SetLocalScale(scale);
        }
    }
    m_firstTake = false;
}

} // namespace Corvid::Network
