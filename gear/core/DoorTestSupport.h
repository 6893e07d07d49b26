#pragma once
// Test support for the doors and traps: gear objects with their two roots, built inactive so that
// level data can be set before they start.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearTestSupport.h"

#include <functional>
#include <string>

namespace Wobbly::Testing
{

struct Rooted
{
    Engine::SceneObject* object = nullptr;
    Engine::SceneObject* PR = nullptr;
    Engine::SceneObject* PY = nullptr;
};

// An inactive gear object with "PR_root" and "PY_root" children.
inline Rooted MakeRooted(const std::string& name, Engine::Vector3 position = {})
{
    Rooted r;
    r.object = Engine::SceneObject::Create(name);
    r.object->SetActive(false);
    r.object->GetTransform()->SetPosition(position);
    r.PR = Engine::SceneObject::Create("PR_root");
    r.PR->GetTransform()->SetParent(r.object->GetTransform(), false);
    r.PY = Engine::SceneObject::Create("PY_root");
    r.PY->GetTransform()->SetParent(r.object->GetTransform(), false);
    return r;
}

} // namespace Wobbly::Testing
