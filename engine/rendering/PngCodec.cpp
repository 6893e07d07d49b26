/*
 * Converts between PNG bytes and RGBA textures with libpng's simplified API. Both directions use a
 * negative row stride to turn the picture over, and both report failure by return value.
 */
#include "engine/rendering/PngCodec.h"

#include <png.h>

#include <cstring>

namespace Engine
{

std::shared_ptr<Texture2D> PngCodec::Decode(std::span<const uint8_t> bytes, std::string name,
                                            std::string* error)
{
    auto fail = [error](const char* why) -> std::shared_ptr<Texture2D>
    {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    // The size is tested first because the signature check reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return fail("not a PNG file");

    png_image image;
    // libpng expects a zeroed structure with the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return fail(image.message);
    // Only the header has been read here, so the size is refused before the texture is made. The
    // product is taken at 64 bits; at 32 bits, 65536 x 65536 would wrap to 0 and pass.
    if (image.width == 0 || image.height == 0 ||
        static_cast<uint64_t>(image.width) * image.height > kMaxPixels)
    {
        png_image_free(&image);
        return fail("picture size out of range");
    }
    // Reading the header filled in the file's own format; replacing it asks libpng to convert. The
    // row stride below depends on it, so it comes first.
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture2D>(std::move(name), static_cast<int32_t>(image.width),
                                               static_cast<int32_t>(image.height));
    std::vector<Color32>& pixels = texture->Pixels();
    static_assert(sizeof(Color32) == 4, "RGBA bytes");
    // A negative row stride reads the top row into the last texture row: bottom row first.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr) == 0)
    {
        // Freeing releases libpng's internal state; the message is an array inside `image` and can
        // still be read.
        png_image_free(&image);
        return fail(image.message);
    }
    png_image_free(&image);
    return texture;
}

bool PngCodec::Encode(const Texture2D& texture, std::vector<uint8_t>& out)
{
    out.clear();
    if (texture.Width() <= 0 || texture.Height() <= 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.Width());
    image.height = static_cast<png_uint_32>(texture.Height());
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With no buffer, this call only reports the size needed. The second call gets the same
    // arguments and writes into a buffer of that size.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, texture.Pixels().data(), stride, nullptr) == 0)
        return false;
    out.resize(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, texture.Pixels().data(), stride, nullptr) ==
        0)
    {
        out.clear();
        return false;
    }
    // The second call set `size` to the bytes really written, so any surplus is cut off.
    out.resize(size);
    return true;
}

} // namespace Engine
