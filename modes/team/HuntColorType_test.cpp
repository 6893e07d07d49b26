/*
 * Checks the colour's payload against known hex strings, then passes the same colour through the
 * protocol's serializer and back. The fixed strings pin the layout, which a round trip alone would
 * not: an encoder and decoder that both swapped the byte order would still agree. The fixture
 * registers the type before the first test, because the protocol checks need it known. The last
 * test covers refused lengths and a repeated registration.
 */
#include "modes/team/HuntColorType.h"

#include "net/room/wire/Protocol.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Wobbly
{
namespace
{

using Corvid::Network::CustomObject;
using Corvid::Network::Protocol;
using Corvid::Network::Value;

struct ColorCase
{
    const char* name;
    Engine::Color color;
    // Python: struct.pack('>4f', r, g, b, a).hex()
    const char* hex;
};

// Two lowercase digits a byte, high half first: 0x3f becomes "3f", the form of the expected
// strings.
std::string Hex(std::span<const std::uint8_t> bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes)
        text += {digits[b >> 4], digits[b & 15]};
    return text;
}

class HuntColorTypeTest : public ::testing::TestWithParam<ColorCase>
{
protected:
    static void SetUpTestSuite() { HuntColorType::Register(); }
};

TEST_P(HuntColorTypeTest, BytesAreBigEndianFloatsAndReadBack)
{
    const ColorCase& c = GetParam();
    const auto bytes = HuntColorType::Encode(c.color);
    EXPECT_EQ(Hex(bytes), c.hex);
    const std::optional<Engine::Color> back = HuntColorType::Decode(bytes);
    ASSERT_TRUE(back.has_value());
    // Compares bit patterns, so a channel clamped or rounded on the way fails; -2 and 3.4e38 lie
    // outside 0 to 1.
    EXPECT_EQ(std::memcmp(&*back, &c.color, sizeof(Engine::Color)), 0);
    // Through the typed-value protocol: code 67, a 16-byte payload, the same colour out.
    std::vector<std::uint8_t> wire;
    ASSERT_TRUE(Protocol::Serialize(HuntColorType::ToValue(c.color), wire));
    // Tag, type code, two length bytes and the payload make 20 bytes, so the payload starts at
    // offset 4.
    ASSERT_EQ(wire.size(), 1u + 1u + 2u + 16u);
    EXPECT_EQ(wire[1], HuntColorType::kCode);
    EXPECT_EQ(Hex(std::span(wire).subspan(4)), c.hex);
    Value read;
    ASSERT_TRUE(Protocol::Deserialize(wire, read));
    const auto* object = read.Get<CustomObject>();
    ASSERT_NE(object, nullptr);
    const auto* color = std::any_cast<Engine::Color>(&object->object);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(std::memcmp(color, &c.color, sizeof(Engine::Color)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HuntColorTypeTest,
                         ::testing::Values(ColorCase{"red", Engine::Color(1.0f, 0.0f, 0.0f, 1.0f),
                                                     "3f80000000000000000000003f800000"},
                                           ColorCase{"odd_values", Engine::Color(0.5f, -2.0f, 1e-7f, 3.4e38f),
                                                     "3f000000c000000033d6bf957f7fc99e"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Not parameterised, though its fixture is, so GetParam must not be called in here.
TEST_F(HuntColorTypeTest, OtherLengthsAreRefusedAndTheTypeRegistersOnce)
{
    const auto bytes = HuntColorType::Encode(Engine::Color::Red());
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    EXPECT_FALSE(HuntColorType::Decode(std::span(bytes).first(15)).has_value());
    EXPECT_FALSE(HuntColorType::Decode(longer).has_value());
    EXPECT_FALSE(HuntColorType::Decode({}).has_value());
    // A wire value of code 67 whose payload is 15 bytes is refused, not read past.
    std::vector<std::uint8_t> wire = {'c', HuntColorType::kCode, 0, 15};
    // The length field says 15 and 15 bytes follow, so the value is complete as framed and only
    // the colour's length can be the reason to refuse it.
    wire.insert(wire.end(), bytes.begin(), bytes.begin() + 15);
    Value read;
    EXPECT_FALSE(Protocol::Deserialize(wire, read));
    HuntColorType::Register();
    const auto* registered = Protocol::FindByCode(HuntColorType::kCode);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered, Protocol::FindFor(HuntColorType::ToValue(Engine::Color::Red())));
}

} // namespace
} // namespace Wobbly
