#pragma once
// Gives back what the resource loader produced.
namespace Engine
{
class SceneObject;
}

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
};

} // namespace FrameWork
