#include "engine/rendering/Sprite.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/PngCodec.h"
#include "engine/services/Log.h"

#include <cmath>

namespace Engine
{

namespace
{
bool EndsWithPng(std::string_view address)
{
    return address.size() >= 4 &&
           (address.substr(address.size() - 4) == ".png" || address.substr(address.size() - 4) == ".PNG");
}

float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The file form of a sprite.
struct SpriteRecord
{
    std::string texture;
    std::vector<float> rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
    float pixelsPerUnit = 100.0f;

    void Fields(FieldVisitor& f)
    {
        f.Field("texture", texture);
        f.Field("rect", rect);
        f.Field("pivot", pivot);
        f.Field("border", border);
        f.Field("pixelsPerUnit", pixelsPerUnit);
    }
};
} // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                       Vector2 normalizedPivot, float pixelsPerUnit, Vector4 border)
{
    auto sprite = std::make_shared<Sprite>();
    if (texture == nullptr)
        return sprite;
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    const float x0 = Mathf::Clamp(Finite(rect.x, 0.0f), 0.0f, w);
    const float y0 = Mathf::Clamp(Finite(rect.y, 0.0f), 0.0f, h);
    const float x1 = Mathf::Clamp(Finite(rect.XMax(), w), x0, w);
    const float y1 = Mathf::Clamp(Finite(rect.YMax(), h), y0, h);
    sprite->rect_ = Rect::MinMaxRect(x0, y0, x1, y1);
    sprite->pivot_ = {Finite(normalizedPivot.x, 0.5f), Finite(normalizedPivot.y, 0.5f)};
    sprite->pixelsPerUnit_ = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    // Borders cannot be negative nor together wider than the rect.
    const float bw = sprite->rect_.width, bh = sprite->rect_.height;
    float l = Mathf::Clamp(Finite(border.x, 0.0f), 0.0f, bw),
          r = Mathf::Clamp(Finite(border.z, 0.0f), 0.0f, bw - l);
    float b = Mathf::Clamp(Finite(border.y, 0.0f), 0.0f, bh),
          t = Mathf::Clamp(Finite(border.w, 0.0f), 0.0f, bh - b);
    sprite->border_ = {l, b, r, t};
    sprite->name = texture->name;
    sprite->texture_ = std::move(texture);
    return sprite;
}

Vector4 Sprite::OuterUV() const
{
    if (texture_ == nullptr || texture_->Width() <= 0 || texture_->Height() <= 0)
        return Vector4::Zero();
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    return {rect_.x / w, rect_.y / h, rect_.XMax() / w, rect_.YMax() / h};
}

Vector4 Sprite::InnerUV() const
{
    if (texture_ == nullptr || texture_->Width() <= 0 || texture_->Height() <= 0)
        return Vector4::Zero();
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    return {(rect_.x + border_.x) / w, (rect_.y + border_.y) / h, (rect_.XMax() - border_.z) / w,
            (rect_.YMax() - border_.w) / h};
}

std::shared_ptr<const Texture2D> LoadTexture(AssetStore& store, std::string_view address)
{
    return store.LoadDecoded<Texture2D>(
        address,
        [](const std::vector<uint8_t>& bytes, const std::string& key) -> std::shared_ptr<const Texture2D>
        {
            std::string error;
            auto texture = PngCodec::Decode(bytes, key, &error);
            if (texture == nullptr)
                Log::Error(key + ": " + error);
            return texture;
        });
}

std::shared_ptr<const Sprite> Sprite::Load(AssetStore& store, std::string_view address)
{
    if (EndsWithPng(address))
    {
        auto texture = LoadTexture(store, address);
        if (texture == nullptr)
            return nullptr;
        const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()),
                         static_cast<float>(texture->Height()));
        return Create(texture, whole);
    }
    return store.LoadDecoded<Sprite>(
        address,
        [&store](const std::vector<uint8_t>& bytes, const std::string& key) -> std::shared_ptr<const Sprite>
        {
            LoadErrors errors{store.ContentFolder() + "/" + key};
            const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (doc.is_discarded() || !doc.is_object())
            {
                errors.Add({}, "not a JSON object");
                errors.LogAll();
                return nullptr;
            }
            SpriteRecord record;
            JsonFieldReader reader(doc, {}, errors);
            record.Fields(reader);
            if (!errors.Empty())
            {
                errors.LogAll();
                return nullptr;
            }
            auto texture = LoadTexture(store, record.texture);
            if (texture == nullptr)
                return nullptr;
            Rect rect(0.0f, 0.0f, static_cast<float>(texture->Width()),
                      static_cast<float>(texture->Height()));
            if (record.rect.size() == 4)
                rect = Rect(record.rect[0], record.rect[1], record.rect[2], record.rect[3]);
            else if (!record.rect.empty())
            {
                errors.Add({}, "rect needs four numbers");
                errors.LogAll();
                return nullptr;
            }
            auto sprite = Create(texture, rect, record.pivot, record.pixelsPerUnit, record.border);
            sprite->name = key;
            return sprite;
        });
}

} // namespace Engine
