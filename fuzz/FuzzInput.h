#pragma once
// Shared by the fuzz targets: a reader over the input from its front, and a check that names the
// failed condition before it aborts (libFuzzer then keeps the input).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#define FUZZ_CHECK(condition)                                                                                \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "%s:%d: %s failed\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

namespace FuzzSupport
{

// Past the end every read gives zeros.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : data(data), size(size) {}
    size_t Remaining() const { return size - at; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t U32() { return U16() | (static_cast<uint32_t>(U16()) << 16); }
    bool Bool() { return (Byte() & 1) != 0; }
    // lo .. hi from one byte.
    int32_t InRange(int32_t lo, int32_t hi) { return lo + Byte() % (hi - lo + 1); }
    // -1 .. 1 from two bytes.
    float Unit() { return static_cast<float>(U16()) / 32767.5f - 1.0f; }
    // Any 32 bits as a float: infinities and not-a-number included.
    float AnyFloat() { return std::bit_cast<float>(U32()); }
    std::span<const uint8_t> Take(size_t n)
    {
        n = std::min(n, Remaining());
        const std::span<const uint8_t> taken(data + at, n);
        at += n;
        return taken;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

inline bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

using Seed = std::pair<std::string, std::vector<uint8_t>>;

// The seed-writer mode of a target: with FUZZ_WRITE_SEEDS naming a folder, LLVMFuzzerInitialize writes
// the seeds `make` builds with the real writers into it and ends the process (scripts/fuzz_seeds.sh).
template <class Make> void WriteSeedsIfAsked(Make&& make)
{
    const char* folder = std::getenv("FUZZ_WRITE_SEEDS");
    if (folder == nullptr || *folder == 0)
        return;
    for (const Seed& seed : make())
    {
        std::ofstream out(std::string(folder) + "/" + seed.first, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.second.data()),
                  static_cast<std::streamsize>(seed.second.size()));
        if (!out)
        {
            std::fprintf(stderr, "could not write seed %s\n", seed.first.c_str());
            std::exit(1);
        }
    }
    std::exit(0);
}

// Appends one step of a step sequence: a selector byte, a 16-bit little-endian length, the bytes.
inline void AppendStep(std::vector<uint8_t>& to, uint8_t selector, std::span<const uint8_t> bytes)
{
    to.push_back(selector);
    to.push_back(static_cast<uint8_t>(bytes.size()));
    to.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace FuzzSupport
