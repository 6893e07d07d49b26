/*
 * Encrypts and decrypts whole buffers through OpenSSL with one key shared by the process. SetKey
 * must succeed before either direction gives a result, and ClearKey ends that. Both directions go
 * through Run, which reports every failure as an empty optional and never returns partial output.
 */
#include "backend/http/AESEncryptUtils.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

namespace FrameworkHotfix
{
namespace
{
// The set flag, not the bytes, tells whether a key exists. No lock guards this state, so the key
// must not change while another thread uses it.
struct KeyState
{
    std::array<uint8_t, AESEncryptUtils::KeySize> bytes{};
    bool set = false;
};

KeyState& Key()
{
    static KeyState key;
    return key;
}

struct CipherDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<std::vector<uint8_t>> Run(std::span<const uint8_t> input, bool encrypt)
{
    const KeyState& key = Key();
    // OpenSSL takes lengths as int; the margin of 32 keeps the output, up to 16 bytes longer than
    // the input, within that range too.
    if (!key.set || input.size() > static_cast<size_t>(INT32_MAX) - 32)
        return std::nullopt;
    // An empty input passes this test but fails in the final step, which needs a padded block.
    if (!encrypt && input.size() % 16 != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.bytes.data(), nullptr,
                                      encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // PKCS #7 padding is the cipher interface's default.
    std::vector<uint8_t> output(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // When decrypting, the update holds back the last block until the final step has checked its
    // padding. For 32 bytes of cipher text holding 17 of data, the buffer is 48, the update writes
    // 16, the final step 1, and the resize leaves 17.
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1)
        return std::nullopt;
    output.resize(static_cast<size_t>(written + last));
    return output;
}
} // namespace

bool AESEncryptUtils::SetKey(std::string_view key)
{
    if (key.size() != KeySize)
        return false;
    KeyState& state = Key();
    std::copy(key.begin(), key.end(), state.bytes.begin());
    state.set = true;
    return true;
}

void AESEncryptUtils::ClearKey()
{
    KeyState& state = Key();
    // A plain fill could be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(state.bytes.data(), state.bytes.size());
    state.set = false;
}

bool AESEncryptUtils::HasKey()
{
    return Key().set;
}

std::optional<std::vector<uint8_t>> AESEncryptUtils::AESEncrypt(std::span<const uint8_t> toEncrypt)
{
    return Run(toEncrypt, true);
}

std::optional<std::vector<uint8_t>> AESEncryptUtils::AESDecrypt(std::span<const uint8_t> toDecrypt)
{
    return Run(toDecrypt, false);
}

} // namespace FrameworkHotfix
