#include "framework/util/NameGenerate.h"

#include <array>
#include <random>
#include <string_view>

namespace FrameWork::Utils
{
namespace
{
// Repeated entries weight the draw.
constexpr std::array<std::string_view, 36> vowels = {
    "a",  "a",  "a",  "a",  "a",  "e",   "e",    "e",  "e",  "e",  "e",    "e",
    "e",  "e",  "e",  "e",  "i",  "i",   "i",    "o",  "o",  "o",  "u",    "y",
    "ee", "ee", "ea", "ea", "ey", "eau", "eigh", "oa", "oo", "ou", "ough", "ay"};
constexpr std::array<std::string_view, 21> commonConsonants = {"s",  "s",  "s",  "s",  "t",  "t",  "t",
                                                               "t",  "t",  "n",  "n",  "r",  "l",  "d",
                                                               "sm", "sl", "sh", "sh", "th", "th", "th"};
constexpr std::array<std::string_view, 16> averageConsonants = {"sh", "sh", "st", "st", "b", "c", "f",  "g",
                                                                "h",  "k",  "l",  "m",  "p", "p", "ph", "wh"};
constexpr std::array<std::string_view, 23> middleConsonants = {"x",  "ss", "ss", "ch", "ch", "ck", "ck", "dd",
                                                               "kn", "rt", "gh", "mm", "nd", "nd", "nn", "pp",
                                                               "ps", "tt", "ff", "rr", "rk", "mp", "ll"};
constexpr std::array<std::string_view, 11> rareConsonants = {"j", "j", "j", "v",  "v", "w",
                                                             "w", "w", "z", "qu", "qu"};
constexpr std::array<int, 10> lengthArray = {2, 2, 2, 2, 2, 2, 3, 3, 3, 4};

class Draw
{
public:
    explicit Draw(uint64_t seed) : _rng(seed) {}
    int Below1000() { return std::uniform_int_distribution<int>(0, 999)(_rng); }
    template <typename T, size_t N> const T& Pick(const std::array<T, N>& table)
    {
        return table[std::uniform_int_distribution<size_t>(0, N - 1)(_rng)];
    }

private:
    std::mt19937_64 _rng;
};

bool EndsWithVowelSound(const std::string& name)
{
    for (std::string_view ending : {"ay", "e", "ee", "ea", "oo"})
    {
        if (name.size() > ending.size() && name.ends_with(ending))
            return true;
    }
    return false;
}

std::string Capitalised(std::string name)
{
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}
} // namespace

std::string NameGenerate::GenerateSurname()
{
    std::random_device device;
    return GenerateSurname((static_cast<uint64_t>(device()) << 32) ^ device());
}

std::string NameGenerate::GenerateSurname(uint64_t seed)
{
    Draw draw(seed);
    const int count = draw.Pick(lengthArray);
    std::string name;
    for (int i = 0; i < count; ++i)
    {
        const int r = draw.Below1000();
        if (r < 775)
            name += draw.Pick(commonConsonants);
        else if (i > 0 && r <= 874)
            name += draw.Pick(middleConsonants);
        else if (r < 985)
            name += draw.Pick(averageConsonants);
        else
            name += draw.Pick(rareConsonants);
        name += draw.Pick(vowels);

        if (name.size() <= 4)
            continue;
        if (draw.Below1000() < 800)
            break;
        if (name.size() <= 6)
            continue;
        if (draw.Below1000() < 950)
            break;
        if (name.size() <= 7)
            continue;
        break;
    }

    const int length = static_cast<int>(name.size());
    const int s = draw.Below1000() + length * (length < 7 ? 10 : -25);
    if (s < 400)
    {
    }
    else if (s <= 774)
        name += draw.Pick(commonConsonants);
    else if (s <= 824)
        name += draw.Pick(averageConsonants);
    else if (s <= 839)
        name += "ski";
    else if (s <= 859)
        name += "son";
    else if (!EndsWithVowelSound(name) && name.size() >= 5)
        name += "ez";
    else
        return "Mc" + Capitalised(name);
    return Capitalised(name);
}

} // namespace FrameWork::Utils
