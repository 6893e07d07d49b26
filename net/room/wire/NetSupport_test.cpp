#include <gtest/gtest.h>

#include "net/room/wire/NetSupport.h"
#include "net/room/wire/NrbfTestGraphs.h"
#include "net/room/wire/Utf16.h"

using namespace Corvid::Network;

TEST(NetSupport, PropertyTableConversionKeepsSimpleValuesAndSerialisesTheRest)
{
    Table table;
    table.entries.push_back({Value(std::uint8_t{253}), Value(true)});
    table.entries.push_back({Value("score"), Value(3)});
    table.entries.push_back({Value("actors"), Value(std::vector<std::int32_t>{1, 2})});
    table.entries.push_back({Value(std::uint8_t{252}), Value(std::vector<std::int32_t>{4})});
    table.entries.push_back({Value("mode"), Testing::GameMode(3)});
    table.entries.push_back({Value("blob"), Value(std::vector<std::uint8_t>{9, 8})});
    table.entries.push_back({Value("deleted"), Value()});

    Value dictionary;
    std::string error;
    ASSERT_TRUE(NetSupport::ToDictionary(Value(table), dictionary, &error)) << error;
    const auto& entries = dictionary.Get<Dictionary>()->entries;
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].value, Value(true));
    EXPECT_EQ(entries[1].value, Value(3));
    EXPECT_TRUE(entries[2].value.Is<std::vector<std::uint8_t>>());    // serialised
    EXPECT_EQ(entries[3].value, Value(std::vector<std::int32_t>{4})); // byte key: unchanged
    EXPECT_TRUE(entries[4].value.Is<std::vector<std::uint8_t>>());
    EXPECT_NE(entries[5].value, Value(std::vector<std::uint8_t>{9, 8})); // the graph of the array
    EXPECT_TRUE(entries[6].value.IsNull());

    Value back;
    ASSERT_TRUE(NetSupport::ToHashtable(dictionary, back, &error)) << error;
    EXPECT_EQ(back, Value(table));
}

TEST(NetSupport, ConvertedTablesTravelInsideARequestDictionary)
{
    Table room;
    room.entries.push_back({Value(std::uint8_t{253}), Value(true)});
    room.entries.push_back({Value("lobby"), Value(std::vector<std::string>{"a"})});
    Value converted;
    ASSERT_TRUE(NetSupport::ToDictionary(Value(room), converted));
    Dictionary request = Testing::ByteKeyed();
    request.entries.push_back({Value(std::uint8_t{255}), Value("WobblyRoom")});
    request.entries.push_back({Value(std::uint8_t{248}), converted});
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(NetSupport::FromDictionaryToByteArray(Value(request), bytes, &error)) << error;
    Value read;
    ASSERT_TRUE(NetSupport::FromByteArrayToDictionary(bytes, read, &error)) << error;
    Value table;
    ASSERT_TRUE(NetSupport::ToHashtable(read.Get<Dictionary>()->entries[1].value, table));
    EXPECT_EQ(table, Value(room));
}

TEST(NetSupport, IsSupportedMeansPrimitiveOrString)
{
    EXPECT_TRUE(NetSupport::IsSupported(Value(1)));
    EXPECT_TRUE(NetSupport::IsSupported(Value(u'c')));
    EXPECT_TRUE(NetSupport::IsSupported(Value("s")));
    EXPECT_FALSE(NetSupport::IsSupported(Value()));
    EXPECT_FALSE(NetSupport::IsSupported(Value(std::vector<std::uint8_t>{})));
}

TEST(NetSupport, DebugTexts)
{
    EXPECT_EQ(NetSupport::ByteArrayToString(std::vector<std::uint8_t>{0x0A, 0xFF, 0}), "0A-FF-00");
    EXPECT_EQ(NetSupport::ByteArrayToString({}), "");
    Dictionary d = Testing::ByteKeyed();
    d.entries.push_back({Value(std::uint8_t{1}), Value(std::vector<std::uint8_t>{1, 2})});
    d.entries.push_back({Value(std::uint8_t{2}), Value()});
    EXPECT_EQ(NetSupport::DictionaryToString(Value(d), false), "{1=byte[2], 2=null}");
    EXPECT_EQ(NetSupport::DictionaryToString(Value(d), true),
              "{(Byte)1=(Byte[])byte[2], (Byte)2=(null)null}");
}

TEST(NetSupport, StableHashCode)
{
    EXPECT_EQ(GetStableHashCode(""), 23);
    EXPECT_EQ(GetStableHashCode("a"), 810);
    // Wraps in 32 bits and hashes UTF-16 units, not UTF-8 bytes.
    std::int32_t expected = 23;
    for (const char16_t c : std::u16string(u"RpcMoveTo\u00e9"))
    {
        expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(expected) * 31u + c);
    }
    EXPECT_EQ(GetStableHashCode("RpcMoveTo\xC3\xA9"), expected);
    // Hashing while decoding gives the hash of the decoded units, surrogate pairs and bad bytes too.
    for (const std::string_view text : {"RpcHitClient", "a\xF0\x9F\x98\x80z", "\xFF\xC3x", "ok\xE2\x82"})
    {
        EXPECT_EQ(GetStableHashCode(text), GetStableHashCode(std::u16string_view(Utf16::FromUtf8(text))))
            << text;
    }
}

TEST(NetSupport, TickCountAdvances)
{
    const std::int32_t a = NetSupport::GetTickCount();
    EXPECT_GE(NetSupport::GetTickCount() - a, 0);
}
