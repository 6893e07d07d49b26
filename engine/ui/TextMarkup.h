#pragma once
// The labels' markup: <color=#RRGGBB> or #RRGGBBAA or a colour name, <b>, <i>, <size=N> and their
// closing tags, and <noparse>...</noparse>. A tag that is malformed or unknown (or a closing tag with
// nothing open) shows as literal text. Escape() makes any text (a player's name) show literally.
#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

struct TextRun
{
    std::string text;
    Color color = Color::White();
    // False: the label's own colour.
    bool hasColor = false;
    bool bold = false;
    bool italic = false;
    // 0: the label's own size.
    float size = 0.0f;
};

class TextMarkup
{
public:
    // Runs of equal style in order; `out` is cleared first and keeps its capacity.
    static void Parse(std::string_view text, std::vector<TextRun>& out);
    // The text without its markup.
    static std::string PlainText(std::string_view text);
    // `text` made to show literally inside marked-up text.
    static std::string Escape(std::string_view text);
    // A colour value as tags write it; false when it is neither a known name nor #RGB[A] hex.
    static bool ParseColor(std::string_view value, Color& color);

    // Nesting deeper than this shows the further tags literally.
    static constexpr int kMaxDepth = 16;
};

} // namespace Engine
