#pragma once
// Shows the sprite of the current language on the toolkit image of its object; a language without a
// descriptor keeps the sprite it has.
#include "engine/scene/Ref.h"
#include "framework/localization/LocalizeBase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Image;
class Sprite;
} // namespace Engine

namespace FrameWork::Localization
{

struct SpriteDescriptor
{
    // The language's name ("English").
    std::string Language;
    std::shared_ptr<const Engine::Sprite> Sprite;
};

class SpriteLocalize : public LocalizeBase
{
public:
    std::vector<SpriteDescriptor> _allSprites;
    bool _forceNativeSize = false;

    bool ForceNativeSize() const { return _forceNativeSize; }
    void SetForceNativeSize(bool value) { _forceNativeSize = value; }

    void UpdateSprites(std::shared_ptr<const Engine::Sprite> sprite, std::string_view language);
    void Clear() { _allSprites.clear(); }
    // The sprite of the first descriptor with exactly that name; null otherwise.
    std::shared_ptr<const Engine::Sprite> GetSprite(std::string_view language) const;

    void SetLocalize(SystemLanguage language) override;
    void SetLocalize() override;

private:
    Engine::Ref<Engine::Image> _cachedImage;
    bool _imageLooked = false;
};

} // namespace FrameWork::Localization
