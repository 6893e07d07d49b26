#include <gtest/gtest.h>

#include "net/room/wire/CustomTypesVectors.h"
#include "net/room/wire/NetSupport.h"
#include "net/room/wire/Protocol.h"
#include "net/room/wire/TypedValueProtocol.h"

using namespace Corvid::Network;
using Bytes = std::vector<std::uint8_t>;

namespace
{
class TypedValueTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { CustomTypesVectors::Register(); }

    Bytes Encode(const Value& v)
    {
        Bytes out;
        std::string error;
        EXPECT_TRUE(_protocol.IProtocol::Serialize(v, out, &error)) << error;
        return out;
    }

    TypedValueProtocol _protocol;
};

Dictionary Typed(std::uint8_t key, std::uint8_t value)
{
    Dictionary d;
    d.type.codes[0] = key;
    d.type.codes[1] = value;
    return d;
}

struct Point
{
    std::int16_t x = 0;
};
} // namespace

TEST_F(TypedValueTest, GoldenBytes)
{
    EXPECT_EQ(Encode(Value(1)), (Bytes{0x69, 0, 0, 0, 1}));
    EXPECT_EQ(Encode(Value("ab")), (Bytes{0x73, 0, 2, 0x61, 0x62}));
    EXPECT_EQ(Encode(Value(ObjectArray{{Value(1), Value("ab")}})),
              (Bytes{0x7A, 0, 2, 0x69, 0, 0, 0, 1, 0x73, 0, 2, 0x61, 0x62}));
    EXPECT_EQ(Encode(Value(std::vector<std::int32_t>{1, 2})),
              (Bytes{0x79, 0, 2, 0x69, 0, 0, 0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(Encode(Value(CorvidVector3{1, 2, 3})),
              (Bytes{0x63, 0x56, 0, 0x0C, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0}));
    EXPECT_EQ(Encode(Value(CorvidQuaternion{0, 0, 0, 1})),
              (Bytes{0x63, 0x51, 0, 0x10, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Encode(Value()), (Bytes{0x2A}));
    EXPECT_EQ(Encode(Value(true)), (Bytes{0x6F, 1}));
    EXPECT_EQ(Encode(Value(std::int16_t{-2})), (Bytes{0x6B, 0xFF, 0xFE}));
    EXPECT_EQ(Encode(Value(Bytes{9})), (Bytes{0x78, 0, 0, 0, 1, 9}));
    EXPECT_EQ(Encode(Value(std::vector<std::string>{"a"})), (Bytes{0x79, 0, 1, 0x73, 0, 1, 0x61}));
    Table table;
    table.entries.push_back({Value(std::uint8_t{1}), Value("a")});
    EXPECT_EQ(Encode(Value(table)), (Bytes{0x68, 0, 1, 0x62, 1, 0x73, 0, 1, 0x61}));
    Dictionary d = Typed('i', 0);
    d.entries.push_back({Value(5), Value(true)});
    EXPECT_EQ(Encode(Value(d)), (Bytes{0x44, 0x69, 0, 0, 1, 0, 0, 0, 5, 0x6F, 1}));
    EXPECT_EQ(Encode(Value(EventData{7, {{1, Value(std::uint8_t{2})}}})), (Bytes{0x65, 7, 0, 1, 1, 0x62, 2}));
}

TEST_F(TypedValueTest, StringLengthLimit)
{
    EXPECT_EQ(Encode(Value(std::string(32767, 'x'))).size(), 3u + 32767u);
    EXPECT_EQ(Encode(Value(std::string(32767, 'x')))[1], 0x7F);
    Bytes out;
    std::string error;
    EXPECT_FALSE(_protocol.IProtocol::Serialize(Value(std::string(32768, 'x')), out, &error));
    EXPECT_EQ(error, "Strings longer than 32767 UTF-8 bytes are not supported. Length: 32768");
}

TEST_F(TypedValueTest, RoundTripsEveryKind)
{
    TypedArray floats{'f', 0, {}, {Value(1.5f), Value(-0.0f)}};
    TypedArray nestedArrays{
        'y', 0, {}, {Value(std::vector<std::int32_t>{1}), Value(std::vector<std::string>{"z"})}};
    TypedArray vectors{
        'c', CustomTypesVectors::Vector2Code, {}, {Value(CorvidVector2{1, 2}), Value(CorvidVector2{})}};
    TypedArray byteArrays{'x', 0, {}, {Value(Bytes{1}), Value(Bytes{})}};
    Dictionary inner = Typed('b', 's');
    inner.entries.push_back({Value(std::uint8_t{1}), Value("one")});
    Dictionary outer = Typed('s', 'D');
    outer.type.levels = 2;
    outer.type.codes[2] = 'b';
    outer.type.codes[3] = 's';
    outer.entries.push_back({Value("k"), Value(inner)});
    TypedArray dictionaries{'D', 0, inner.type, {Value(inner), Value(Typed('b', 's'))}};
    Dictionary objects = Typed(0, 0);
    objects.entries.push_back({Value(1), Value()});
    objects.entries.push_back({Value("s"), Value(2.5)});
    Table table;
    table.entries.push_back({Value("nested"), Value(ObjectArray{{Value(), Value(std::int64_t{-1})}})});
    const std::vector<Value> values = {
        Value(),
        Value(false),
        Value(std::uint8_t{255}),
        Value(std::int16_t{-32768}),
        Value(std::int32_t{-7}),
        Value(std::int64_t{1} << 62),
        Value(3.5f),
        Value(1e-300),
        Value("h\xC3\xA9\xF0\x9F\x98\x80"),
        Value(Bytes{0, 255}),
        Value(std::vector<std::int32_t>{}),
        Value(std::vector<std::string>{"", "a"}),
        Value(ObjectArray{}),
        Value(floats),
        Value(nestedArrays),
        Value(vectors),
        Value(byteArrays),
        Value(outer),
        Value(dictionaries),
        Value(objects),
        Value(table),
        Value(EventData{3, {{0, Value(table)}, {255, Value()}}}),
        Value(CorvidVector2{-1, 1}),
        Value(CorvidVector3{0.5f, 1, 2}),
        Value(CorvidQuaternion{0.1f, 0.2f, 0.3f, 0.9f}),
    };
    for (const auto& v : values)
    {
        const Bytes bytes = Encode(v);
        Value back;
        std::string error;
        ASSERT_TRUE(_protocol.Deserialize(bytes, back, &error))
            << error << " " << NetSupport::ByteArrayToString(bytes);
        EXPECT_EQ(back, v) << NetSupport::ByteArrayToString(bytes);
    }
}

TEST_F(TypedValueTest, ReadOnlyCodesAreRead)
{
    Value v;
    ASSERT_TRUE(_protocol.Deserialize(Bytes{0x6E, 0, 0, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, v));
    EXPECT_EQ(v, Value(std::vector<std::int32_t>{1, -1}));
    ASSERT_TRUE(_protocol.Deserialize(Bytes{0x61, 0, 2, 0, 1, 0x61, 0, 0}, v));
    EXPECT_EQ(v, Value(std::vector<std::string>{"a", ""}));
    ASSERT_TRUE(_protocol.Deserialize(Bytes{0x00}, v));
    EXPECT_TRUE(v.IsNull());
}

TEST_F(TypedValueTest, CustomTypes)
{
    // An unknown code comes back as its payload.
    Value v;
    ASSERT_TRUE(_protocol.Deserialize(Bytes{0x63, 200, 0, 2, 7, 8}, v));
    EXPECT_EQ(v, Value(Bytes{7, 8}));
    // An array of an unknown custom code fails.
    std::string error;
    EXPECT_FALSE(_protocol.Deserialize(Bytes{0x79, 0, 1, 0x63, 200, 0, 0}, v, &error));
    EXPECT_EQ(error, "Cannot find deserializer for custom type: 200");
    // Unsigned integers have no code of their own.
    Bytes out;
    EXPECT_FALSE(_protocol.IProtocol::Serialize(Value(std::uint32_t{1}), out));
    // A code or a type that is taken is refused and changes nothing.
    EXPECT_FALSE(Protocol::TryRegisterType(CustomTypeKey{ValueKind::UInt32}, CustomTypesVectors::Vector3Code,
                                           SerializeBytesMethod{}, DeserializeMethod{}));
    EXPECT_FALSE(Protocol::TryRegisterType(CustomTypeKey{ValueKind::Vector3}, 201, SerializeBytesMethod{},
                                           DeserializeMethod{}));
    EXPECT_EQ(Protocol::FindFor(Value(std::uint32_t{1})), nullptr);
    EXPECT_EQ(Protocol::FindByCode(CustomTypesVectors::Vector3Code)->key.kind, ValueKind::Vector3);
    // A game type through the byte-array form.
    ASSERT_TRUE(Protocol::TryRegisterType<Point>(
        67,
        [](const Point& p) {
            return Bytes{static_cast<std::uint8_t>(p.x >> 8), static_cast<std::uint8_t>(p.x)};
        },
        [](std::span<const std::uint8_t> b) -> std::optional<Point>
        {
            if (b.size() != 2)
            {
                return std::nullopt;
            }
            return Point{static_cast<std::int16_t>((b[0] << 8) | b[1])};
        }));
    const Bytes encoded = Encode(Value(CustomObject{Point{258}}));
    EXPECT_EQ(encoded, (Bytes{0x63, 67, 0, 2, 1, 2}));
    ASSERT_TRUE(_protocol.Deserialize(encoded, v));
    EXPECT_EQ(std::any_cast<Point>(v.Get<CustomObject>()->object).x, 258);
}

TEST_F(TypedValueTest, DictionariesRefuseNullsUnderSpecificTypes)
{
    Bytes out;
    std::string error;
    Dictionary keys = Typed('s', 0);
    keys.entries.push_back({Value(), Value(1)});
    EXPECT_FALSE(_protocol.IProtocol::Serialize(Value(keys), out, &error));
    EXPECT_EQ(error, "Can't serialize null in Dictionary with specific key-type.");
    Dictionary values = Typed(0, 'i');
    values.entries.push_back({Value(1), Value()});
    error.clear();
    EXPECT_FALSE(_protocol.IProtocol::Serialize(Value(values), out, &error));
    EXPECT_EQ(error, "Can't serialize null in Dictionary with specific value-type.");
    Dictionary mismatch = Typed('i', 'i');
    mismatch.entries.push_back({Value(1), Value("x")});
    EXPECT_FALSE(_protocol.IProtocol::Serialize(Value(mismatch), out));
}

TEST_F(TypedValueTest, HostileInputIsRefused)
{
    Bytes deep;
    for (int i = 0; i < 100; ++i)
    {
        deep.insert(deep.end(), {0x7A, 0, 1});
    }
    deep.push_back(0x2A);
    Bytes deepTables;
    for (int i = 0; i < 100; ++i)
    {
        deepTables.insert(deepTables.end(), {0x68, 0, 1, 0x2A});
    }
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"truncated int", {0x69, 0, 0}},
        {"truncated double", {0x64, 0, 0, 0, 0, 0, 0, 0}},
        {"string past the end", {0x73, 0, 5, 0x61}},
        {"negative string length", {0x73, 0xFF, 0xFF}},
        {"invalid UTF-8", {0x73, 0, 2, 0xC3, 0x28}},
        {"overlong UTF-8", {0x73, 0, 2, 0xC0, 0xAF}},
        {"UTF-8 surrogate", {0x73, 0, 3, 0xED, 0xA0, 0x80}},
        {"huge byte array", {0x78, 0x7F, 0xFF, 0xFF, 0xFF, 0}},
        {"negative byte array", {0x78, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge int array", {0x6E, 0x3F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"object array count past the end", {0x7A, 0x7F, 0xFF, 0x2A}},
        {"negative object array count", {0x7A, 0x80, 0x00}},
        {"table count past the end", {0x68, 0x10, 0x00, 0x2A, 0x2A}},
        {"array of nulls", {0x79, 0x7F, 0xFF, 0x2A}},
        {"array of unknown elements", {0x79, 0, 1, 0x01}},
        {"array of vectors, short payloads", {0x79, 0, 1, 0x63, 0x56, 0, 4, 0, 0, 0, 0}},
        {"vector payload too short", {0x63, 0x56, 0, 4, 0, 0, 0, 0}},
        {"custom length past the end", {0x63, 0x56, 0, 12, 0}},
        {"unknown type code", {0x01}},
        {"operation response", {0x70, 0}},
        {"operation request", {0x71, 0, 0, 0}},
        {"dictionary with dictionary keys", {0x44, 0x44, 0x2A, 0, 0}},
        {"dictionary with unknown value type", {0x44, 0x69, 0x01, 0, 0}},
        {"dictionary header nested too deeply",
         {0x44, 0x62, 0x44, 0x62, 0x44, 0x62, 0x44, 0x62, 0x44, 0x62, 0x44,
          0x62, 0x44, 0x62, 0x44, 0x62, 0x44, 0x62, 0x69, 0,    0}},
        {"dictionary count past the end", {0x44, 0x69, 0x69, 0x7F, 0xFF, 0, 0, 0, 1}},
        {"event data count past the end", {0x65, 1, 0x7F, 0xFF}},
        {"deep object arrays", deep},
        {"deep tables", deepTables},
    };
    for (const auto& [name, bytes] : cases)
    {
        Value v;
        std::string error;
        EXPECT_FALSE(_protocol.Deserialize(bytes, v, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST_F(TypedValueTest, UnknownCodeErrorShowsThePosition)
{
    Value v;
    std::string error;
    EXPECT_FALSE(_protocol.Deserialize(Bytes{0x7A, 0, 1, 0x01}, v, &error));
    EXPECT_EQ(error, "Deserialize(): 1 pos: 4 bytes: 4. 7A-00-01-01");
}

TEST_F(TypedValueTest, StreamBufferInterface)
{
    StreamBuffer stream;
    ASSERT_TRUE(_protocol.Serialize(stream, Value(5), true));
    _protocol.SerializeShort(stream, -2, false);
    EXPECT_EQ(stream.ToArray(), (Bytes{0x69, 0, 0, 0, 5, 0xFF, 0xFE}));
    stream.SetPosition(0);
    Value v;
    ASSERT_TRUE(_protocol.IProtocol::Deserialize(stream, v));
    EXPECT_EQ(v, Value(5));
    std::int16_t s = 0;
    ASSERT_TRUE(_protocol.DeserializeShort(stream, s));
    EXPECT_EQ(s, -2);
    std::uint8_t b = 0;
    EXPECT_FALSE(_protocol.DeserializeByte(stream, b));
    EXPECT_STREQ(stream.Seek(-1, 0).Error(), "Seek before begin");
    EXPECT_STREQ(stream.Seek(1, 2).Error(), "Seek after end");
    EXPECT_STREQ(stream.Seek(0, 3).Error(), "Invalid seek origin");
    stream.SetPosition(5);
    stream.Compact();
    EXPECT_EQ(stream.ToArray(), (Bytes{0xFF, 0xFE}));
    EXPECT_EQ(_protocol.ProtocolType(), "TypedBinaryV16");
    EXPECT_EQ(Bytes(_protocol.VersionBytes().begin(), _protocol.VersionBytes().end()), (Bytes{1, 6}));
}
