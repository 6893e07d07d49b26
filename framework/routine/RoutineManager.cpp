#include "framework/routine/RoutineManager.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/log/LogUtils.h"

namespace FrameWork
{
namespace
{
// A handle, so that a runner dropped with its runtime reads as absent rather than dangling.
Engine::Ref<RoutineManager>& InstanceRef()
{
    static Engine::Ref<RoutineManager> instance;
    return instance;
}
bool _isDisposing = false;

Engine::Routine DelayRoutine(float delay, std::function<void()> callBack)
{
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    if (callBack)
        callBack();
}

Engine::Routine CountRoutine(float delay, float timeRate, int times, std::function<void()> callBack)
{
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    for (int i = 0; i < times; ++i)
    {
        if (callBack)
            callBack();
        co_await Engine::WaitForSeconds(timeRate);
    }
}

Engine::Routine ConditionRoutine(float delay, float timeRate, std::function<bool()> condition,
                                 std::function<void()> callBack)
{
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    for (;;)
    {
        if (condition && !condition())
            co_return;
        if (callBack)
            callBack();
        co_await Engine::WaitForSeconds(timeRate);
    }
}

Engine::Routine RealtimeRoutine(float delay, std::function<void()> callBack)
{
    co_await Engine::WaitForSecondsRealtime(delay);
    if (callBack)
        callBack();
}
} // namespace

RoutineManager::RoutineManager()
{
    // Every runner registers itself, so one placed by other code becomes the instance.
    InstanceRef() = Engine::Ref<RoutineManager>(this);
}

RoutineManager::~RoutineManager() = default;

RoutineManager* RoutineManager::Instance()
{
    if (_isDisposing)
    {
        LogUtils::Log("RoutineManager is disposing, can not call instance", Engine::Color::Red());
        return nullptr;
    }
    if (RoutineManager* runner = InstanceRef().Get())
        return runner;
    Engine::SceneObject* object = Engine::SceneObject::Create("RoutineManager");
    RoutineManager* runner = object->AddComponent<RoutineManager>();
    Engine::Object::KeepAcrossLoads(object);
    return runner;
}

bool RoutineManager::IsDisposing()
{
    return _isDisposing;
}

void RoutineManager::OnDestroyed()
{
    _isDisposing = true;
    StopAllRoutines();
}

void RoutineManager::Reset()
{
    InstanceRef() = Engine::Ref<RoutineManager>();
    _isDisposing = false;
}

Engine::RoutineHandle RoutineManager::DelayCall(float delay, std::function<void()> callBack)
{
    return StartRoutine(DelayRoutine(delay, std::move(callBack)));
}

Engine::RoutineHandle RoutineManager::RepeatingCall(float delay, float timeRate, int times,
                                                    std::function<void()> callBack)
{
    return StartRoutine(CountRoutine(delay, timeRate, times, std::move(callBack)));
}

Engine::RoutineHandle RoutineManager::RepeatingCall(float delay, float timeRate,
                                                    std::function<bool()> condition,
                                                    std::function<void()> callBack)
{
    return StartRoutine(ConditionRoutine(delay, timeRate, std::move(condition), std::move(callBack)));
}

void RoutineManager::Delay(float delay, std::function<void()> callBack)
{
    if (delay <= 0.0f)
    {
        if (callBack)
            callBack();
        return;
    }
    Engine::Runtime::Get().Routines().Start(RealtimeRoutine(delay, std::move(callBack)));
}

} // namespace FrameWork
