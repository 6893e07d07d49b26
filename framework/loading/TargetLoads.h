#pragma once
// The one pattern behind AssetAddressExt's sprite and material loads: remember what the target holds,
// load by address, and only when the new asset is there put it in (and release the old one when
// asked). Shared with the widget library, whose circular image lies above the framework.
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/log/LogUtils.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace FrameWork::Detail
{

struct TargetLoadOptions
{
    // "LoadSpriteAsync", "LoadMaterialAsync": the lines name the operation.
    const char* operation = "";
    // The interface image: hidden while loading, shown with the new asset, a success line.
    bool hideWhileLoading = false;
};

// `get(target)` gives the target's asset, `put(target, loaded)` puts a loaded one in and gives what the
// target then holds. Null when nothing starts (no target, empty address).
template <class T, class Target, class Get, class Put>
std::shared_ptr<TargetLoad<T>> LoadInto(Target* target, std::string_view address, bool releasePrevious,
                                        TargetLoadOptions options, Get get, Put put)
{
    if (target == nullptr)
        return nullptr;
    if (address.empty())
    {
        LogUtils::Log("{0} failed: key is null, {1}", Engine::Color::Red(), options.operation,
                      target->GetSceneObject()->GetName());
        return nullptr;
    }
    std::shared_ptr<const T> old = get(*target);
    if (options.hideWhileLoading)
        target->SetEnabled(false);
    auto load = std::make_shared<TargetLoad<T>>(nullptr);
    Engine::Ref<Target> ref(target);
    // The load holds its operation, so the operation's step holds the load only weakly: a strong
    // reference would keep both alive forever. The target is served whether or not the caller kept it.
    std::weak_ptr<TargetLoad<T>> weakLoad = load;
    auto operation = ResourceLoader::LoadAsync<T>(
        address,
        [weakLoad, ref, old, releasePrevious, options, key = std::string(address), put](std::shared_ptr<const T> loaded) mutable
        {
            Target* current = ref.Get();
            if (current == nullptr)
                return;
            if (loaded == nullptr)
            {
                if (auto kept = weakLoad.lock())
                    kept->SetResult(old);
                return;
            }
            if (options.hideWhileLoading)
                LogUtils::Log("{0} success, {1}, key = {2}", Engine::Color::Gray(), options.operation,
                              current->GetSceneObject()->GetName(), key);
            std::shared_ptr<const T> held = put(*current, std::move(loaded));
            if (options.hideWhileLoading)
                current->SetEnabled(true);
            if (releasePrevious && old != nullptr && old != held)
                AssetAddressExt::AssetAddressRelease(old, true);
            if (auto kept = weakLoad.lock())
                kept->SetResult(std::move(held));
        });
    load->SetOperation(std::move(operation));
    return load;
}

} // namespace FrameWork::Detail
