#pragma once
// A state of the keyword trie that the offline compiler turns into the matcher's double array: its own
// edges (children), the edges merged in from its suffix states (the matcher follows no suffix links),
// and the keywords that end here, longest first.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace FrameWork
{

class TrieNode
{
public:
    // Character code (1 and up) to child.
    std::map<int32_t, std::unique_ptr<TrieNode>> Children;
    // Character code to the state an edge leads to when this state has no child for it.
    std::map<int32_t, TrieNode*> Merged;
    TrieNode* Failure = nullptr;
    int32_t Depth = 0;
    // Keyword indices that end at this state, the first being the one Replace masks.
    std::vector<int32_t> Results;

    // Filled in by placement.
    int32_t Base = -1;
    int32_t Guide = 0;

    TrieNode* Add(int32_t code)
    {
        auto& child = Children[code];
        if (!child)
        {
            child = std::make_unique<TrieNode>();
            child->Depth = Depth + 1;
        }
        return child.get();
    }
    // Own and merged edge codes, in ascending order.
    std::vector<int32_t> EdgeCodes() const
    {
        std::vector<int32_t> codes;
        auto own = Children.begin();
        auto merged = Merged.begin();
        while (own != Children.end() || merged != Merged.end())
        {
            if (merged == Merged.end() || (own != Children.end() && own->first < merged->first))
                codes.push_back((own++)->first);
            else
                codes.push_back((merged++)->first);
        }
        return codes;
    }
};

} // namespace FrameWork
