/*
 * Checks the cipher against published vectors, at the edges of its padding, and on input it must
 * refuse. The fixture sets a key before each of its tests and clears it afterwards, since the key
 * is shared by the process. The last test runs without the fixture to see the state with no key.
 */
#include "backend/http/AESEncryptUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace FrameworkHotfix
{
namespace
{
// Reads two digits at a time, so "2b7e" gives the bytes 0x2b and 0x7e. An odd last digit is
// dropped.
std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

class AESEncryptUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
        // The key is raw bytes, not text, so its length of 16 is passed explicitly.
        ASSERT_TRUE(AESEncryptUtils::SetKey(std::string_view(reinterpret_cast<const char*>(key.data()), 16)));
    }
    void TearDown() override { AESEncryptUtils::ClearKey(); }
};

// The ECB-AES128 example vectors of NIST SP 800-38A (F.1.1); our output adds one block of padding.
TEST_F(AESEncryptUtilsTest, MatchesThePublishedEcbVectors)
{
    const std::vector<uint8_t> plain = Hex("6bc1bee22e409f96e93d7e117393172a"
                                           "ae2d8a571e03ac9c9eb76fac45af8e51"
                                           "30c81c46a35ce411e5fbc1191a0a52ef"
                                           "f69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> cipher = Hex("3ad77bb40d7a3660a89ecaf32466ef97"
                                            "f5d3d58503b9699de785895a96fdbaaf"
                                            "43b1cd7f598ece23881b00e3ed030688"
                                            "7b0c785e27e8ad3f8223207104725dd4");
    const auto encrypted = AESEncryptUtils::AESEncrypt(plain);
    ASSERT_TRUE(encrypted);
    // The plain text is 64 bytes, four full blocks, so padding adds a whole fifth block: 64 + 16 =
    // 80. The published vectors have no padding, which is why only the first 64 bytes are
    // compared.
    ASSERT_EQ(encrypted->size(), 80u);
    EXPECT_EQ(std::vector<uint8_t>(encrypted->begin(), encrypted->begin() + 64), cipher);
    const auto decrypted = AESEncryptUtils::AESDecrypt(*encrypted);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(*decrypted, plain);
}

TEST_F(AESEncryptUtilsTest, PadsEveryInputAndRoundTrips)
{
    struct Case
    {
        size_t plainBytes;
        size_t cipherBytes;
    };
    // The sizes sit on both sides of a block edge. 15 bytes leave room for one padding byte and
    // stay at 16, while 16 bytes leave none and grow to 32; even empty input gives one block.
    for (const Case c : {Case{0, 16}, Case{1, 16}, Case{15, 16}, Case{16, 32}, Case{17, 32}, Case{31, 32}})
    {
        const std::vector<uint8_t> plain(c.plainBytes, 0x41);
        const auto encrypted = AESEncryptUtils::AESEncrypt(plain);
        ASSERT_TRUE(encrypted) << c.plainBytes;
        EXPECT_EQ(encrypted->size(), c.cipherBytes) << c.plainBytes;
        const auto decrypted = AESEncryptUtils::AESDecrypt(*encrypted);
        ASSERT_TRUE(decrypted) << c.plainBytes;
        EXPECT_EQ(*decrypted, plain);
    }
}

TEST_F(AESEncryptUtilsTest, EqualPlainBlocksGiveEqualCipherBlocks)
{
    const std::vector<uint8_t> plain(32, 0x5a);
    const auto encrypted = AESEncryptUtils::AESEncrypt(plain);
    ASSERT_TRUE(encrypted);
    // The two data blocks are compared with each other; the third block of the output holds only
    // padding.
    EXPECT_TRUE(std::equal(encrypted->begin(), encrypted->begin() + 16, encrypted->begin() + 16));
}

TEST_F(AESEncryptUtilsTest, RefusesWhatDoesNotDecrypt)
{
    // One byte short of a block and one byte over: both fail the length check before any
    // decryption.
    EXPECT_FALSE(AESEncryptUtils::AESDecrypt(std::vector<uint8_t>(15, 0)));
    EXPECT_FALSE(AESEncryptUtils::AESDecrypt(std::vector<uint8_t>(17, 0)));
    // A last block whose padding byte is 0 is no PKCS #7 padding.
    const std::vector<uint8_t> zeros(16, 0);
    // Encrypting 16 bytes gives 32, a data block and a padding block. The resize below drops the
    // second, so the length is valid and only the padding check can refuse it.
    auto bad = AESEncryptUtils::AESEncrypt(zeros);
    ASSERT_TRUE(bad);
    // Cipher text of a zero block followed by nothing: its "padding" is the zero byte.
    bad->resize(16);
    EXPECT_FALSE(AESEncryptUtils::AESDecrypt(*bad));
}

TEST(AESEncryptUtilsKey, HasNoBuiltInKey)
{
    // Other tests in this process may have set a key, so the test clears it first.
    AESEncryptUtils::ClearKey();
    EXPECT_FALSE(AESEncryptUtils::HasKey());
    EXPECT_FALSE(AESEncryptUtils::AESEncrypt(std::vector<uint8_t>(4, 1)));
    // A refused key must not count as set, which the next check confirms.
    EXPECT_FALSE(AESEncryptUtils::SetKey("short"));
    EXPECT_FALSE(AESEncryptUtils::HasKey());
    EXPECT_TRUE(AESEncryptUtils::SetKey("0123456789abcdef"));
    EXPECT_TRUE(AESEncryptUtils::HasKey());
    // Leaves no key behind for tests that run later.
    AESEncryptUtils::ClearKey();
}

} // namespace
} // namespace FrameworkHotfix
