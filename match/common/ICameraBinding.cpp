#include "match/common/ICameraBinding.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Wobbly
{
namespace
{
struct CameraSlot
{
    ICameraBinding* camera = nullptr;
    // A camera that is a component reads as absent once it is gone, even when nothing cleared the slot
    // (a scene torn down without its hooks).
    Engine::Ref<Engine::Component> component;
    bool isComponent = false;
};

CameraSlot& Camera()
{
    static CameraSlot slot;
    return slot;
}
} // namespace

ICameraBinding* ICameraBinding::instance()
{
    const CameraSlot& slot = Camera();
    if (slot.isComponent && slot.component.Get() == nullptr)
        return nullptr;
    return slot.camera;
}

void ICameraBinding::SetInstance(ICameraBinding* camera)
{
    CameraSlot& slot = Camera();
    slot.camera = camera;
    auto* component = dynamic_cast<Engine::Component*>(camera);
    slot.isComponent = component != nullptr;
    slot.component = component;
}

} // namespace Wobbly
