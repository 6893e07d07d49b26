#pragma once
// The lobby guide's dimming mask: covers its rectangle except a hole around a target widget, so that
// (with MaskAll off) only the target takes touches. A finger, a focus circle and an effect sit on the
// hole; the hole can blink and the circle zoom. Driven by the lobby front end.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

#include <functional>

namespace Engine
{
class RectTransform;
}

namespace Game
{

class UserGuideUIMask : public Engine::MaskableGraphic, public Engine::ICanvasRaycastFilter
{
public:
    Engine::Ref<Engine::RectTransform> target;
    Engine::Ref<Engine::RectTransform> circleFocuseTarget;
    Engine::Vector3 targetMin;
    Engine::Vector3 targetMax;
    bool canRefresh = true;
    Engine::Ref<Engine::RectTransform> cacheTrans;
    std::function<void()> onClickAnywhere;
    Engine::Ref<Engine::RectTransform> fingerClickTransform;
    Engine::Ref<Engine::RectTransform> circleTransform;
    Engine::Ref<Engine::RectTransform> effectTransform;
    Engine::Vector2 fingerOffset;
    Engine::Vector2 circleOffset;
    Engine::Vector2 effectOffset;
    // Carried for the front end.
    bool useCircle = false;
    bool CanClickAnywhere = true;
    bool MaskAll = true;

    void SetTarget(Engine::RectTransform* newTarget, Engine::RectTransform* newCircleFocuseTarget);
    void OnClickAnywhere();
    void CircleDoScale(Engine::Vector3 from, Engine::Vector3 to, float duration,
                       std::function<void()> onComplete);
    void BlinkTarget(Engine::RectTransform* rect, float interval);
    void StopBlink();
    bool HasHole() const;

    bool IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                const Engine::IScreenCamera* eventCamera) override;
    void OnCreated() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    void Refresh();
    // The rect's bounds in the mask's local space.
    bool Bounds(const Engine::RectTransform& rect, Engine::Vector3& min, Engine::Vector3& max) const;
    Engine::Routine Blink(Engine::Ref<Engine::RectTransform> rect, float interval);
    Engine::RoutineHandle _blink;
};

} // namespace Game
