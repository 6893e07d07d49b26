/*
 * Splits marked-up text into runs that each carry a colour, bold, italic and size, in one scan
 * from left to right over a stack of styles. An accepted opening tag pushes a changed copy of the
 * current style, and its closing tag pops it. Parse has no failure result: for a tag it does not
 * accept it emits the '<' as text and goes on from the next character. PlainText joins the runs of
 * Parse, so it drops the same tags, and Escape wraps each '<' so that Parse gives it back as text.
 */
#include "engine/ui/TextMarkup.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Engine
{

namespace
{
struct NamedColor
{
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 16> kNames{{
    {"aqua", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"brown", {0.647f, 0.165f, 0.165f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"green", {0.0f, 0.502f, 0.0f, 1.0f}},
    {"grey", {0.502f, 0.502f, 0.502f, 1.0f}},
    {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"navy", {0.0f, 0.0f, 0.502f, 1.0f}},
    {"orange", {1.0f, 0.647f, 0.0f, 1.0f}},
    {"purple", {0.502f, 0.0f, 0.502f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"gray", {0.502f, 0.502f, 0.502f, 1.0f}},
}};

// Takes either case and gives -1 for anything else, which ParseColor tests for.
int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only s is lowered, so tag must be given in lower case. The cast matters because tolower is
// undefined for negative char values.
bool StartsWithTag(std::string_view s, std::string_view tag)
{
    if (s.size() < tag.size())
        return false;
    for (size_t i = 0; i < tag.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != tag[i])
            return false;
    return true;
}

constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

enum class TagKind
{
    Color,
    Bold,
    Italic,
    Size,
};

// The look in force at one nesting level. The colour counts only when hasColor is set, and a size
// of 0 means no size tag applies, since Parse accepts only sizes above 0.
struct Style
{
    Color color;
    bool hasColor = false;
    bool bold = false;
    bool italic = false;
    float size = 0.0f;
};
} // namespace

// Accepts a hex form after '#' or one of the names above, with or without double quotes. On
// failure color is left untouched, because it is written only just before returning true.
bool TextMarkup::ParseColor(std::string_view v, Color& color)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#')
    {
        const std::string_view h = v.substr(1);
        int digits[8] = {};
        // One digit per channel (3, or 4 with alpha) or two (6, or 8 with alpha).
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8)
            return false;
        for (size_t i = 0; i < h.size(); ++i)
            if ((digits[i] = Hex(h[i])) < 0)
                return false;
        auto channel = [&](size_t i)
        {
            // Multiplying by 17 repeats the digit: 8 becomes 136, the same as 88 in the long form,
            // and f becomes 255.
            if (h.size() <= 4)
                return static_cast<float>(digits[i] * 17) / 255.0f;
            return static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        };
        // Without alpha digits the colour is opaque. For 8 digits n is 4, so the last pair is read
        // as alpha.
        const size_t n = h.size() <= 4 ? h.size() : h.size() / 2;
        color = {channel(0), channel(1), channel(2), n == 4 ? channel(3) : 1.0f};
        return true;
    }
    for (const NamedColor& named : kNames)
    {
        // Equal lengths keep the index below inside both strings and rule out a mere prefix.
        if (named.name.size() != v.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < v.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(v[i])) == named.name[i];
        if (same)
        {
            color = named.color;
            return true;
        }
    }
    return false;
}

void TextMarkup::Parse(std::string_view text, std::vector<TextRun>& out)
{
    out.clear();
    // Level 0 is the unstyled base, and open tags use levels 1 to kMaxDepth, hence the extra
    // element.
    std::array<Style, kMaxDepth + 1> styles{};
    std::array<TagKind, kMaxDepth + 1> kinds{};
    int depth = 0;
    auto emit = [&](std::string_view piece)
    {
        if (piece.empty())
            return;
        const Style& s = styles[static_cast<size_t>(depth)];
        if (!out.empty())
        {
            TextRun& last = out.back();
            // Joins a piece to the previous run when they look alike; colours are compared only if
            // set. This keeps a literal '<' from splitting text: "a<c" arrives as three pieces and
            // ends as one run.
            if (last.hasColor == s.hasColor && (!s.hasColor || last.color == s.color) &&
                last.bold == s.bold && last.italic == s.italic && last.size == s.size)
            {
                last.text.append(piece);
                return;
            }
        }
        out.push_back({std::string(piece), s.color, s.hasColor, s.bold, s.italic, s.size});
    };

    size_t i = 0;
    while (i < text.size())
    {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos)
        {
            emit(text.substr(i));
            break;
        }
        // The text before the '<' must go out before the tag changes depth, or it would get the
        // wrong style.
        emit(text.substr(i, lt - i));
        const std::string_view rest = text.substr(lt);
        // Tested before the general tag search, because the body may itself hold '<' and '>'.
        if (StartsWithTag(rest, kNoParseOpen))
        {
            const size_t body = lt + kNoParseOpen.size();
            const size_t end = text.find(kNoParseClose, body);
            // An unclosed block runs to the end of the text.
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            emit(text.substr(body, stop - body));
            i = end == std::string_view::npos ? text.size() : end + kNoParseClose.size();
            continue;
        }
        const size_t gt = rest.find('>');
        const size_t nextLt = rest.find('<', 1);
        // A '<' with no '>' after it, or with another '<' coming first, cannot open a tag. In "1 <
        // 2" it is plain text.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt))
        {
            emit("<");
            i = lt + 1;
            continue;
        }
        const std::string_view tag = rest.substr(1, gt - 1);
        bool taken = false;
        if (!tag.empty() && tag[0] == '/')
        {
            const std::string_view name = tag.substr(1);
            if (depth > 0)
            {
                // Only the innermost open tag can be closed. A bold close while an italic is still
                // open inside it matches nothing and is shown as text.
                const TagKind open = kinds[static_cast<size_t>(depth)];
                const bool matches =
                    (open == TagKind::Color && StartsWithTag(name, "color") && name.size() == 5) ||
                    (open == TagKind::Bold && name.size() == 1 && StartsWithTag(name, "b")) ||
                    (open == TagKind::Italic && name.size() == 1 && StartsWithTag(name, "i")) ||
                    (open == TagKind::Size && StartsWithTag(name, "size") && name.size() == 4);
                if (matches)
                {
                    --depth;
                    taken = true;
                }
            }
        }
        else if (depth < kMaxDepth)
        {
            // Starts from the current style, so nested tags add up: italic inside bold is both. At
            // the depth limit this branch is skipped and further opening tags appear as text.
            Style next = styles[static_cast<size_t>(depth)];
            TagKind kind = TagKind::Bold;
            if (StartsWithTag(tag, "color=") && ParseColor(tag.substr(6), next.color))
            {
                next.hasColor = true;
                kind = TagKind::Color;
                taken = true;
            }
            else if (tag.size() == 1 && StartsWithTag(tag, "b"))
            {
                next.bold = true;
                kind = TagKind::Bold;
                taken = true;
            }
            else if (tag.size() == 1 && StartsWithTag(tag, "i"))
            {
                next.italic = true;
                kind = TagKind::Italic;
                taken = true;
            }
            else if (StartsWithTag(tag, "size="))
            {
                const std::string_view v = tag.substr(5);
                float size = 0.0f;
                const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
                // The whole value must be a number, so "12px" is refused. The isfinite test is
                // needed because from_chars also reads "inf" and "nan".
                if (ec == std::errc() && ptr == v.data() + v.size() && std::isfinite(size) && size > 0.0f &&
                    size <= 1000.0f)
                {
                    next.size = size;
                    kind = TagKind::Size;
                    taken = true;
                }
            }
            if (taken)
            {
                // Pushes only for an accepted tag, so style and kind at one level belong to the
                // same tag.
                ++depth;
                styles[static_cast<size_t>(depth)] = next;
                kinds[static_cast<size_t>(depth)] = kind;
            }
        }
        // gt counts from lt, not from the start of the text. For a bold tag opening at index 1, gt
        // is 2 and the scan goes on at index 4.
        if (taken)
            i = lt + gt + 1;
        else
        {
            // Only the '<' is shown here; the rest of the refused tag is scanned again as ordinary
            // text. Moving on by one character keeps the loop advancing.
            emit("<");
            i = lt + 1;
        }
    }
}

std::string TextMarkup::PlainText(std::string_view text)
{
    std::vector<TextRun> runs;
    Parse(text, runs);
    std::string plain;
    for (const TextRun& r : runs)
        plain += r.text;
    return plain;
}

// Meant for text that goes through Parse later. "a<b" grows by one block around the '<', and
// PlainText turns the result back into "a<b".
std::string TextMarkup::Escape(std::string_view text)
{
    // Each '<' is shown through a no-parse block of its own; without a '<' nothing can open a tag.
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

} // namespace Engine
