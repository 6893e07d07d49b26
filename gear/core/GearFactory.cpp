/*
 * Spawns networked sub-gear on the server and recycles effect instances on clients, through one
 * component that lives across scene loads. Each spawned object is listed, and Destroy acts only on
 * listed ones. Effects circulate by template name: the first request creates the queue,
 * ReturnEffectInstance fills it and later requests drain it before making new copies. ClearPool
 * ends a level, Dispose ends the factory.
 */
#include "gear/core/GearFactory.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/GearCommon.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <algorithm>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;

Engine::Ref<GearFactory> GearFactory::_sInstance;

GearFactory* GearFactory::Instance()
{
    // A factory already marked for destruction counts as gone, so a call before its removal makes
    // a new one.
    if (GearFactory* existing = _sInstance.Get(); existing != nullptr && !existing->IsDestroyRequested())
        return existing;
    Engine::SceneObject* object = Engine::SceneObject::Create(kObjectName);
    GearFactory* factory = object->AddComponent<GearFactory>();
    Engine::Object::KeepAcrossLoads(object);
    _sInstance = factory;
    return factory;
}

bool GearFactory::IsServer()
{
    return GearCommon::IsServer();
}

bool GearFactory::IsClient()
{
    return GearCommon::IsClient();
}

void GearFactory::Adopt(Engine::SceneObject& object, Engine::Transform* parent)
{
    object.GetTransform()->SetParent(parent);
    // Being listed, not being a child of the factory, is what lets Destroy accept the object.
    _subGears.emplace_back(&object);
}

Engine::SceneObject* GearFactory::Generate(const std::string& templateName, Engine::Vector3 position,
                                           Engine::Quaternion rotation,
                                           const Corvid::Network::Value& instantiateData)
{
    if (!IsServer())
        return nullptr;
    // The peers read the data as an argument array: other data would leave the object on the server alone.
    if (!instantiateData.IsNull() && !instantiateData.Is<Corvid::Network::ObjectArray>())
    {
        Engine::Log::Error("GearFactory: the instantiation data of " + templateName +
                           " is not an argument array");
        return nullptr;
    }
    Engine::SceneObject* object =
        CorvidNetwork::Instantiate(templateName, position, rotation, 0, instantiateData);
    if (object == nullptr)
        return nullptr;
    Adopt(*object, GetTransform());
    return object;
}

Engine::SceneObject* GearFactory::Generate(const std::string& templateName, Engine::Transform* parent,
                                           Engine::Vector3 position, Engine::Quaternion rotation)
{
    if (!IsServer())
        return nullptr;
    Engine::SceneObject* object = CorvidNetwork::Instantiate(templateName, position, rotation, 0);
    if (object == nullptr)
        return nullptr;
    // Under a parent other than the factory the object is not among the children ClearPool walks,
    // so it needs its own Destroy call.
    Adopt(*object, parent);
    return object;
}

void GearFactory::Destroy(Engine::SceneObject* object)
{
    if (object == nullptr || !IsServer())
        return;
    auto it = std::find_if(_subGears.begin(), _subGears.end(),
                           [object](const Engine::Ref<Engine::SceneObject>& listed)
                           { return listed.Get() == object; });
    if (it == _subGears.end())
        return;
    // Unlisted before the network call, so a second Destroy for the same object does nothing.
    _subGears.erase(it);
    CorvidNetwork::Destroy(object);
}

Engine::SceneObject* GearFactory::GetEffectInstance(const Engine::ObjectTemplate& effectTemplate)
{
    // This name must equal what ReturnEffectInstance recovers from the instance's name, or
    // returned instances never come back into use.
    const std::string& key = effectTemplate.Root().name;
    auto it = _effectInstancePool.find(key);
    if (it == _effectInstancePool.end())
    {
        // The empty queue marks the template as known; ReturnEffectInstance does not create one.
        _effectInstancePool.emplace(key, std::deque<Engine::Ref<Engine::SceneObject>>{});
        return effectTemplate.Instantiate();
    }
    std::deque<Engine::Ref<Engine::SceneObject>>& queue = it->second;
    // Takes the instance that has waited longest and discards dead entries on the way.
    while (!queue.empty())
    {
        Engine::SceneObject* instance = queue.front().Get();
        queue.pop_front();
        // An instance destroyed while idle is skipped.
        if (instance == nullptr || instance->IsDestroyRequested())
            continue;
        instance->GetTransform()->SetParent(nullptr);
        instance->SetActive(true);
        return instance;
    }
    return effectTemplate.Instantiate();
}

Engine::SceneObject* GearFactory::GenerateEffect(const Engine::ObjectTemplate* effectTemplate,
                                                 Engine::Vector3 position, Engine::Quaternion rotation,
                                                 Engine::Transform* parent)
{
    if (effectTemplate == nullptr || IGameFlowController::Instance() == nullptr || !IsClient())
        return nullptr;
    Engine::SceneObject* instance = GetEffectInstance(*effectTemplate);
    if (instance == nullptr)
        return nullptr;
    instance->GetTransform()->SetPositionAndRotation(position, rotation);
    // The pose is a world pose, and the flag keeps it while parenting. For example, (0, 2, 0)
    // under an unrotated, unscaled parent at (0, 1, 0) stays there in the world and becomes local
    // (0, 1, 0).
    instance->GetTransform()->SetParent(parent, true);
    return instance;
}

void GearFactory::ReturnEffectInstance(Engine::SceneObject* instance)
{
    if (instance == nullptr || instance->IsDestroyRequested())
        return;
    std::string key = instance->GetName();
    const std::string suffix = SURFFIX;
    // Strips each suffix: "Spark(Clone)(Clone)" loses one per pass and ends as "Spark", the key
    // used when it was handed out.
    for (size_t at = key.find(suffix); at != std::string::npos; at = key.find(suffix, at))
        key.erase(at, suffix.size());
    instance->GetTransform()->SetParent(GetTransform());
    // Hidden before the queue is looked up, so an instance returned after ClearPool is hidden even
    // though it is not queued.
    instance->SetActive(false);
    auto it = _effectInstancePool.find(key);
    if (it == _effectInstancePool.end())
        return;
    // An instance already queued is not queued twice (it would be handed out to two callers).
    for (const Engine::Ref<Engine::SceneObject>& queued : it->second)
    {
        if (queued.Get() == instance)
            return;
    }
    it->second.emplace_back(instance);
}

void GearFactory::ClearPool()
{
    _effectInstancePool.clear();
    Engine::Transform* own = GetTransform();
    // Runs backwards so that a child leaving the list does not shift those still to be visited.
    // Idle effects are children too, but Destroy ignores them as unlisted, and on a pure client it
    // ignores everything.
    for (int i = own->ChildCount() - 1; i >= 0; --i)
        Destroy(own->GetChild(i)->GetSceneObject());
}

void GearFactory::Dispose()
{
    // Cleared now, not after the delay, so Instance() makes a fresh factory in the meantime.
    if (_sInstance.Get() == this)
        _sInstance = nullptr;
    Engine::Object::Destroy(GetSceneObject(), kDisposeDelay);
}

void GearFactory::OnDestroyed()
{
    // The comparison protects a successor: if a new factory was made during the dispose delay, the
    // old one's end must not clear it.
    if (_sInstance.Get() == this)
        _sInstance = nullptr;
}

size_t GearFactory::PooledCount(const std::string& key) const
{
    // A lookup that does not insert, so asking for a count never creates a queue.
    auto it = _effectInstancePool.find(key);
    return it != _effectInstancePool.end() ? it->second.size() : 0;
}

} // namespace Wobbly
