#pragma once
// The dialogue box: a photo, a name and a body text, each optional.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string_view>

namespace Engine
{
class FieldVisitor;
class Image;
class Sprite;
class Text;
} // namespace Engine

class DialogUI : public Engine::Component
{
public:
    Engine::Ref<Engine::Image> _photo;
    Engine::Ref<Engine::Text> _name;
    Engine::Ref<Engine::Text> _text;

    void SetPhoto(std::shared_ptr<const Engine::Sprite> sprite);
    void SetName(std::string_view name);
    void SetText(std::string_view text);

    void Fields(Engine::FieldVisitor& f);
};
