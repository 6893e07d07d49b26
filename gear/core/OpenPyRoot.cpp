/*
 * Schedules one delayed call when the component begins; that call activates the referenced object,
 * or does nothing when the reference is empty.
 */
#include "gear/core/OpenPyRoot.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace Wobbly
{

void OpenPyRoot::OnBegin()
{
    Invoke("Open", kOpenDelay, [this] { Open(); });
}

void OpenPyRoot::Open()
{
    if (Engine::SceneObject* object = go.Get())
        object->SetActive(true);
}

void OpenPyRoot::Fields(Engine::FieldVisitor& f)
{
    f.Field("go", go);
}

} // namespace Wobbly
