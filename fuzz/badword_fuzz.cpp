// The bad-word tables and matcher over arbitrary bytes: loading bounds every count and length, and
// matching with whatever tables loaded (even half-replaced ones) stays inside them.
#include "framework/badword/StringSearch.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes give the length of the text at the end; the rest before it are the tables.
    const size_t textUnits = ((static_cast<size_t>(data[0]) << 8) | data[1]) % 64;
    const size_t textBytes = std::min(textUnits * 2, size - 2);
    const size_t tableBytes = size - 2 - textBytes;
    FrameWork::StringSearch search;
    search.Load(std::span<const uint8_t>(data + 2, tableBytes));
    std::u16string text(textBytes / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] =
            static_cast<char16_t>(data[2 + tableBytes + 2 * i] | (data[2 + tableBytes + 2 * i + 1] << 8));
    search.ContainsAny(text);
    search.FindFirst(text);
    search.FindAll(text);
    const std::u16string masked = search.Replace(text);
    if (masked.size() != text.size())
        __builtin_trap();
    return 0;
}
