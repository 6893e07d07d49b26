#include "framework/pool/PoolAble.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/pool/Pool.h"

namespace FrameWork
{
namespace
{
Engine::Routine RecycleAfter(float delay, Pool* pool, Engine::Ref<Engine::SceneObject> object)
{
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    else
        co_await Engine::NextFrame();
    if (pool != nullptr && object.Get() != nullptr)
        pool->Recycle(object.Get());
}
} // namespace

void PoolAble::Recycle(float delay)
{
    StartRoutine(RecycleAfter(delay, _pool, Engine::Ref<Engine::SceneObject>(GetSceneObject())));
}

} // namespace FrameWork
