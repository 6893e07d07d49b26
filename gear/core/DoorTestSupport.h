#pragma once
// Test support for the doors and traps: gear objects with their two roots, built inactive so that
// level data can be set before they start.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearTestSupport.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <cstdlib>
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

inline std::string GearTestContent()
{
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/content/gear_test";
}

// The level components and the network view types the door scenes use.
inline void RegisterDoorSceneComponents()
{
    Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
        Corvid::Network::CorvidNetworkView::TypeName);
    Engine::ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
    Engine::RegisterPhysicsComponents();
    RegisterGearComponents();
}

// A door scene of content/gear_test, loaded additively.
inline Engine::Scene* LoadDoorScene(std::string_view name)
{
    static Engine::AssetStore* store = nullptr;
    if (store == nullptr)
        store = new Engine::AssetStore(GearTestContent());
    Engine::SceneLoader loader(*store);
    return loader.LoadScene(name, Engine::LoadSceneMode::Additive);
}

template <class T> T* Find(std::string_view path)
{
    Engine::SceneObject* object = Engine::SceneObject::Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

} // namespace Wobbly::Testing
