// AssetAddressExt's loads into the circular image: the widget lies above the framework, so its two
// forms are built with the widget library.
#include "engine/rendering/Material.h"
#include "engine/rendering/Sprite.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/TargetLoads.h"
#include "ui/toolkit/CircleUIImage.h"

namespace FrameWork
{

std::shared_ptr<TargetLoad<Engine::Sprite>>
AssetAddressExt::LoadSpriteAsync(FrameWork::UI::CircleUIImage* image, std::string_view address, bool releasePrevious)
{
    // The first lambda reads the image's present sprite, the second sets the new one and returns
    // what the image then holds.
    return Detail::LoadInto<Engine::Sprite>(
        image, address, releasePrevious, {"LoadSpriteAsync", false},
        [](const UI::CircleUIImage& target) { return target.Sprite(); },
        [](UI::CircleUIImage& target, std::shared_ptr<const Engine::Sprite> sprite)
        {
            target.SetSprite(std::move(sprite));
            return target.Sprite();
        });
}

std::shared_ptr<TargetLoad<Engine::Material>>
AssetAddressExt::LoadMaterialAsync(FrameWork::UI::CircleUIImage* image, std::string_view address,
                                   bool releasePrevious)
{
    // Same pair of read and write steps as for the sprite, but on the public material field, whose
    // pointer is converted to one to const.
    return Detail::LoadInto<Engine::Material>(
        image, address, releasePrevious, {"LoadMaterialAsync", false},
        [](const UI::CircleUIImage& target) { return std::shared_ptr<const Engine::Material>(target.material); },
        [](UI::CircleUIImage& target, std::shared_ptr<const Engine::Material> material)
        {
            // Gives the image its own copy, so later changes to its material don't reach the
            // loaded one, which others may share.
            target.material = std::make_shared<Engine::Material>(*material);
            // Assigning a plain field notifies nobody, so the image has to be told that its
            // material changed.
            target.SetMaterialDirty();
            // Returns the copy and not the loaded material, so the result is the same pointer that
            // the reading lambda gives afterwards.
            return std::shared_ptr<const Engine::Material>(target.material);
        });
}

} // namespace FrameWork
