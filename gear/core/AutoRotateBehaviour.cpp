/*
 * Adds a fixed local turn per frame on the server side: with speed (0, 2, 0), 90 frames turn the
 * object by 180 degrees.
 */
#include "gear/core/AutoRotateBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace Wobbly
{

void AutoRotateBehaviour::OnFrame()
{
    if (isServer())
        GetTransform()->Rotate(speed, Engine::Space::Self);
}

void AutoRotateBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("speed", speed);
}

} // namespace Wobbly
