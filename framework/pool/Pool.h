#pragma once
// Instances of one object template kept under an inactive root object "Pool_<name>". GetItem hands
// out an instance still under the root; the caller places and activates it. Main thread only.
#include "engine/scene/Ref.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class ObjectTemplate;
class SceneObject;
class Transform;
} // namespace Engine

namespace FrameWork
{

class Pool
{
public:
    Pool(std::string_view poolName, std::shared_ptr<const Engine::ObjectTemplate> templ, int preLoadCount,
         Engine::Transform* parent);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void PreLoad(std::string_view poolName, std::shared_ptr<const Engine::ObjectTemplate> templ,
                 int preLoadCount, Engine::Transform* parent);
    Engine::SceneObject* GetItem();
    // Ignores null and objects without an IPoolAble component. Recycling one object twice queues it
    // twice.
    void Recycle(Engine::SceneObject* go);

    Engine::Transform* Root() const;
    size_t QueuedCount() const { return _poolObjects.size(); }

private:
    Engine::SceneObject* Make();

    std::deque<Engine::Ref<Engine::SceneObject>> _poolObjects;
    std::shared_ptr<const Engine::ObjectTemplate> _template;
    Engine::Ref<Engine::SceneObject> _transform;
};

} // namespace FrameWork
