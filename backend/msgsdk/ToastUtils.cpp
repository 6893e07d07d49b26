/*
 * Shows notices one at a time from a state held in one function-local static: the current notice,
 * the waiting queue and the pool. show puts a notice under its parent or queues it. The timer on
 * the notice leads through ProcessEvent(0) to Recyle, which takes the notice down, and on to Next,
 * which feeds the front of the queue back into show.
 */
#include "backend/msgsdk/ToastUtils.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace QuilloMsgSDK
{
namespace
{
struct State
{
    std::vector<ToastBean> sToastBeans;
    std::shared_ptr<ToastGo> toastGo;
    AnyPool<ToastGo> anyPool{&ToastUtils::CreateToastGo};
};

State& S()
{
    static State state;
    return state;
}

bool OnScreen(const std::shared_ptr<ToastGo>& go)
{
    // A notice whose object went with its parent counts as taken down.
    return go && !go->isRecycle && go->obj.Get() != nullptr;
}
} // namespace

void ToastGo::Recycle()
{
    // Unparented so that the pooled object does not go when its parent is destroyed. The object
    // may be gone already, and then the notice is just marked as taken down.
    if (Engine::SceneObject* object = obj.Get())
    {
        object->GetTransform()->SetParent(nullptr, false);
        object->SetActive(false);
    }
    IPoolGo::Recycle();
    isRecycle = true;
}

void ToastGo::Destory()
{
    IPoolGo::Destory();
    if (Engine::SceneObject* object = obj.Get())
        Engine::Object::Destroy(object);
}

std::shared_ptr<ToastGo> ToastUtils::CreateToastGo()
{
    Engine::SceneObject* object = Engine::AssetStore::Main().Instantiate(TemplateAddress);
    if (object == nullptr)
    {
        Engine::Log::Error(std::string("ToastUtils: no notice template ") + TemplateAddress);
        return nullptr;
    }
    return std::make_shared<ToastGo>(object);
}

void ToastUtils::show(Engine::SceneObject* parent, const std::string& content)
{
    if (parent == nullptr)
        return;
    State& s = S();
    if (OnScreen(s.toastGo))
    {
        s.sToastBeans.push_back(ToastBean{parent, content});
        return;
    }
    std::shared_ptr<ToastGo> go = s.anyPool.Alloc();
    // A pooled notice can have lost its object along with a former parent, so such notices are
    // dropped until a live one comes or Alloc gives null.
    while (go && go->obj.Get() == nullptr)
    {
        go->Destory();
        go = s.anyPool.Alloc();
    }
    if (!go)
        return;
    s.toastGo = go;
    go->isRecycle = false;
    Engine::SceneObject* object = go->obj.Get();
    object->GetTransform()->SetParent(parent->GetTransform(), false);
    Engine::Text* text = object->GetComponentInChildren<Engine::Text>(true);
    object->SetActive(true);
    if (text != nullptr)
        text->SetText(content);
}

void ToastUtils::Recyle()
{
    State& s = S();
    if (s.toastGo)
        s.toastGo->Recycle();
    Next();
}

void ToastUtils::Next()
{
    State& s = S();
    if (s.sToastBeans.empty())
        return;
    // Taken out of the queue before show runs, since show may append to this same vector, which
    // would invalidate a reference into it.
    ToastBean bean = std::move(s.sToastBeans.front());
    s.sToastBeans.erase(s.sToastBeans.begin());
    show(bean.parent.Get(), bean.content);
}

// Can be a notice already taken down: Recyle leaves toastGo set, and isRecycle tells the two
// apart.
ToastGo* ToastUtils::Current()
{
    return S().toastGo.get();
}

size_t ToastUtils::Waiting()
{
    return S().sToastBeans.size();
}

AnyPool<ToastGo>& ToastUtils::Pool()
{
    return S().anyPool;
}

void ToastUtils::ResetForTests()
{
    State& s = S();
    s.sToastBeans.clear();
    s.toastGo.reset();
    s.anyPool.Clear();
}

void AnimationEvent::ProcessEvent(int32_t who)
{
    if (who == 0)
        ToastUtils::Recyle();
}

void ToastTimer::Fields(Engine::FieldVisitor& f)
{
    f.Field("seconds", seconds);
}

// Notices are reused, so each activation has to start the count afresh.
void ToastTimer::OnActivated()
{
    _elapsed = 0.0f;
    _fired = false;
}

void ToastTimer::OnFrame()
{
    if (_fired)
        return;
    _elapsed += Engine::Time::UnscaledDeltaTime();
    // With seconds at 2 and frames of 0.5 the sum is 1.5 on the third frame and 2.0 on the fourth,
    // which fires.
    if (_elapsed < seconds)
        return;
    _fired = true; // an activation inside the call starts the next showing
    if (AnimationEvent* animation = GetComponent<AnimationEvent>())
        animation->ProcessEvent(0);
}

} // namespace QuilloMsgSDK
