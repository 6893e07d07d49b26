#pragma once
// UTF-8 to UTF-16 code units and back, for the matcher that is defined on UTF-16 code units. Invalid
// UTF-8 sequences and lone surrogates become U+FFFD; nothing throws.
#include <string>
#include <string_view>

namespace FrameWork
{

class Utf16Text
{
public:
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view text);
};

} // namespace FrameWork
