/*
 * Converts bytes to and from Base64 with OpenSSL's block functions, and looks up object members by
 * key for the record templates in the header.
 */
#include "net/room/master/MasterServerModels.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace Corvid::Network::Models::Detail
{

std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    // Four characters per started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written < 0 ? 0 : written));
    return text;
}

bool FromBase64(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    if (text.size() % 4 != 0)
    {
        return false;
    }
    bytes.assign(text.size() / 4 * 3, 0);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0)
    {
        return false;
    }
    // The block decoder counts the padding as zero bytes.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it)
    {
        ++padding;
    }
    // "AQIDBA==" decodes to 6 bytes, and its two padding characters bring that down to 4.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return true;
}

// Needs an object. Among keys that differ only in case, the first in iteration order wins. The
// result points into the object.
const Json* FindMember(const Json& object, std::string_view key)
{
    if (const auto exact = object.find(std::string(key)); exact != object.end())
    {
        return &*exact;
    }
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        const std::string& name = it.key();
        if (name.size() == key.size() && std::equal(name.begin(), name.end(), key.begin(),
                                                    [](char a, char b) {
                                                        // std::tolower is undefined for negative values,
                                                        // hence the casts.
                                                        return std::tolower(static_cast<unsigned char>(a)) ==
                                                               std::tolower(static_cast<unsigned char>(b));
                                                    }))
        {
            return &*it;
        }
    }
    return nullptr;
}

} // namespace Corvid::Network::Models::Detail
