#pragma once
// Short on-screen notices, one at a time: a notice shows under its parent at once, or waits in the
// queue while another is on screen; when the shown notice's animation ends (AnimationEvent, called
// with 0) it is taken down and the next one shows. Notice objects come from the template
// "templates/UIToast" through a pool, so a notice taken down is reused. Main thread only.
#include "backend/msgsdk/AnyPool.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace QuilloMsgSDK
{

struct ToastBean
{
    Engine::Ref<Engine::SceneObject> parent;
    std::string content;
};

class ToastGo final : public IPoolGo
{
public:
    explicit ToastGo(Engine::SceneObject* object) : obj(object) {}

    void Recycle() override;
    void Destory() override;

    Engine::Ref<Engine::SceneObject> obj;
    bool isRecycle = false;
};

class ToastUtils
{
public:
    static constexpr const char* TemplateAddress = "templates/UIToast";

    static void show(const std::string& content) { (void)content; }
    static void show(Engine::SceneObject* parent, const std::string& content);
    static void Recyle();
    static std::shared_ptr<ToastGo> CreateToastGo();
    static void Next();

    static ToastGo* Current();
    static size_t Waiting();
    static AnyPool<ToastGo>& Pool();
    // Empties the queue and the pool, destroying nothing; a fresh runtime.
    static void ResetForTests();
};

// On the notice template: its animation calls ProcessEvent with 0 when the notice has been shown long
// enough.
class AnimationEvent final : public Engine::Component
{
public:
    void ProcessEvent(int32_t who);
};

// Stands in for the notice's animation: `seconds` of unscaled time after the notice is activated, it
// calls its object's AnimationEvent with 0.
class ToastTimer final : public Engine::Component
{
public:
    float seconds = 2.0f;

    void Fields(Engine::FieldVisitor& f);
    void OnActivated() override;
    void OnFrame() override;

private:
    float _elapsed = 0.0f;
    bool _fired = false;
};

} // namespace QuilloMsgSDK
