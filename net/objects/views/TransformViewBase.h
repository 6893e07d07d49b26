#pragma once

#include <cstdint>

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/objects/views/NetworkViewBehaviour.h"
#include "net/objects/views/ObservableClock.h"

namespace Corvid::Network
{

// What the two transform views share: the three section switches, local or world coordinates, the
// clock, and the check of received values. A received position, rotation or scale that is not
// finite or lies beyond MaxMagnitude is read but not applied: the update is counted and the first
// refusal of each view logs one warning.
class TransformViewBase : public NetworkViewBehaviour, public ICorvidObservable
{
public:
    static constexpr float MaxMagnitude = 1.0e6f;

    bool m_SynchronizePosition = true;
    bool m_SynchronizeRotation = true;
    bool m_SynchronizeScale = false;
    // There is no scene editor to reset the component, so it starts on world coordinates.
    bool m_UseLocal = false;

    ObservableClock clock;

    void Fields(Engine::FieldVisitor& f);

    // Received values that were refused since creation.
    std::uint32_t RefusedUpdates() const { return refusedUpdates; }

    // Angle in degrees between two rotations (0 within the rotation tolerance).
    static float AngleBetween(Engine::Quaternion a, Engine::Quaternion b)
    {
        return Engine::Quaternion::Angle(a, b);
    }

protected:
    Engine::Vector3 CurrentPosition() const;
    void SetCurrentPosition(Engine::Vector3 position);
    Engine::Quaternion CurrentRotation() const;
    void SetCurrentRotation(Engine::Quaternion rotation);
    std::int32_t Now() { return clock.Now(corvidView()); }
    // Sends per second of the view's facade.
    float Rate();
    // The view is controlled here.
    bool Controlled();

    static bool Acceptable(Engine::Vector3 v);
    // Counts a refused received value; logs only the first of this view.
    void Refuse(const char* what);

private:
    std::uint32_t refusedUpdates = 0;
};

} // namespace Corvid::Network
