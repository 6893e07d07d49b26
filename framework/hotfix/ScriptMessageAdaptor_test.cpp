#include "framework/hotfix/ScriptMessageAdaptor.h"

#include "engine/loop/LogCapture.h"
#include "protocol/MessageInput.h"

#include <google/protobuf/io/coded_stream.h>
#include <gtest/gtest.h>

#include <string>

namespace FrameWork
{
namespace
{

// A domain class that is a message with one int32 field (number 1).
class ScriptPing : public ScriptObject
{
public:
    int32_t value = 0;
    bool refuse = false;

    bool MergeFrom(Quillo::Google::Protobuf::MessageInput* input)
    {
        Clear();
        if (refuse)
            return false;
        for (uint32_t tag = input->ReadTag(); tag != 0; tag = input->ReadTag())
        {
            if (tag == 8)
                input->ReadInt32(value);
            else
                input->SkipField(tag);
        }
        return !input->Failed();
    }
    void WriteTo(google::protobuf::io::CodedOutputStream* output)
    {
        if (value == 0)
            return;
        output->WriteTag(8);
        output->WriteVarint32SignExtended(value);
    }
    int32_t CalculateSize()
    {
        return value == 0 ? 0
                          : 1 + static_cast<int32_t>(
                                    google::protobuf::io::CodedOutputStream::VarintSize32SignExtended(value));
    }
    void Clear() { value = 0; }
    void AppendText(std::string* text) { *text += "{value:" + std::to_string(value) + "}"; }

    static void Declare(ScriptClass<ScriptPing>& c)
    {
        c.Method("MergeFrom", &ScriptPing::MergeFrom)
            .Method("WriteTo", &ScriptPing::WriteTo)
            .Method("CalculateSize", &ScriptPing::CalculateSize)
            .Method("Clear", &ScriptPing::Clear)
            .Method("AppendText", &ScriptPing::AppendText);
    }
};

// A domain class without the size.
class ScriptHalfMessage : public ScriptObject
{
public:
    bool MergeFrom(Quillo::Google::Protobuf::MessageInput*) { return true; }
    void WriteTo(google::protobuf::io::CodedOutputStream*) {}
    void Clear() {}
    static void Declare(ScriptClass<ScriptHalfMessage>& c)
    {
        c.Method("MergeFrom", &ScriptHalfMessage::MergeFrom)
            .Method("WriteTo", &ScriptHalfMessage::WriteTo)
            .Method("Clear", &ScriptHalfMessage::Clear);
    }
};

class ScriptMessageAdaptorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptTypes::Register<ScriptPing>("Test.ScriptPing");
        ScriptTypes::Register<ScriptHalfMessage>("Test.ScriptHalfMessage");
    }
    void TearDown() override
    {
        ScriptTypes::Unregister("Test.ScriptPing");
        ScriptTypes::Unregister("Test.ScriptHalfMessage");
    }
    static ScriptPing& Ping(ScriptMessageAdaptor& message) { return *dynamic_cast<ScriptPing*>(message.Instance()); }
};

// The domain's own class goes where a message goes: encoded, sized, decoded and shown through the
// message interface.
TEST_F(ScriptMessageAdaptorTest, ADomainClassIsEncodedAndDecodedThroughTheMessageInterface)
{
    std::string error;
    auto sent = ScriptMessageAdaptor::Create(ScriptTypes::Find("Test.ScriptPing"), &error);
    ASSERT_NE(sent, nullptr) << error;
    Ping(*sent).value = 300;
    Quillo::Google::Protobuf::IMessage& message = *sent;
    EXPECT_EQ(message.CalculateSize(), 3);
    const std::vector<uint8_t> bytes = message.ToByteArray();
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x08, 0xAC, 0x02}));
    std::string text;
    message.AppendText(text);
    EXPECT_EQ(text, "{value:300}");

    auto received = ScriptMessageAdaptor::Create(ScriptTypes::Find("Test.ScriptPing"), &error);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->MergeFrom(std::span<const uint8_t>(bytes)), Quillo::Google::Protobuf::ParseError::None);
    EXPECT_EQ(Ping(*received).value, 300);
    received->Clear();
    EXPECT_EQ(Ping(*received).value, 0);
    EXPECT_TRUE(received->ToByteArray().empty());

    // A script that refuses the bytes makes the decode fail.
    Ping(*received).refuse = true;
    EXPECT_NE(received->MergeFrom(std::span<const uint8_t>(bytes)), Quillo::Google::Protobuf::ParseError::None);
}

TEST_F(ScriptMessageAdaptorTest, ATypeWithoutTheWholeInterfaceIsRefused)
{
    std::string error;
    EXPECT_EQ(ScriptMessageAdaptor::Create(ScriptTypes::Find("Test.ScriptHalfMessage"), &error), nullptr);
    EXPECT_EQ(error, "Test.ScriptHalfMessage does not implement CalculateSize of the message interface");
    EXPECT_EQ(ScriptMessageAdaptor::Create(nullptr, &error), nullptr);
    EXPECT_EQ(error, "no script type");
}

} // namespace
} // namespace FrameWork
