#pragma once
// Gives back what the resource loader produced, and loads sprites and materials by address straight into
// interface images, circular images and sprite renderers. A load keeps the target's old sprite or
// material until the new one is there: a load that fails leaves it as it was.
#include <memory>
#include <string_view>
#include <utility>

#include "engine/assets/AsyncOperation.h"

namespace Engine
{
class Image;
class Material;
class SceneObject;
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace FrameWork::UI
{
class CircleUIImage;
}

namespace FrameWork
{

// The end of a load into a target: wait on it, then read what the target holds (the old asset when
// nothing loaded; none when the target went away meanwhile).
template <class T> class TargetLoad
{
public:
    explicit TargetLoad(std::shared_ptr<Engine::AsyncOperation> operation) : _operation(std::move(operation)) {}

    bool IsDone() const { return _operation == nullptr || _operation->IsDone(); }
    void Wait()
    {
        if (_operation != nullptr)
            _operation->Wait();
    }
    const std::shared_ptr<const T>& Result() const { return _result; }
    void SetResult(std::shared_ptr<const T> result) { _result = std::move(result); }
    const std::shared_ptr<Engine::AsyncOperation>& Operation() const { return _operation; }
    void SetOperation(std::shared_ptr<Engine::AsyncOperation> operation) { _operation = std::move(operation); }

private:
    std::shared_ptr<Engine::AsyncOperation> _operation;
    std::shared_ptr<const T> _result;
};

class AssetAddressExt
{
public:
    // An instance the loader made is released through it (destroyed at the end of the frame, its
    // template load dropped); any other object is destroyed at the end of the frame.
    static void AssetAddressRelease(Engine::SceneObject* obj);
    // The same, except that an object the loader did not make is destroyed at once.
    static void AssetAddressRelease(Engine::SceneObject* obj, bool allowDestroyingAssets);
    // A loaded asset (sprite, material, clip): a load the loader recorded is dropped and the handle let
    // go. An asset the loader has no record of is let go only with allowDestroyingAssets; without it
    // the handle keeps it and the refusal is logged.
    template <class T> static void AssetAddressRelease(std::shared_ptr<const T>& asset, bool allowDestroyingAssets)
    {
        if (ReleaseAsset(asset.get(), nullptr, allowDestroyingAssets))
            asset.reset();
    }
    // A sprite cut from a loaded picture counts as loaded by its texture's record.
    static void AssetAddressRelease(std::shared_ptr<const Engine::Sprite>& sprite, bool allowDestroyingAssets);

    // The image is hidden while its sprite loads and shown with it when the load completes; with
    // releasePrevious the old sprite is released once the new one is in. A failed load leaves the image
    // hidden with its old sprite. Null (nothing started) without an image or with an empty address,
    // which is logged in red.
    static std::shared_ptr<TargetLoad<Engine::Sprite>> LoadSpriteAsync(Engine::Image* image, std::string_view address,
                                                                        bool releasePrevious);
    // The circular image and the sprite renderer keep showing while the sprite loads.
    static std::shared_ptr<TargetLoad<Engine::Sprite>>
    LoadSpriteAsync(FrameWork::UI::CircleUIImage* image, std::string_view address, bool releasePrevious);
    static std::shared_ptr<TargetLoad<Engine::Sprite>>
    LoadSpriteAsync(Engine::SpriteRenderer* renderer, std::string_view address, bool releasePrevious);
    // The material at the address, as the image's own copy (the loaded record stays shared and unchanged).
    static std::shared_ptr<TargetLoad<Engine::Material>>
    LoadMaterialAsync(Engine::Image* image, std::string_view address, bool releasePrevious);
    static std::shared_ptr<TargetLoad<Engine::Material>>
    LoadMaterialAsync(FrameWork::UI::CircleUIImage* image, std::string_view address, bool releasePrevious);

private:
    // True when the handle may let the asset go; `source` is the record it was made from, if any.
    static bool ReleaseAsset(const void* asset, const void* source, bool allowDestroyingAssets);
};

} // namespace FrameWork
