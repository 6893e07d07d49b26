#pragma once

#include <cstdint>

#include "net/objects/views/TransformViewBase.h"

namespace Corvid::Network
{

// Sends position with a velocity only when the object leaves the path the receivers predict (and
// every m_IntervalBetweenForceSync seconds); copies extrapolate along that velocity and stop when
// no update came for m_MaxPing seconds. Each section starts with a header byte whose bit 7 says
// whether its values follow.
class CorvidPredictingTransformView : public TransformViewBase
{
public:
    static constexpr const char* TypeName = "CorvidPredictingTransformView";
    // An update older than the last accepted one by more than this is taken as a clock restart.
    static constexpr std::int32_t MaxUpdateAgeMs = 99999;

    std::uint8_t m_ByteCounter = 0;
    float m_Distance = 0.0f;
    float m_Angle = 0.0f;
    Engine::Vector3 m_Velocity;
    Engine::Vector3 m_NetworkPosition;
    Engine::Vector3 m_StoredPosition;
    Engine::Vector3 m_LastPosition;
    Engine::Quaternion m_NetworkRotation = Engine::Quaternion::Identity();
    Engine::Quaternion m_storedRotation = Engine::Quaternion::Identity();
    Engine::Vector3 m_storedScale{1.0f, 1.0f, 1.0f};
    std::int32_t m_LastPositionSentSeverTimestamp = 0;
    std::int32_t m_LastPositionTrySendCorvidNetworkTs = 0;
    std::int32_t m_LastSerializeReceivedCorvidNetworkTs = 0;
    double m_MaxPing = 0.5;
    Engine::Vector3 m_PredictedPosition;
    Engine::Quaternion m_PredictedRotation = Engine::Quaternion::Identity();
    float m_LastForceSyncTIme = -1000.0f;
    float m_IntervalBetweenForceSync = 2.0f;
    bool m_firstTake = false;

    void OnCreated() override;
    void OnActivated() override;
    void OnFrame() override;

    void OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo& info) override;
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo& info) override;

private:
    void WriteHeader(CorvidWriter& writer, bool withValues);
};

} // namespace Corvid::Network
