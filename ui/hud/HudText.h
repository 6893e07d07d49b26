#pragma once
// Widths and cuts of player names in the battle interface, counted in UTF-16 units as the game's name
// rules are, over UTF-8 text. A byte that is not valid UTF-8 counts as one unit of its own value.
#include <cstdint>
#include <string>
#include <string_view>

namespace Wobbly::HudText
{

int32_t Utf16Length(std::string_view text);
// Each unit from U+4E00 to U+9FBB counts 2, every other unit 1.
int32_t DisplayWidth(std::string_view text);
// Keeps units while fewer than `width` are kept, each unit above 128 lowering the width by one; a cut
// name ends in "...". A cut never falls inside a character: a surrogate pair is kept whole or dropped.
std::string Truncation(std::string_view text, int32_t width);

} // namespace Wobbly::HudText
