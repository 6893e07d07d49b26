#include "tools/contentc/BadWordCompiler.h"

#include "framework/badword/TrieNode.h"
#include "framework/badword/Utf16Text.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace Corvid::Tools
{
namespace
{
using FrameWork::TrieNode;

void WriteInt(std::vector<uint8_t>& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void WriteIntArray(std::vector<uint8_t>& out, const std::vector<int32_t>& values)
{
    WriteInt(out, static_cast<int32_t>(values.size() * 4));
    for (int32_t v : values)
        WriteInt(out, v);
}

TrieNode* Step(TrieNode* node, int32_t code)
{
    if (auto it = node->Children.find(code); it != node->Children.end())
        return it->second.get();
    if (auto it = node->Merged.find(code); it != node->Merged.end())
        return it->second;
    return nullptr;
}

class Placement
{
public:
    explicit Placement(TrieNode& root) : _root(root)
    {
        Occupy(0);
        _slots[0] = &root;
    }

    void Place(TrieNode& node)
    {
        const std::vector<int32_t> codes = node.EdgeCodes();
        if (codes.empty())
            return;
        const int32_t minCode = codes.front();
        while (Used(_searchStart))
            ++_searchStart;
        for (int32_t pos = std::max(_searchStart, minCode);; ++pos)
        {
            if (Used(pos))
                continue;
            const int32_t base = pos - minCode;
            if (_bases.contains(base))
                continue;
            if (std::any_of(codes.begin(), codes.end(), [&](int32_t c) { return Used(base + c); }))
                continue;
            node.Base = base;
            break;
        }
        _bases.insert(node.Base);
        for (int32_t c : codes)
        {
            const int32_t slot = node.Base + c;
            Occupy(slot);
            _keys[static_cast<size_t>(slot)] = c;
            _slots[slot] = Step(&node, c);
        }
        _searchStart += static_cast<int32_t>(codes.size() / 2);

        std::vector<TrieNode*> children;
        for (auto& [code, child] : node.Children)
            children.push_back(child.get());
        std::stable_sort(children.begin(), children.end(),
                         [](const TrieNode* a, const TrieNode* b)
                         {
                             const auto ca = a->EdgeCodes();
                             const auto cb = b->EdgeCodes();
                             if (ca.size() != cb.size())
                                 return ca.size() > cb.size();
                             const int32_t sa = ca.empty() ? 0 : ca.back() - ca.front();
                             const int32_t sb = cb.empty() ? 0 : cb.back() - cb.front();
                             return sa > sb;
                         });
        for (TrieNode* child : children)
            Place(*child);
    }

    // Key, Next and Check, sized so that every index the matcher can compute lies inside them.
    void Finish(int32_t maxCode, std::vector<int32_t>& key, std::vector<int32_t>& next,
                std::vector<int32_t>& check)
    {
        int32_t size = static_cast<int32_t>(_used.size());
        for (int32_t b : _bases)
            size = std::max(size, b + maxCode + 1);
        key.assign(static_cast<size_t>(size), 0);
        next.assign(static_cast<size_t>(size), 0);
        check.assign(static_cast<size_t>(size), 0);
        const int32_t rootBase = std::max(_root.Base, 0);
        for (size_t i = 0; i < _keys.size(); ++i)
            key[i] = _keys[i];
        // A slot holds a state or, for a merged edge, a copy of the state it leads to: same base, same
        // guide. A state without edges acts as the root.
        for (const auto& [slot, state] : _slots)
        {
            next[static_cast<size_t>(slot)] = state->Base >= 0 ? state->Base : rootBase;
            check[static_cast<size_t>(slot)] = state->Guide;
        }
    }

private:
    bool Used(int32_t slot) const
    {
        return static_cast<size_t>(slot) < _used.size() && _used[static_cast<size_t>(slot)];
    }
    void Occupy(int32_t slot)
    {
        if (static_cast<size_t>(slot) >= _used.size())
        {
            _used.resize(static_cast<size_t>(slot) + 1, false);
            _keys.resize(static_cast<size_t>(slot) + 1, 0);
        }
        _used[static_cast<size_t>(slot)] = true;
    }

    TrieNode& _root;
    std::vector<bool> _used;
    std::vector<int32_t> _keys;
    std::map<int32_t, TrieNode*> _slots;
    std::set<int32_t> _bases;
    int32_t _searchStart = 0;
};
} // namespace

std::vector<std::string> BadWordCompiler::ParseList(std::string_view text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#')
            words.emplace_back(line);
        start = end + 1;
    }
    return words;
}

std::optional<std::vector<uint8_t>> BadWordCompiler::Compile(const std::vector<std::string>& input,
                                                             std::string& error)
{
    std::vector<std::string> keywords;
    std::vector<std::u16string> units;
    std::set<std::string> seen;
    for (const std::string& word : input)
    {
        if (word.empty() || !seen.insert(word).second)
            continue;
        std::u16string u = FrameWork::Utf16Text::FromUtf8(word);
        if (u.size() > kMaxKeywordUnits)
        {
            error = "keyword too long: " + word;
            return std::nullopt;
        }
        keywords.push_back(word);
        units.push_back(std::move(u));
    }

    // Frequent characters get small codes, which keeps the double array dense.
    std::map<char16_t, int64_t> frequency;
    for (const auto& u : units)
        for (char16_t ch : u)
            ++frequency[ch];
    std::vector<std::pair<char16_t, int64_t>> byFrequency(frequency.begin(), frequency.end());
    std::stable_sort(byFrequency.begin(), byFrequency.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int32_t> dict(65536, 0);
    int32_t maxCode = 0;
    for (const auto& [ch, count] : byFrequency)
        dict[ch] = ++maxCode;

    TrieNode root;
    for (size_t k = 0; k < units.size(); ++k)
    {
        TrieNode* node = &root;
        for (char16_t ch : units[k])
            node = node->Add(dict[ch]);
        node->Results.insert(node->Results.begin(), static_cast<int32_t>(k));
    }

    // Suffix links breadth first; each state inherits the keywords and the transitions of its suffix
    // state, the transitions only where they differ from a retry at the root.
    std::deque<TrieNode*> queue;
    root.Failure = &root;
    for (auto& [code, child] : root.Children)
    {
        child->Failure = &root;
        queue.push_back(child.get());
    }
    while (!queue.empty())
    {
        TrieNode* s = queue.front();
        queue.pop_front();
        TrieNode* f = s->Failure;
        s->Results.insert(s->Results.end(), f->Results.begin(), f->Results.end());
        if (f != &root)
            for (int32_t c : f->EdgeCodes())
                if (!s->Children.contains(c))
                    s->Merged[c] = Step(f, c);
        for (auto& [code, child] : s->Children)
        {
            TrieNode* g = s->Failure;
            while (g != &root && !g->Children.contains(code))
                g = g->Failure;
            const auto it = g->Children.find(code);
            child->Failure =
                (it != g->Children.end() && it->second.get() != child.get()) ? it->second.get() : &root;
            queue.push_back(child.get());
        }
    }

    // One guide per distinct result list; guide 0 means no keyword ends here.
    std::map<std::vector<int32_t>, int32_t> guideOf;
    std::vector<std::vector<int32_t>> guides(1);
    std::deque<TrieNode*> walk{&root};
    while (!walk.empty())
    {
        TrieNode* s = walk.front();
        walk.pop_front();
        if (!s->Results.empty())
        {
            auto [it, added] = guideOf.emplace(s->Results, static_cast<int32_t>(guides.size()));
            if (added)
                guides.push_back(s->Results);
            s->Guide = it->second;
        }
        for (auto& [code, child] : s->Children)
            walk.push_back(child.get());
    }

    Placement placement(root);
    placement.Place(root);
    std::vector<int32_t> key, next, check;
    placement.Finish(maxCode, key, next, check);

    std::vector<uint8_t> out;
    WriteInt(out, static_cast<int32_t>(keywords.size()));
    for (const std::string& word : keywords)
    {
        uint32_t length = static_cast<uint32_t>(word.size());
        while (length >= 0x80)
        {
            out.push_back(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), word.begin(), word.end());
    }
    std::vector<uint8_t> block;
    WriteInt(block, static_cast<int32_t>(guides.size()));
    for (const auto& list : guides)
    {
        WriteInt(block, static_cast<int32_t>(list.size()));
        for (int32_t index : list)
            WriteInt(block, index);
    }
    WriteInt(out, static_cast<int32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    WriteIntArray(out, key);
    WriteIntArray(out, next);
    WriteIntArray(out, check);
    WriteIntArray(out, dict);
    return out;
}

} // namespace Corvid::Tools
