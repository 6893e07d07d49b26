#pragma once
// The tutorial's script asset: the speakers and the numbered lines the step script shows.
#include "engine/assets/FieldVisitor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Wobbly
{

enum class TextScriptType : int32_t
{
    Banner = 0,
    Dialog = 1,
    Bubble = 2,
};

struct CharacterDialog
{
    // Localisation key of the speaker's name.
    std::string name;
    // Sprite addresses of the speaker's portraits.
    std::vector<std::string> photos;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("photos", photos);
    }
};

struct IndexScript
{
    int32_t index = 0;
    // Localisation key.
    std::string text;
    TextScriptType type = TextScriptType::Banner;
    int32_t characterIndex = 0;
    int32_t photoIndex = 0;
    bool isRight = false;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("index", index);
        f.Field("text", text);
        f.Field("type", type);
        f.Field("characterIndex", characterIndex);
        f.Field("photoIndex", photoIndex);
        f.Field("isRight", isRight);
    }
};

struct TextScriptConfigData
{
    std::vector<CharacterDialog> characters;
    std::vector<IndexScript> scripts;

    // The first line with that index, or null.
    const IndexScript* Find(int32_t index) const
    {
        for (const IndexScript& line : scripts)
            if (line.index == index)
                return &line;
        return nullptr;
    }

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("characters", characters);
        f.Field("scripts", scripts);
    }
};

} // namespace Wobbly
