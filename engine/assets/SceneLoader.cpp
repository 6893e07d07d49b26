#include "engine/assets/SceneLoader.h"

#include "engine/assets/ObjectTreeBuilder.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{

struct SceneLoader::Pending
{
    std::string name;
    LoadSceneMode mode;
    bool activateOnLoad;
    std::vector<ObjectDescription> trees;
    Scene* scene = nullptr;
    std::vector<Ref<SceneObject>> roots;
    std::vector<bool> active;
    std::function<void(float)> onProgress;
};

namespace
{
// A scene pointer is only good while the registry still holds the scene.
bool IsKnown(Scene* scene)
{
    for (const auto& s : Runtime::Get().Scenes().AllScenes())
    {
        if (s.get() == scene)
            return true;
    }
    return false;
}
} // namespace

SceneLoader& SceneLoader::Main()
{
    static SceneLoader loader(AssetStore::Main());
    return loader;
}

Scene* SceneLoader::LoadScene(std::string_view name, LoadSceneMode mode)
{
    Scene* result = nullptr;
    auto op = Start(name, mode, true, nullptr, [&result](Scene* s) { result = s; });
    op->Wait();
    return result;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view name, LoadSceneMode mode,
                                                            bool activateOnLoad,
                                                            std::function<void(float)> onProgress,
                                                            std::function<void(Scene*)> onCompleted)
{
    return Start(name, mode, activateOnLoad, std::move(onProgress), std::move(onCompleted));
}

std::shared_ptr<AsyncOperation> SceneLoader::Start(std::string_view name, LoadSceneMode mode,
                                                   bool activateOnLoad, std::function<void(float)> onProgress,
                                                   std::function<void(Scene*)> onCompleted)
{
    auto p = std::make_shared<Pending>();
    p->name = std::string(name);
    p->mode = mode;
    p->activateOnLoad = activateOnLoad;
    p->onProgress = std::move(onProgress);

    auto read = [this, p](AsyncOperation& o)
    {
        if (p->onProgress)
            p->onProgress(0.0f);
        const std::string address = AddressOf(p->name);
        const auto file = store_.FileOf(address);
        LoadErrors errors(file ? *file : store_.ContentFolder() + "/" + address + ".json");
        std::optional<nlohmann::json> doc;
        if (!file)
            errors.Add({}, "no scene named \"" + p->name + "\"");
        else
            doc = store_.LoadJson(address, errors);
        if (doc)
        {
            if (!doc->is_object() || !doc->contains("objects"))
                errors.Add({}, "a scene file is an object with an \"objects\" array");
            else if (ParseObjectTrees((*doc)["objects"], "objects", true, p->trees, errors))
                ObjectTreeBuilder::CheckTypes(p->trees, errors);
        }
        if (!errors.Empty())
        {
            errors.LogAll();
            o.SetFailed(errors.Messages().front());
            return;
        }
        o.SetProgress(0.3f);
        if (p->onProgress)
            p->onProgress(0.3f);
    };

    auto build = [this, p](AsyncOperation& o)
    {
        SceneRegistry& scenes = Runtime::Get().Scenes();
        p->scene = scenes.BeginLoad(p->name, -1, p->mode);
        LoadErrors errors(store_.FileOf(AddressOf(p->name)).value_or(p->name));
        std::vector<SceneObject*> roots;
        if (!ObjectTreeBuilder::Build(p->trees, p->scene, nullptr, errors, roots, p->active))
        {
            errors.LogAll();
            scenes.UnloadScene(p->scene);
            p->scene = nullptr;
            o.SetFailed(errors.Empty() ? "scene build failed" : errors.Messages().front());
            return;
        }
        for (SceneObject* r : roots)
            p->roots.emplace_back(r);
        // The parsed form is not needed once built.
        p->trees.clear();
        o.SetProgress(0.9f);
        if (p->onProgress)
            p->onProgress(0.9f);
        if (!p->activateOnLoad)
        {
            inactive_.push_back({p->scene, p->mode, p->roots, p->active});
        }
    };

    auto activate = [p](AsyncOperation& o)
    {
        if (!p->activateOnLoad)
            return;
        if (!IsKnown(p->scene))
        {
            p->scene = nullptr;
            o.SetFailed("scene " + p->name + " was unloaded before it was activated");
            return;
        }
        for (size_t i = 0; i < p->roots.size(); ++i)
        {
            if (p->active[i] && p->roots[i])
                p->roots[i]->SetActive(true);
        }
        Runtime::Get().Scenes().FinishLoad(p->scene, p->mode);
    };

    auto op = AsyncOperation::Start({read, build, activate});
    op->OnCompleted(
        [p, cb = std::move(onCompleted)](AsyncOperation& o)
        {
            if (p->onProgress && o.Succeeded())
                p->onProgress(1.0f);
            if (cb)
                cb(o.Succeeded() ? p->scene : nullptr);
        });
    return op;
}

bool SceneLoader::Activate(Scene* scene)
{
    for (auto it = inactive_.begin(); it != inactive_.end(); ++it)
    {
        if (it->scene != scene)
            continue;
        Inactive pending = std::move(*it);
        inactive_.erase(it);
        if (!IsKnown(scene))
            return false;
        for (size_t i = 0; i < pending.roots.size(); ++i)
        {
            if (pending.active[i] && pending.roots[i])
                pending.roots[i]->SetActive(true);
        }
        Runtime::Get().Scenes().FinishLoad(scene, pending.mode);
        return true;
    }
    return false;
}

bool SceneLoader::UnloadScene(Scene* scene)
{
    if (scene == nullptr)
        return false;
    std::erase_if(inactive_, [scene](const Inactive& i) { return i.scene == scene; });
    return Runtime::Get().Scenes().UnloadScene(scene);
}

bool SceneLoader::UnloadScene(std::string_view name)
{
    return UnloadScene(Runtime::Get().Scenes().GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(std::string_view name,
                                                              std::function<void(bool)> onCompleted)
{
    auto done = std::make_shared<bool>(false);
    auto op = AsyncOperation::Start({[this, done, n = std::string(name)](AsyncOperation& o)
                                     {
                                         *done = UnloadScene(n);
                                         if (!*done)
                                             o.SetFailed("cannot unload scene " + n);
                                     }});
    if (onCompleted)
        op->OnCompleted([done, cb = std::move(onCompleted)](AsyncOperation&) { cb(*done); });
    return op;
}

} // namespace Engine
