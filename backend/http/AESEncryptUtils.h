#pragma once
// AES-128 in ECB mode with PKCS #7 padding under one configured key. It keeps the byte format the
// script assembly already uses; ECB shows equal blocks as equal, so it protects nothing new and no new
// data should rely on it. The key is a setting with no built-in value; it is never logged.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace FrameworkHotfix
{

class AESEncryptUtils
{
public:
    static constexpr size_t KeySize = 16;

    // False (and the key unchanged) unless the key is exactly 16 bytes.
    static bool SetKey(std::string_view key);
    static void ClearKey();
    static bool HasKey();

    // 16 × (n / 16 + 1) bytes for n bytes of input; none without a key.
    static std::optional<std::vector<uint8_t>> AESEncrypt(std::span<const uint8_t> toEncrypt);
    // None for a length that is not a multiple of 16, bad padding, no key or any other cipher error.
    static std::optional<std::vector<uint8_t>> AESDecrypt(std::span<const uint8_t> toDecrypt);
};

} // namespace FrameworkHotfix
