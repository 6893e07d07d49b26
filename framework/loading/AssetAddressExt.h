#pragma once
// Gives back what the resource loader produced, and loads sprites into interface images.
#include <memory>
#include <string_view>

namespace Engine
{
class AsyncOperation;
class Image;
class SceneObject;
} // namespace Engine

namespace FrameWork
{

class AssetAddressExt
{
public:
    // An instance the loader made is released through it (destroyed at the end of the frame, its
    // template load dropped); any other object is destroyed at the end of the frame.
    static void AssetAddressRelease(Engine::SceneObject* obj);
    // The same, except that an object the loader did not make is destroyed at once. Loaded assets are
    // shared records that free themselves, so allowDestroyingAssets has nothing more to destroy.
    static void AssetAddressRelease(Engine::SceneObject* obj, bool allowDestroyingAssets);

    // Loads the sprite at an address into the image, which is disabled while loading and enabled again
    // with the sprite when the load completes (an image destroyed meanwhile is left alone). With
    // releasePrevious the image's old sprite is let go first; otherwise it shows until the new one
    // arrives. An empty address is logged in red and loads nothing; a failed load is logged and leaves
    // the image disabled with its old sprite.
    static std::shared_ptr<Engine::AsyncOperation>
    LoadSpriteAsync(Engine::Image* image, std::string_view address, bool releasePrevious);
};

} // namespace FrameWork
