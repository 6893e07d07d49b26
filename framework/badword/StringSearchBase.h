#pragma once
// The keyword tables of the bad-word matcher: a double-array automaton compiled offline (tools/) and
// shipped as the asset "BadWord". All integers are signed 32-bit little-endian:
//
//   keyword count N; N keywords (7-bit variable-length byte count, then UTF-8);
//   guide block length B, then B bytes: list count G, then G lists (length k, then k keyword indices);
//   Key, Next, Check and Dict, each a byte length L (a multiple of 4) and L/4 values.
//
// Loading bounds every count and length by the bytes that remain and fails (false) on a truncated or
// malformed file; the fields read before the failure stay replaced.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace FrameWork
{

class StringSearchBase
{
public:
    bool Load(const std::string& filePath);
    bool Load(std::span<const uint8_t> bytes);

    static std::vector<int32_t> ByteArrToIntArr(std::span<const uint8_t> bytes);
    static std::vector<char16_t> ByteArrToCharArr(std::span<const uint8_t> bytes);
    static std::vector<bool> ByteArrToBoolArr(std::span<const uint8_t> bytes);

    std::vector<std::string> Keywords;
    // Guides[g] for g > 0: the keyword indices that end at states with guide g; the first is the one
    // whose length Replace masks.
    std::vector<std::vector<int32_t>> Guides;
    std::vector<int32_t> Key;
    std::vector<int32_t> Next;
    std::vector<int32_t> Check;
    // Per UTF-16 code unit: its code in the automaton, 0 for a character in no keyword.
    std::vector<int32_t> Dict;

    // Largest file accepted.
    static constexpr size_t kMaxFileBytes = 64u << 20;

protected:
    // Each keyword's length in UTF-16 code units, for Replace.
    std::vector<int32_t> _keywordLengths;
};

} // namespace FrameWork
