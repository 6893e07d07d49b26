#pragma once
// Finds and masks keywords in a text with the tables of StringSearchBase. Texts are UTF-16 code units.
// One pass, at most two table transitions a character: a failed edge falls back to the root and
// retries that one character; it does not follow suffix links, so the compiler merges such
// transitions into the tables. Every table index is checked, so malformed tables find nothing
// rather than read out of bounds.
#include "framework/badword/StringSearchBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace FrameWork
{

class StringSearch : public StringSearchBase
{
public:
    bool ContainsAny(std::u16string_view text) const;
    // The first keyword found (by end position), or null.
    const std::string* FindFirst(std::u16string_view text) const;
    // Every keyword found, in order of their end positions, with repeats.
    std::vector<std::string> FindAll(std::u16string_view text) const;
    // A copy with every found keyword overwritten by replaceChar.
    std::u16string Replace(std::u16string_view text, char16_t replaceChar = u'*') const;

private:
    // Calls onEnd(position, guide) at each end position; stops when it returns false.
    template <typename F> void Walk(std::u16string_view text, F&& onEnd) const;
    // The state an edge for `code` leads to from `state`, or -1.
    int32_t Edge(int32_t state, int32_t code) const;
    const std::vector<int32_t>* GuideList(int32_t guide) const;
};

} // namespace FrameWork
