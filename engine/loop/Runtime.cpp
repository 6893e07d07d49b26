#include "engine/loop/Runtime.h"

#include "engine/loop/FrameProbe.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Application.h"
#include "engine/services/Input.h"
#include "engine/services/Internet.h"
#include "engine/services/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Screen.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace Engine
{
namespace
{
// Stays set while a runtime is being torn down, so that code run by destructors still reaches it.
Runtime* current = nullptr;

const char* kPhysicsStep = "OnPhysicsStep";
const char* kFrame = "OnFrame";
const char* kLateFrame = "OnLateFrame";
} // namespace

Runtime& Runtime::Get()
{
    if (current == nullptr)
        current = new Runtime();
    return *current;
}

void Runtime::Reset()
{
    delete current;
    current = nullptr;
    Time::Reset();
    MainThreadQueue::Main().Clear();
    Input::Reset();
    Screen::Reset();
    Internet::Reset();
    current = new Runtime();
}

Runtime::Runtime() = default;

Runtime::~Runtime()
{
    tearingDown_ = true;
    // No hooks: routines are dropped, objects marked destroyed (handles go absent) and freed.
    routines_.Clear();
    std::vector<SceneObject*> all;
    for (const auto& scene : scenes_.AllScenes())
    {
        for (Transform* root : scene->roots_)
            root->GetSceneObject()->CollectTree(all, false);
        scene->roots_.clear();
    }
    for (SceneObject* o : all)
    {
        for (const auto& c : o->components_)
            c->MarkDestroyed();
        o->MarkDestroyed();
    }
    for (SceneObject* o : all)
    {
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
    }
    for (SceneObject* o : all)
        delete o;
    graveyard_.clear();
    begins_.clear();
    beginsRunning_.clear();
    pendingDestroys_.clear();
    delayedDestroys_.clear();
}

Scene* Runtime::DefaultScene()
{
    if (Scene* scene = scenes_.GetActiveScene())
        return scene;
    return scenes_.CreateScene("Untitled");
}

// --- hooks ---

void Runtime::LogHookException(const Component* component, const char* hook, const char* what)
{
    std::string where = hook;
    if (component != nullptr)
    {
        where += " of '";
        where += component->GetName();
        where += "'";
    }
    Log::Exception(what, where);
}

void Runtime::OnComponentActivated(Component* c)
{
    const HookMask hooks = c->hooks_;
    const HookList::Entry entry{c->executionOrder_, c->sequence_, c, nullptr};
    if (hooks & static_cast<HookMask>(Hook::PhysicsStep))
        physicsStep_.Add(entry);
    if (hooks & static_cast<HookMask>(Hook::Frame))
        frame_.Add(entry);
    if (hooks & static_cast<HookMask>(Hook::LateFrame))
        lateFrame_.Add(entry);
    if (!c->begun_ && !c->beginQueued_)
    {
        c->beginQueued_ = true;
        begins_.emplace_back(c);
    }
}

void Runtime::OnComponentDeactivated(Component* c)
{
    const HookMask hooks = c->hooks_;
    if (hooks & static_cast<HookMask>(Hook::PhysicsStep))
        physicsStep_.Remove(c->executionOrder_, c->sequence_);
    if (hooks & static_cast<HookMask>(Hook::Frame))
        frame_.Remove(c->executionOrder_, c->sequence_);
    if (hooks & static_cast<HookMask>(Hook::LateFrame))
        lateFrame_.Remove(c->executionOrder_, c->sequence_);
}

void Runtime::RunBegins()
{
    // OnBegin may activate more components; they begin in the same round.
    while (!begins_.empty())
    {
        beginsRunning_.swap(begins_);
        for (const Ref<Component>& ref : beginsRunning_)
        {
            Component* c = ref.Get();
            if (c == nullptr)
                continue;
            c->beginQueued_ = false;
            if (c->begun_ || !c->activated_)
                continue; // queued again on its next activation
            c->begun_ = true;
            Guard(c, "OnBegin", [c] { c->OnBegin(); });
        }
        beginsRunning_.clear();
    }
}

int Runtime::AddCallback(HookList& list, int order, std::function<void()> callback)
{
    Callback entry;
    entry.id = nextCallbackId_++;
    entry.list = &list;
    entry.order = order;
    entry.sequence = NextSequence();
    entry.function = std::make_unique<std::function<void()>>(std::move(callback));
    list.Add({order, entry.sequence, nullptr, entry.function.get()});
    callbacks_.push_back(std::move(entry));
    return callbacks_.back().id;
}

int Runtime::AddPhysicsStepCallback(int order, std::function<void()> callback)
{
    return AddCallback(physicsStep_, order, std::move(callback));
}

int Runtime::AddFrameCallback(int order, std::function<void()> callback)
{
    return AddCallback(frame_, order, std::move(callback));
}

int Runtime::AddLateFrameCallback(int order, std::function<void()> callback)
{
    return AddCallback(lateFrame_, order, std::move(callback));
}

void Runtime::RemoveCallback(int id)
{
    auto it =
        std::find_if(callbacks_.begin(), callbacks_.end(), [id](const Callback& c) { return c.id == id; });
    if (it == callbacks_.end())
        return;
    it->list->Remove(it->order, it->sequence);
    // The function may be running (a callback removing itself): keep it until the frame ends.
    retiredCallbacks_.push_back(std::move(it->function));
    callbacks_.erase(it);
}

// --- the loop ---

namespace
{
template <class Call> void RunPass(HookList& list, const char* hook, Call call)
{
    list.Run(
        [&](HookList::Entry& e)
        {
            if (e.component != nullptr)
            {
                Component* c = e.component;
                Runtime::Guard(c, hook, [&] { call(c); });
            }
            else
            {
                std::function<void()>* f = e.callback;
                Runtime::Guard(nullptr, hook, [f] { (*f)(); });
            }
        });
}
} // namespace

void Runtime::PhysicsStep()
{
    Time::BeginPhysicsStep();
    phase_ = LoopPhase::PhysicsStep;
    RunBegins();
    RunPass(physicsStep_, kPhysicsStep, [](Component* c) { c->OnPhysicsStep(); });
    if (physicsWorld_ != nullptr)
    {
        IPhysicsWorld* world = physicsWorld_;
        Guard(nullptr, "physics world step", [world] { world->Step(Time::FixedDeltaTime()); });
        Guard(nullptr, "contact dispatch", [world] { world->DispatchContacts(); });
    }
    routines_.AfterPhysicsStep();
    Time::EndPhysicsStep();
}

void Runtime::Frame(float deltaSeconds)
{
    if (phase_ != LoopPhase::Idle)
    {
        Log::Error("Runtime::Frame called inside a frame; ignored");
        return;
    }
    FrameProbe* probe = probe_;
    if (probe != nullptr)
        probe->BeginFrame();
    auto ended = [probe](FrameProbe::Phase phase)
    {
        if (probe != nullptr)
            probe->EndPhase(phase);
    };
    Input::NewFrame();
    MainThreadQueue::Main().Drain();
    Time::BeginFrame(deltaSeconds);
    ended(FrameProbe::Queue);

    while (Time::PhysicsStepDue())
        PhysicsStep();
    ended(FrameProbe::PhysicsSteps);

    phase_ = LoopPhase::Frame;
    RunBegins();
    RunPass(frame_, kFrame, [](Component* c) { c->OnFrame(); });
    ended(FrameProbe::FrameHooks);

    phase_ = LoopPhase::Routines;
    routines_.AfterFrame();
    ended(FrameProbe::Routines);

    phase_ = LoopPhase::LateFrame;
    RunBegins();
    RunPass(lateFrame_, kLateFrame, [](Component* c) { c->OnLateFrame(); });
    ended(FrameProbe::LateFrame);

    phase_ = LoopPhase::EndOfFrame;
    routines_.AtEndOfFrame();
    ended(FrameProbe::EndOfFrame);

    phase_ = LoopPhase::Destruction;
    ProcessDestruction();
    ReleaseDestroyed();
    retiredCallbacks_.clear();
    phase_ = LoopPhase::Idle;
    ended(FrameProbe::Destruction);
    if (probe != nullptr)
        probe->EndFrame();
}

void Runtime::Run()
{
    using Clock = std::chrono::steady_clock;
    Application::SetPlaying(true);
    Clock::time_point last = Clock::now();
    Clock::time_point next = last;
    while (!Application::IsQuitRequested())
    {
        const Clock::time_point now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        Frame(static_cast<float>(delta));
        if (targetFrameRate_ > 0)
        {
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / targetFrameRate_));
            next += period;
            const Clock::time_point after = Clock::now();
            // After a stall, keep the rate from now instead of running frames back to back.
            if (next < after - period)
                next = after;
            std::this_thread::sleep_until(next);
        }
    }
    RaiseApplicationQuit();
    Application::SetPlaying(false);
}

void Runtime::RequestQuit(int exitCode)
{
    Application::Quit(exitCode);
}

namespace
{
std::vector<Ref<Component>> ActiveComponentsWith(Hook hook)
{
    struct Context
    {
        std::vector<Ref<Component>> found;
        HookMask bit;
    } context{{}, static_cast<HookMask>(hook)};
    SceneObject::VisitAll(
        false,
        [](Component* c, void* raw)
        {
            auto* ctx = static_cast<Context*>(raw);
            if (c->IsActiveAndEnabled() && (c->Hooks() & ctx->bit))
                ctx->found.emplace_back(c);
            return true;
        },
        &context);
    return std::move(context.found);
}
} // namespace

void Runtime::RaiseApplicationQuit()
{
    if (quitRaised_)
        return;
    quitRaised_ = true;
    Application::SetQuitting(true);
    for (const Ref<Component>& ref : ActiveComponentsWith(Hook::ApplicationQuit))
    {
        if (Component* c = ref.Get())
            Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void Runtime::SetPaused(bool paused)
{
    if (paused_ == paused)
        return;
    paused_ = paused;
    for (const Ref<Component>& ref : ActiveComponentsWith(Hook::ApplicationPause))
    {
        if (Component* c = ref.Get())
            Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

// --- destruction ---

void Runtime::RequestDestroy(Object* object, float delay)
{
    if (object == nullptr || object->IsDestroyed() || tearingDown_)
        return;
    if (auto* c = dynamic_cast<Component*>(object); c != nullptr && c == c->GetTransform())
    {
        Log::Error("Destroying the Transform of '" + c->GetName() +
                   "' is not allowed; destroy its scene object");
        return;
    }
    if (delay > 0.0f)
    {
        delayedDestroys_.push_back({Ref<Object>(object), Time::TimeSinceStartAsDouble() + delay});
        return;
    }
    if (object->destroyRequested_)
        return;
    object->destroyRequested_ = true;
    pendingDestroys_.emplace_back(object);
}

void Runtime::DestroyImmediate(Object* object)
{
    if (object == nullptr || object->IsDestroyed() || tearingDown_)
        return;
    if (auto* c = dynamic_cast<Component*>(object); c != nullptr && c == c->GetTransform())
    {
        Log::Error("Destroying the Transform of '" + c->GetName() +
                   "' is not allowed; destroy its scene object");
        return;
    }
    object->DestroyNow();
}

void Runtime::ProcessDestruction()
{
    if (!delayedDestroys_.empty())
    {
        const double now = Time::TimeSinceStartAsDouble();
        size_t kept = 0;
        for (size_t i = 0; i < delayedDestroys_.size(); ++i)
        {
            if (delayedDestroys_[i].time <= now)
            {
                if (Object* o = delayedDestroys_[i].object.Get(); o != nullptr && !o->destroyRequested_)
                {
                    o->destroyRequested_ = true;
                    pendingDestroys_.emplace_back(o);
                }
            }
            else
            {
                if (kept != i)
                    delayedDestroys_[kept] = std::move(delayedDestroys_[i]);
                ++kept;
            }
        }
        delayedDestroys_.resize(kept);
    }
    // Destroy hooks may request more destruction; that happens in this frame too.
    for (size_t i = 0; i < pendingDestroys_.size(); ++i)
    {
        Object* o = pendingDestroys_[i].Get();
        if (o != nullptr && !o->IsDestroyed())
            o->DestroyNow();
    }
    pendingDestroys_.clear();
}

void Runtime::Retire(std::unique_ptr<Object> object)
{
    graveyard_.push_back(std::move(object));
}

void Runtime::ReleaseDestroyed()
{
    // Destructors of released objects may retire more (nothing should, but stay safe).
    while (!graveyard_.empty())
    {
        std::vector<std::unique_ptr<Object>> released;
        released.swap(graveyard_);
        released.clear();
    }
}

} // namespace Engine
