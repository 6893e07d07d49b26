#pragma once
// The process-wide spawner of networked sub-gear and the pool of effect instances, on its own object
// "GearFactory" that survives scene loads.
//
// - Server only: Generate creates networked objects by template name (thrown item objects, shells,
//   blast areas, pearls, ice blocks) under the factory's object; Destroy removes those again, and only
//   those. On other peers Generate gives none.
// - Clients only (and only while the battle controller exists): GenerateEffect takes an effect instance
//   for a template, reused by template name; callers give it back with ReturnEffectInstance instead of
//   destroying it. A battle server never makes or keeps an effect.
// - The battle controller calls ClearPool at each level's end (server and clients) and Dispose 5 s
//   after the battle's end.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/room/wire/Value.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
class ObjectTemplate;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class GearFactory : public Engine::Component
{
public:
    static constexpr const char* kObjectName = "GearFactory";
    // The suffix the engine appends to the name of a copied object.
    static constexpr const char* SURFFIX = "(Clone)";
    static constexpr float kDisposeDelay = 5.0f;

    // The factory, made on first use (and again after Dispose).
    static GearFactory* Instance();
    // The role tests of the battle controller's network adapter.
    static bool IsServer();
    static bool IsClient();

    // Server: a networked object of the template at the pose (interest group 0), with the argument array
    // the spawned object reads at its start; parented under the factory and listed. None elsewhere, when
    // the spawn fails, and for data that is no argument array.
    Engine::SceneObject* Generate(const std::string& templateName, Engine::Vector3 position,
                                  Engine::Quaternion rotation,
                                  const Corvid::Network::Value& instantiateData = Corvid::Network::Value());
    // The same without data, parented under `parent`.
    Engine::SceneObject* Generate(const std::string& templateName, Engine::Transform* parent,
                                  Engine::Vector3 position, Engine::Quaternion rotation);
    // Server: removes a listed sub-gear over the network; any other object is left alone.
    void Destroy(Engine::SceneObject* object);

    // Client, while the battle controller exists: an instance of the template at the world pose, then
    // parented under `parent` keeping that pose. None otherwise.
    Engine::SceneObject* GenerateEffect(const Engine::ObjectTemplate* effectTemplate,
                                        Engine::Vector3 position, Engine::Quaternion rotation,
                                        Engine::Transform* parent);
    // Takes an instance back: deactivated under the factory, and reused when its template's queue exists.
    void ReturnEffectInstance(Engine::SceneObject* instance);

    // End of a level: the queues are dropped (idle instances stay, hidden, until Dispose) and every
    // listed sub-gear among the factory's children is destroyed over the network.
    void ClearPool();
    // End of the battle: the object goes 5 s later, the singleton at once.
    void Dispose();

    void OnDestroyed() override;

    // Idle instances queued under a template name (0 without a queue).
    size_t PooledCount(const std::string& key) const;
    bool HasQueue(const std::string& key) const { return _effectInstancePool.count(key) != 0; }
    size_t SubGearCount() const { return _subGears.size(); }

private:
    Engine::SceneObject* GetEffectInstance(const Engine::ObjectTemplate& effectTemplate);
    void Adopt(Engine::SceneObject& object, Engine::Transform* parent);

    std::vector<Engine::Ref<Engine::SceneObject>> _subGears;
    std::map<std::string, std::deque<Engine::Ref<Engine::SceneObject>>, std::less<>> _effectInstancePool;
    static Engine::Ref<GearFactory> _sInstance;
};

} // namespace Wobbly
