/*
 * Fills the dialogue box through its references, each fetched and tested on every call, so a part
 * whose reference gives null is skipped without notice.
 */
#include "ui/hud/DialogUI.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void DialogUI::SetPhoto(std::shared_ptr<const Engine::Sprite> sprite)
{
    if (Engine::Image* photo = _photo.Get())
        photo->SetSprite(std::move(sprite));
}

void DialogUI::SetName(std::string_view name)
{
    if (Engine::Text* label = _name.Get())
        label->SetText(name);
}

void DialogUI::SetText(std::string_view text)
{
    if (Engine::Text* label = _text.Get())
        label->SetText(text);
}

void DialogUI::Fields(Engine::FieldVisitor& f)
{
    // Renaming a member does not change the name given here.
    f.Field("_photo", _photo);
    f.Field("_name", _name);
    f.Field("_text", _text);
}
