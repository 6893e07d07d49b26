#pragma once

#include "net/objects/views/TransformViewBase.h"

namespace Corvid::Network
{

// Sends the pose of its object at every send pass; copies elsewhere move toward it at a steady
// speed that covers the gap in one send interval, the target pushed ahead by how late it came.
class CorvidTransformView : public TransformViewBase
{
public:
    static constexpr const char* TypeName = "CorvidTransformView";

    float m_Distance = 0.0f;
    float m_Angle = 0.0f;
    Engine::Vector3 m_Direction;
    Engine::Vector3 m_NetworkPosition;
    Engine::Vector3 m_StoredPosition;
    Engine::Quaternion m_NetworkRotation = Engine::Quaternion::Identity();
    bool m_firstTake = false;

    void OnCreated() override;
    void OnActivated() override;
    void OnFrame() override;

    void OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo& info) override;
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo& info) override;
};

} // namespace Corvid::Network
