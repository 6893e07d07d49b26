#pragma once
// Compiles a keyword list into the bad-word tables ("BadWord"): character codes by frequency, a trie
// with suffix links whose transitions are merged into each state (the matcher follows no suffix links),
// the guide lists (longest keyword first) and the double array, placed as the matcher's format expects.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvid::Tools
{

class BadWordCompiler
{
public:
    // Keywords as UTF-8; empty and repeated ones are dropped. None, with the reason, for a keyword longer
    // than kMaxKeywordUnits UTF-16 code units.
    static std::optional<std::vector<uint8_t>> Compile(const std::vector<std::string>& keywords,
                                                       std::string& error);
    // One keyword per line; blank lines and lines starting with '#' are skipped; a trailing '\r' is dropped.
    static std::vector<std::string> ParseList(std::string_view text);

    static constexpr size_t kMaxKeywordUnits = 256;
};

} // namespace Corvid::Tools
