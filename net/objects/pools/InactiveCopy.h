#pragma once
// How the template pools build a copy for network instantiation: inactive before any of its components
// is created, so that the facade gives it its view ids first and every creation hook sees them.

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Corvid::Network
{

// `make(parent)` instantiates the copy under the given parent; the copy comes back switched off and
// taken out of the inactive holder it was made under (null when `make` gives null).
template <class Make> Engine::SceneObject* MakeInactiveCopy(Make&& make)
{
    Engine::SceneObject* holder = Engine::SceneObject::Create("NetworkPoolHolder");
    holder->SetActive(false);
    Engine::SceneObject* copy = make(holder->GetTransform());
    if (copy)
    {
        copy->SetActive(false);
        copy->GetTransform()->SetParent(nullptr, true);
    }
    Engine::Object::DestroyImmediate(holder);
    return copy;
}

} // namespace Corvid::Network
