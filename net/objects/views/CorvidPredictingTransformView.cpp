#include "net/objects/views/CorvidPredictingTransformView.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidMessageInfo.h"
#include "net/objects/views/CorvidStream.h"

namespace Corvid::Network
{
namespace
{
constexpr std::uint8_t ValuesFollow = 0x80;

bool Differs(Engine::Vector3 a, Engine::Vector3 b, float precision)
{
    return std::fabs(a.x - b.x) > precision || std::fabs(a.y - b.y) > precision ||
           std::fabs(a.z - b.z) > precision;
}

void WriteVector(CorvidWriter& writer, Engine::Vector3 v)
{
    writer.Write(Value(v.x));
    writer.Write(Value(v.y));
    writer.Write(Value(v.z));
}
} // namespace

void CorvidPredictingTransformView::OnCreated()
{
    const Engine::Transform* transform = GetTransform();
    m_StoredPosition = transform->LocalPosition();
    m_LastPosition = m_StoredPosition;
    m_storedRotation = transform->LocalRotation();
    m_storedScale = transform->LocalScale();
    m_NetworkPosition = Engine::Vector3::Zero();
    m_NetworkRotation = Engine::Quaternion::Identity();
}

void CorvidPredictingTransformView::OnActivated()
{
    m_firstTake = true;
}

void CorvidPredictingTransformView::OnFrame()
{
    const std::int32_t now = Now();
    if (static_cast<double>(ObservableClock::Elapsed(now, m_LastSerializeReceivedCorvidNetworkTs)) / 1000.0 >
        m_MaxPing)
    {
        return;
    }
    if (Controlled())
    {
        return;
    }
    if (m_SynchronizePosition)
    {
        const float seconds =
            static_cast<float>(ObservableClock::Elapsed(now, m_LastPositionSentSeverTimestamp)) / 1000.0f;
        const Engine::Vector3 predicted = m_StoredPosition + m_Velocity * seconds;
        if (Acceptable(predicted))
        {
            SetCurrentPosition(predicted);
        }
    }
    if (m_SynchronizeRotation)
    {
        SetCurrentRotation(Engine::Quaternion::RotateTowards(CurrentRotation(), m_NetworkRotation,
                                                             m_Angle * Engine::Time::DeltaTime() * Rate()));
    }
}

void CorvidPredictingTransformView::WriteHeader(CorvidWriter& writer, bool withValues)
{
    ++m_ByteCounter;
    if (withValues)
    {
        m_ByteCounter = m_ByteCounter > ValuesFollow ? m_ByteCounter : ValuesFollow;
    }
    else
    {
        m_ByteCounter = m_ByteCounter < ValuesFollow ? m_ByteCounter : 0;
    }
    writer.Write(Value(m_ByteCounter));
}

void CorvidPredictingTransformView::OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo&)
{
    const std::int32_t now = Now();
    const float realTime = Engine::Time::RealtimeSinceStartup();
    const bool forced = realTime - m_LastForceSyncTIme > m_IntervalBetweenForceSync;
    if (forced)
    {
        m_LastForceSyncTIme = realTime;
    }
    const float precision = CorvidNetwork::PrecisionForFloatSynchronization;
    if (m_SynchronizePosition)
    {
        const Engine::Vector3 position = CurrentPosition();
        const Engine::Vector3 prediction =
            m_StoredPosition +
            m_Velocity *
                (static_cast<float>(ObservableClock::Elapsed(now, m_LastPositionSentSeverTimestamp)) /
                 1000.0f);
        if (forced || Differs(position, prediction, precision))
        {
            WriteHeader(writer, true);
            // Two passes in the same millisecond (or a clock step back) carry no speed: keep the last one.
            const float interval =
                static_cast<float>(ObservableClock::Elapsed(now, m_LastPositionTrySendCorvidNetworkTs)) /
                1000.0f;
            if (interval > 0.0f)
            {
                m_Velocity = (position - m_LastPosition) / interval;
            }
            m_StoredPosition = position;
            WriteVector(writer, position);
            WriteVector(writer, m_Velocity);
            m_LastPositionSentSeverTimestamp = now;
        }
        else
        {
            WriteHeader(writer, false);
        }
        m_LastPosition = position;
        m_LastPositionTrySendCorvidNetworkTs = now;
    }
    if (m_SynchronizeRotation)
    {
        const Engine::Quaternion rotation = CurrentRotation();
        if (forced || Differs(rotation.EulerAngles(), m_storedRotation.EulerAngles(), precision))
        {
            WriteHeader(writer, true);
            WriteVector(writer, rotation.EulerAngles());
            m_storedRotation = rotation;
        }
        else
        {
            WriteHeader(writer, false);
        }
    }
    if (m_SynchronizeScale)
    {
        // The stored scale is the one at creation: a changed scale goes out at every pass.
        const Engine::Vector3 scale = GetTransform()->LocalScale();
        if (forced || Differs(scale, m_storedScale, precision))
        {
            WriteHeader(writer, true);
            WriteVector(writer, scale);
        }
        else
        {
            WriteHeader(writer, false);
        }
    }
}

void CorvidPredictingTransformView::OnCorvidDeserializeView(CorvidReader& reader,
                                                            const CorvidMessageInfo& info)
{
    const std::int32_t now = Now();
    m_LastSerializeReceivedCorvidNetworkTs = now;
    const std::int32_t sent = info.SentServerTime();
    if (m_SynchronizePosition && (reader.ReadByte() & ValuesFollow) != 0)
    {
        const Engine::Vector3 position = reader.ReadVec3();
        const Engine::Vector3 velocity = reader.ReadVec3();
        if (!reader.Ok())
        {
            return;
        }
        const std::int32_t age = ObservableClock::Elapsed(m_LastPositionSentSeverTimestamp, sent);
        if (age <= 0 || age > MaxUpdateAgeMs)
        {
            const float rate = Rate();
            const Engine::Vector3 stored =
                position - (rate > 0.0f ? velocity / rate : Engine::Vector3::Zero()) +
                velocity * (static_cast<float>(ObservableClock::Elapsed(now, sent)) / 1000.0f);
            if (!Acceptable(position) || !Acceptable(velocity) || !Acceptable(stored))
            {
                Refuse("position");
            }
            else
            {
                m_NetworkPosition = position;
                m_Velocity = velocity;
                m_StoredPosition = stored;
                SetCurrentPosition(stored);
                m_LastPositionSentSeverTimestamp = sent;
            }
        }
    }
    if (m_SynchronizeRotation && (reader.ReadByte() & ValuesFollow) != 0)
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
    if (m_SynchronizeScale && (reader.ReadByte() & ValuesFollow) != 0)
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
    if (reader.Ok())
    {
        m_firstTake = false;
    }
}

} // namespace Corvid::Network
