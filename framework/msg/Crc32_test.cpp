#include "framework/msg/Crc32.h"
#include "framework/msg/MsgUtil.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/repeated_field.h>
#include <gtest/gtest.h>
#include <random>

using Framework::Crc32;
using Framework::MsgUtil;

namespace
{

// The table-driven algorithm written out, as an oracle independent of zlib.
uint32_t ReferenceCrc(const std::vector<uint8_t>& bytes)
{
    uint32_t table[256];
    for (uint32_t n = 0; n < 256; ++n)
    {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[n] = c;
    }
    if (bytes.empty())
        return 0;
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

TEST(Crc32Test, CheckValueAndEmptyInput)
{
    EXPECT_EQ(Crc32::ComputeChecksum(std::string_view("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32::ComputeChecksum(std::string_view()), 0u);
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const auto bytes = Crc32::ComputeChecksumBytes(digits);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x26, 0x39, 0xF4, 0xCB}));
}

TEST(Crc32Test, MatchesTheTableAlgorithmOnRandomBuffers)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round)
    {
        std::vector<uint8_t> buf(rng() % 3000);
        for (auto& b : buf)
            b = static_cast<uint8_t>(rng());
        ASSERT_EQ(Crc32::ComputeChecksum(buf), ReferenceCrc(buf)) << "size " << buf.size();
    }
}

TEST(MsgUtilTest, TextIdsAreTheSignedChecksum)
{
    EXPECT_EQ(MsgUtil::MsgId("123456789"), static_cast<int32_t>(0xCBF43926u));
    EXPECT_LT(MsgUtil::MsgId("123456789"), 0);
    EXPECT_EQ(MsgUtil::MsgId(""), 0);
}

class MessageIdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddFile("a.proto", "alpha.beta", "Ping", false);
        AddFile("b.proto", "gamma", "Ping", true);
    }

    void AddFile(const char* name, const char* package, const char* message, bool nested)
    {
        google::protobuf::FileDescriptorProto file;
        file.set_name(name);
        file.set_package(package);
        auto* m = file.add_message_type();
        if (nested)
        {
            m->set_name("Outer");
            m = m->add_nested_type();
        }
        m->set_name(message);
        auto* field = m->add_field();
        field->set_name("value");
        field->set_number(1);
        field->set_type(google::protobuf::FieldDescriptorProto::TYPE_INT32);
        field->set_label(google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
        ASSERT_NE(_pool.BuildFile(file), nullptr);
    }

    const google::protobuf::Message* Make(const char* fullName)
    {
        const auto* descriptor = _pool.FindMessageTypeByName(fullName);
        return descriptor ? _factory.GetPrototype(descriptor) : nullptr;
    }

    google::protobuf::DescriptorPool _pool;
    google::protobuf::DynamicMessageFactory _factory;
};

TEST_F(MessageIdTest, IdComesFromTheShortNameOnly)
{
    const auto* a = Make("alpha.beta.Ping");
    const auto* b = Make("gamma.Outer.Ping");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(MsgUtil::MsgId(*a), MsgUtil::MsgId("Ping"));
    EXPECT_EQ(MsgUtil::MsgId(*a), MsgUtil::MsgId(*b));
    EXPECT_NE(MsgUtil::MsgId(*a), MsgUtil::MsgId("alpha.beta.Ping"));
}

TEST(MsgUtilTest, ConvertsBetweenRepeatedFieldsAndLists)
{
    google::protobuf::RepeatedField<int32_t> numbers;
    numbers.Add(3);
    numbers.Add(1);
    numbers.Add(2);
    EXPECT_EQ(MsgUtil::ToList(numbers), (std::vector<int32_t>{3, 1, 2}));
    const auto back =
        MsgUtil::ToRepeatedField<google::protobuf::RepeatedField<int32_t>>(std::vector<int32_t>{4, 5});
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.Get(1), 5);
    const auto texts = MsgUtil::ToRepeatedField<google::protobuf::RepeatedPtrField<std::string>>(
        std::vector<std::string>{"x", "y"});
    EXPECT_EQ(MsgUtil::ToList(texts), (std::vector<std::string>{"x", "y"}));
}

} // namespace
