#include "framework/localization/SpriteLocalize.h"

#include "engine/ui/Image.h"
#include "framework/localization/LocalizeManager.h"

namespace FrameWork::Localization
{

void SpriteLocalize::UpdateSprites(std::shared_ptr<const Engine::Sprite> sprite, std::string_view language)
{
    _allSprites.push_back({std::string(language), std::move(sprite)});
}

std::shared_ptr<const Engine::Sprite> SpriteLocalize::GetSprite(std::string_view language) const
{
    for (const SpriteDescriptor& d : _allSprites)
        if (d.Language == language)
            return d.Sprite;
    return nullptr;
}

void SpriteLocalize::SetLocalize(SystemLanguage language)
{
    if (!_imageLooked)
    {
        _imageLooked = true;
        _cachedImage = GetComponent<Engine::Image>();
    }
    Engine::Image* image = _cachedImage.Get();
    if (image == nullptr)
        return;
    const std::string_view name = SystemLanguageName(language);
    for (const SpriteDescriptor& d : _allSprites)
        if (d.Language == name)
        {
            image->SetSprite(d.Sprite);
            if (_forceNativeSize)
                image->SetNativeSize();
            return;
        }
}

void SpriteLocalize::SetLocalize()
{
    SetLocalize(LocalizeManager::Language());
}

} // namespace FrameWork::Localization
