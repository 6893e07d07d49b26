#pragma once
// Random surnames for bots: weighted consonant and vowel tables, 2 to 4 syllables and an optional
// ending, first letter upper case.
#include <cstdint>
#include <string>

namespace FrameWork::Utils
{

class NameGenerate
{
public:
    // Draws from a generator seeded afresh for this call.
    static std::string GenerateSurname();
    // The same draws from a given seed, so a name can be reproduced.
    static std::string GenerateSurname(uint64_t seed);
};

} // namespace FrameWork::Utils
