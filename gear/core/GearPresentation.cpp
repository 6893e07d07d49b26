#include "gear/core/GearPresentation.h"

namespace Wobbly
{
namespace
{
IGearPresentation*& Registered()
{
    static IGearPresentation* presentation = nullptr;
    return presentation;
}
ICameraBinding*& Camera()
{
    static ICameraBinding* camera = nullptr;
    return camera;
}
} // namespace

IGearPresentation* IGearPresentation::Current()
{
    return Registered();
}

void IGearPresentation::SetCurrent(IGearPresentation* presentation)
{
    Registered() = presentation;
}

ICameraBinding* ICameraBinding::instance()
{
    return Camera();
}

void ICameraBinding::SetInstance(ICameraBinding* camera)
{
    Camera() = camera;
}

} // namespace Wobbly
