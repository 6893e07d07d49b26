#include "framework/badword/StringSearch.h"

namespace FrameWork
{

int32_t StringSearch::Edge(int32_t state, int32_t code) const
{
    if (state < 0 || static_cast<size_t>(state) >= Next.size())
        return -1;
    const int64_t n = static_cast<int64_t>(Next[static_cast<size_t>(state)]) + code;
    if (n < 0 || static_cast<uint64_t>(n) >= Key.size() || Key[static_cast<size_t>(n)] != code)
        return -1;
    return static_cast<int32_t>(n);
}

const std::vector<int32_t>* StringSearch::GuideList(int32_t guide) const
{
    if (guide <= 0 || static_cast<size_t>(guide) >= Guides.size())
        return nullptr;
    return &Guides[static_cast<size_t>(guide)];
}

template <typename F> void StringSearch::Walk(std::u16string_view text, F&& onEnd) const
{
    int32_t p = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const size_t unit = text[i];
        const int32_t c = unit < Dict.size() ? (Dict[unit] & 0xFFFF) : 0;
        if (c == 0)
        {
            p = 0;
            continue;
        }
        int32_t n = Edge(p, c);
        if (n < 0)
        {
            if (p == 0)
                continue;
            n = Edge(0, c);
            if (n < 0)
            {
                p = 0;
                continue;
            }
        }
        p = n;
        const int32_t g = static_cast<size_t>(p) < Check.size() ? Check[static_cast<size_t>(p)] : 0;
        if (g > 0 && GuideList(g) && !onEnd(i, g))
            return;
    }
}

bool StringSearch::ContainsAny(std::u16string_view text) const
{
    bool found = false;
    Walk(text,
         [&](size_t, int32_t g)
         {
             for (int32_t k : *GuideList(g))
                 if (k >= 0 && static_cast<size_t>(k) < Keywords.size())
                 {
                     found = true;
                     return false;
                 }
             return true;
         });
    return found;
}

const std::string* StringSearch::FindFirst(std::u16string_view text) const
{
    const std::string* first = nullptr;
    Walk(text,
         [&](size_t, int32_t g)
         {
             const auto& list = *GuideList(g);
             if (!list.empty() && list[0] >= 0 && static_cast<size_t>(list[0]) < Keywords.size())
             {
                 first = &Keywords[static_cast<size_t>(list[0])];
                 return false;
             }
             return true;
         });
    return first;
}

std::vector<std::string> StringSearch::FindAll(std::u16string_view text) const
{
    std::vector<std::string> found;
    Walk(text,
         [&](size_t, int32_t g)
         {
             for (int32_t k : *GuideList(g))
                 if (k >= 0 && static_cast<size_t>(k) < Keywords.size())
                     found.push_back(Keywords[static_cast<size_t>(k)]);
             return true;
         });
    return found;
}

std::u16string StringSearch::Replace(std::u16string_view text, char16_t replaceChar) const
{
    std::u16string out(text);
    Walk(text,
         [&](size_t i, int32_t g)
         {
             const auto& list = *GuideList(g);
             if (list.empty() || list[0] < 0 || static_cast<size_t>(list[0]) >= _keywordLengths.size())
                 return true;
             const size_t m =
                 std::min(static_cast<size_t>(_keywordLengths[static_cast<size_t>(list[0])]), i + 1);
             for (size_t k = i + 1 - m; k <= i; ++k)
                 out[k] = replaceChar;
             return true;
         });
    return out;
}

} // namespace FrameWork
