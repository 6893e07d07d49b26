// Byte compatibility with the classes protoc itself makes from the same schema files (built into
// this test only, in the namespace Stock): seeded, filled stock messages decode into ours, which
// encode to the very same bytes, which the stock classes read back to the same message.
#include "protocol/proto/account.msg.h"
#include "protocol/proto/account.pb.h"
#include "protocol/proto/bag.msg.h"
#include "protocol/proto/bag.pb.h"
#include "protocol/proto/battle.msg.h"
#include "protocol/proto/battle.pb.h"
#include "protocol/proto/dan.msg.h"
#include "protocol/proto/dan.pb.h"
#include "protocol/proto/packet.msg.h"
#include "protocol/proto/packet.pb.h"
#include "protocol/proto/user.msg.h"
#include "protocol/proto/user.pb.h"

#include "protocol/MsgHelper.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Fills any stock message with random values through protobuf reflection, so one class serves
// every pair without knowing its fields. Fill walks the fields and passes single ones to Set and
// lists to Add, which come back to Fill for sub-messages. All values are drawn from one generator,
// so the content depends on the seed and on the order of the draws.
class Filler
{
public:
    explicit Filler(uint64_t seed) : _random(seed) {}

    // Adds to whatever the message already holds, since nothing is cleared first. The depth is 0
    // for the outermost message and grows by one per nested level; Set and Add use it to stop the
    // recursion.
    void Fill(Message& message, int depth)
    {
        const auto* descriptor = message.GetDescriptor();
        const Reflection* reflection = message.GetReflection();
        for (int i = 0; i < descriptor->field_count(); ++i)
        {
            const FieldDescriptor* field = descriptor->field(i);
            if (Pick(4) == 0)
                continue; // some fields stay at their defaults
            if (field->is_repeated())
            {
                // Zero to three elements. Zero leaves the list empty, the same as a skipped field.
                const int count = static_cast<int>(Pick(4));
                for (int n = 0; n < count; ++n)
                    Add(message, reflection, field, depth);
            }
            else
            {
                Set(message, reflection, field, depth);
            }
        }
    }

private:
    // Returns 0 to below - 1. The bound must not be zero, as it is the divisor. Each call moves
    // the generator on, so an extra call changes all later values.
    uint64_t Pick(uint64_t below) { return _random() % below; }

    uint64_t Number()
    {
        // Values on both sides of the varint length steps: 127 is the last to fit one byte and 128
        // the first to need two, 16383 the last for two and 16384 the first for three. The largest
        // 32-bit value takes five bytes and the largest 64-bit value ten.
        static const uint64_t edges[] = {
            0, 1, 127, 128, 300, 16383, 16384, 0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull};
        // The shift of 0 to 63 bits spreads the results over all magnitudes. Without it nearly
        // every 64-bit draw would be huge and encode to nine or ten bytes.
        return Pick(2) == 0 ? edges[Pick(std::size(edges))] : _random() >> Pick(64);
    }

    int32_t Signed()
    {
        static const int32_t edges[] = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()};
        // The cast keeps the low 32 bits, so Number's all-ones edges both turn into -1. Negative
        // values matter because plain int32 and enum fields are sign-extended to 64 bits and take
        // ten bytes.
        return Pick(2) == 0 ? edges[Pick(std::size(edges))] : static_cast<int32_t>(Number());
    }

    double Double()
    {
        // Not negative zero: the contract leaves it out of the encoding, stock protoc writes it.
        static const double edges[] = {0.0,
                                       116.397,
                                       -1e300,
                                       std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(),
                                       5e-324};
        // Half the draws are edges, among them a NaN, which is unequal to itself, and the smallest
        // positive double. The test can use them because it compares encoded bytes, not values.
        return Pick(2) == 0 ? edges[Pick(std::size(edges))]
                            : std::uniform_real_distribution<>(-1e6, 1e6)(_random);
    }

    // Makes 0 to 11 characters, so the empty text occurs too. Bytes fields may hold any byte, zero
    // included, while string fields get only the letters a to z, because protobuf strings have to
    // be valid UTF-8.
    std::string Text(bool anyBytes)
    {
        std::string text(Pick(12), ' ');
        for (char& c : text)
            c = anyBytes ? static_cast<char>(_random()) : static_cast<char>('a' + Pick(26));
        return text;
    }

    // Writes one single field by its C++ type, using the matching typed setter, since reflection
    // rejects a setter of another type. A new field type in the schemas needs a case here, or the
    // default fails the test.
    void Set(Message& message, const Reflection* r, const FieldDescriptor* f, int depth)
    {
        switch (f->cpp_type())
        {
        // The cast drops the high half, so a 64-bit draw still gives a valid 32-bit value.
        case FieldDescriptor::CPPTYPE_UINT32:
            r->SetUInt32(&message, f, static_cast<uint32_t>(Number()));
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            r->SetUInt64(&message, f, Number());
            break;
        case FieldDescriptor::CPPTYPE_INT32:
            r->SetInt32(&message, f, Signed());
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            r->SetBool(&message, f, Pick(2) == 1);
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            r->SetDouble(&message, f, Double());
            break;
        // About a third of the draws come from Signed and can be negative or far outside the enum;
        // the others are 0 to 2.
        case FieldDescriptor::CPPTYPE_ENUM:
            // Numbers without a member are kept as they are.
            r->SetEnumValue(&message, f, Pick(3) == 0 ? Signed() : static_cast<int>(Pick(3)));
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            r->SetString(&message, f, Text(f->type() == FieldDescriptor::TYPE_BYTES));
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            // The outermost message has depth 0, so messages down to depth 4 are filled and a
            // sub-message field of a depth 4 message stays unset. This ends the recursion for
            // types that contain themselves. MutableMessage marks the field as present even if
            // Fill then skips every field, so empty sub-messages are covered as well.
            if (depth < 4)
                Fill(*r->MutableMessage(&message, f), depth + 1);
            break;
        default:
            // FAIL returns from this function only, which must therefore return void. Fill carries
            // on with the next field while the test is already marked as failed.
            FAIL() << "the schema has no field of type " << f->type_name();
        }
    }

    // Appends one element to a list. It handles fewer types than Set, just those the schemas use
    // in lists; any other fails the test through the default.
    void Add(Message& message, const Reflection* r, const FieldDescriptor* f, int depth)
    {
        switch (f->cpp_type())
        {
        case FieldDescriptor::CPPTYPE_UINT32:
            r->AddUInt32(&message, f, static_cast<uint32_t>(Number()));
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            r->AddUInt64(&message, f, Number());
            break;
        // Protobuf gives string and bytes fields the same C++ type, so a list of bytes would land
        // here too and get letters only.
        case FieldDescriptor::CPPTYPE_STRING:
            r->AddString(&message, f, Text(false));
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
        {
            // Unlike in Set, the element is added before the depth check. A list in a depth 4
            // message therefore gets elements that stay empty, each written as a tag and a zero
            // length.
            Message* element = r->AddMessage(&message, f);
            if (depth < 4)
                Fill(*element, depth + 1);
            break;
        }
        default:
            FAIL() << "the schema has no list of type " << f->type_name();
        }
    }

    // Shared by all draws, so the values continue from one Fill call to the next instead of
    // starting again.
    std::mt19937_64 _random;
};

// Joins our class and the stock class in one type, because a typed test receives a single type
// parameter per instance.
template <typename OursT, typename StockT> struct Pair
{
    using Ours = OursT;
    using Stock = StockT;
};

// An empty fixture: typed tests need a class template to attach to, and each test keeps its state
// in local variables.
template <typename P> class StockCompatibility : public ::testing::Test
{
};

using Pairs = ::testing::Types<
    Pair<Halberd::Battle::BattleInitReq, Stock::Halberd::Battle::BattleInitReq>,
    Pair<Halberd::Packet::CGLMessage, Stock::Halberd::Packet::CGLMessage>,
    Pair<Halberd::Packet::LGCMessage, Stock::Halberd::Packet::LGCMessage>,
    Pair<Halberd::Packet::C2GRelogin, Stock::Halberd::Packet::C2GRelogin>,
    Pair<Halberd::Packet::G2CReloginResp, Stock::Halberd::Packet::G2CReloginResp>,
    Pair<Halberd::Packet::G2LMessage, Stock::Halberd::Packet::G2LMessage>,
    Pair<Halberd::Packet::G2GMessage, Stock::Halberd::Packet::G2GMessage>,
    Pair<Halberd::Battle::BattleInitRsp, Stock::Halberd::Battle::BattleInitRsp>,
    Pair<Halberd::Battle::G2LUserJoinGameReq, Stock::Halberd::Battle::G2LUserJoinGameReq>,
    Pair<Halberd::Battle::L2GUserJoinGameResp, Stock::Halberd::Battle::L2GUserJoinGameResp>,
    Pair<Halberd::Battle::G2LUserLeaveGameReq, Stock::Halberd::Battle::G2LUserLeaveGameReq>,
    Pair<Halberd::Battle::L2GUserLeaveGameResp, Stock::Halberd::Battle::L2GUserLeaveGameResp>,
    Pair<Halberd::Battle::BattleLevelInitReq, Stock::Halberd::Battle::BattleLevelInitReq>,
    Pair<Halberd::Battle::BattleLevelInitRsp, Stock::Halberd::Battle::BattleLevelInitRsp>,
    Pair<Halberd::Battle::BattleLevelFinishReq, Stock::Halberd::Battle::BattleLevelFinishReq>,
    Pair<Halberd::Battle::BattleFinishReq, Stock::Halberd::Battle::BattleFinishReq>,
    Pair<Halberd::User::UserInfo, Stock::Halberd::User::UserInfo>,
    Pair<Halberd::User::MultiGetUserInfoReq, Stock::Halberd::User::MultiGetUserInfoReq>,
    Pair<Halberd::User::MultiGetUserInfoRsp, Stock::Halberd::User::MultiGetUserInfoRsp>,
    Pair<Halberd::User::SetBasicUserInfoReq, Stock::Halberd::User::SetBasicUserInfoReq>,
    Pair<Halberd::User::RequestOtherUserBasicInfoRsp, Stock::Halberd::User::RequestOtherUserBasicInfoRsp>,
    Pair<Halberd::User::OtherUserBasicInfo, Stock::Halberd::User::OtherUserBasicInfo>,
    Pair<Halberd::User::AddOrUpdateClothStyleRsp, Stock::Halberd::User::AddOrUpdateClothStyleRsp>,
    Pair<Halberd::User::MultiSetRoleApperenceRsp, Stock::Halberd::User::MultiSetRoleApperenceRsp>,
    Pair<Halberd::User::RoleRewardRsp, Stock::Halberd::User::RoleRewardRsp>,
    Pair<Halberd::Dan::RequestPraisedInfoRsp, Stock::Halberd::Dan::RequestPraisedInfoRsp>,
    Pair<Halberd::Dan::RequestDanRewardRsp, Stock::Halberd::Dan::RequestDanRewardRsp>,
    Pair<Halberd::Dan::RequestBigDevilListRsp, Stock::Halberd::Dan::RequestBigDevilListRsp>,
    Pair<Halberd::Dan::UserDanInfo, Stock::Halberd::Dan::UserDanInfo>,
    Pair<Halberd::Bag::GetBagInfoRsp, Stock::Halberd::Bag::GetBagInfoRsp>,
    Pair<Halberd::Bag::PushItemChange, Stock::Halberd::Bag::PushItemChange>,
    Pair<Halberd::Bag::MultiMarkBagItemReadRsp, Stock::Halberd::Bag::MultiMarkBagItemReadRsp>,
    Pair<Halberd::Bag::PushCurrencyChange, Stock::Halberd::Bag::PushCurrencyChange>,
    Pair<Halberd::Bag::Items, Stock::Halberd::Bag::Items>,
    Pair<Halberd::Bag::AddClothesReq, Stock::Halberd::Bag::AddClothesReq>,
    Pair<Halberd::Battle::PushBattleFinishReq, Stock::Halberd::Battle::PushBattleFinishReq>,
    Pair<Halberd::Battle::PushBattleQuitReq, Stock::Halberd::Battle::PushBattleQuitReq>,
    Pair<Halberd::Battle::BattleFinishInfos, Stock::Halberd::Battle::BattleFinishInfos>,
    Pair<Halberd::Battle::BattleFinishMyInfo, Stock::Halberd::Battle::BattleFinishMyInfo>,
    Pair<Halberd::Battle::GetGameRecordRsp, Stock::Halberd::Battle::GetGameRecordRsp>,
    Pair<Halberd::Battle::GetUserRecordRsp, Stock::Halberd::Battle::GetUserRecordRsp>,
    Pair<Halberd::Battle::BattleStartTestReq, Stock::Halberd::Battle::BattleStartTestReq>,
    Pair<Halberd::Battle::CLBattleFinishTestReq, Stock::Halberd::Battle::CLBattleFinishTestReq>,
    Pair<Halberd::Battle::LCBattleFinishTestPush, Stock::Halberd::Battle::LCBattleFinishTestPush>,
    Pair<Halberd::User::BlockUserReq, Stock::Halberd::User::BlockUserReq>,
    Pair<Halberd::User::GetBlockListRsp, Stock::Halberd::User::GetBlockListRsp>,
    Pair<Halberd::User::NoviceGuideProgressRsp, Stock::Halberd::User::NoviceGuideProgressRsp>,
    Pair<Halberd::User::UpdatePhysicalLocationReq, Stock::Halberd::User::UpdatePhysicalLocationReq>,
    Pair<Halberd::User::SetPlayerStatusReq, Stock::Halberd::User::SetPlayerStatusReq>,
    Pair<Halberd::Account::AudioBody, Stock::Halberd::Account::AudioBody>,
    Pair<Halberd::Account::VideoBody, Stock::Halberd::Account::VideoBody>,
    Pair<Halberd::Account::ImageBody, Stock::Halberd::Account::ImageBody>,
    Pair<Halberd::Account::Message, Stock::Halberd::Account::Message>,
    Pair<Halberd::Account::SendUserMsgRequest, Stock::Halberd::Account::SendUserMsgRequest>,
    Pair<Halberd::Account::PushUserMsg, Stock::Halberd::Account::PushUserMsg>,
    Pair<Halberd::Account::SyncUserMsgResponse, Stock::Halberd::Account::SyncUserMsgResponse>,
    Pair<Halberd::Account::PullOldUserMsgResponse, Stock::Halberd::Account::PullOldUserMsgResponse>,
    Pair<Halberd::Account::SendUserMsgV2Req, Stock::Halberd::Account::SendUserMsgV2Req>,
    Pair<Halberd::Account::SyncUserMsgV2Rsp, Stock::Halberd::Account::SyncUserMsgV2Rsp>,
    Pair<Halberd::Account::UserMsgReciveAckV2Req, Stock::Halberd::Account::UserMsgReciveAckV2Req>,
    Pair<Halberd::Account::GetUserConversationListRsp, Stock::Halberd::Account::GetUserConversationListRsp>,
    Pair<Halberd::Account::SendGroupMsgResponse, Stock::Halberd::Account::SendGroupMsgResponse>,
    Pair<Halberd::Account::PushGroupMsg, Stock::Halberd::Account::PushGroupMsg>,
    Pair<Halberd::Account::SyncGroupMsgResponse, Stock::Halberd::Account::SyncGroupMsgResponse>,
    Pair<Halberd::Account::PullOldGroupMsgResponse, Stock::Halberd::Account::PullOldGroupMsgResponse>,
    Pair<Halberd::Account::PushRoomMsg, Stock::Halberd::Account::PushRoomMsg>,
    Pair<Halberd::Account::SyncRoomMsgRsp, Stock::Halberd::Account::SyncRoomMsgRsp>,
    Pair<Halberd::Account::DownstreamPacket, Stock::Halberd::Account::DownstreamPacket>,
    Pair<Halberd::Account::ExtraInfo, Stock::Halberd::Account::ExtraInfo>,
    Pair<Halberd::Account::UpstreamPacket, Stock::Halberd::Account::UpstreamPacket>,
    Pair<Halberd::Account::TokenInfo, Stock::Halberd::Account::TokenInfo>,
    Pair<Halberd::Account::ClientIpInfo, Stock::Halberd::Account::ClientIpInfo>,
    Pair<Halberd::Account::RetryInfo, Stock::Halberd::Account::RetryInfo>,
    Pair<Halberd::Account::BusiControl, Stock::Halberd::Account::BusiControl>>;
// Instantiates every typed test of this suite once per pair. No name generator is given, so
// googletest names the instances by their index, and a pair inserted in the middle renumbers those
// after it.
TYPED_TEST_SUITE(StockCompatibility, Pairs);

// Takes each random message through stock encoding, our decoding, our encoding and stock decoding.
// Comparing our bytes with the first encoding catches lost fields, a different field order and
// different varint lengths. The last step shows that the stock class reads our output back to the
// same content.
TYPED_TEST(StockCompatibility, SameBytesBothWays)
{
    using Ours = typename TypeParam::Ours;
    using StockMessage = typename TypeParam::Stock;
    // The hash of the full name gives each type its own sequence, which does not depend on the
    // other pairs or on the order in which the tests run.
    Filler filler(0xC0FFEE ^ std::hash<std::string>()(StockMessage::descriptor()->full_name()));
    // The filler is made outside the loop, so the forty rounds draw on along one sequence. Made
    // inside, it would start from the same seed and repeat one message forty times.
    for (int round = 0; round < 40; ++round)
    {
        // A new message each round, because Fill never clears and the lists of earlier rounds
        // would pile up.
        StockMessage stock;
        filler.Fill(stock, 0);
        const std::string written = stock.SerializeAsString();
        const std::vector<uint8_t> bytes(written.begin(), written.end());

        auto ours = Ours::Parser.ParseFrom(bytes);
        // A fatal check, since the lines below use the decoded message. It leaves the test body,
        // so the remaining rounds of this pair are not run.
        ASSERT_TRUE(ours.Ok()) << Quillo::Google::Protobuf::ParseErrorText(ours.error);
        // Checked apart from the bytes because MsgParser::Serialize sizes its stream by this
        // number before it writes.
        EXPECT_EQ(ours.message->CalculateSize(), static_cast<int32_t>(bytes.size()));
        const std::vector<uint8_t> again = ours.message->ToByteArray();
        // On a mismatch the stock message is printed as text, which shows the field values behind
        // the differing bytes.
        ASSERT_EQ(again, bytes) << stock.ShortDebugString();

        StockMessage reread;
        ASSERT_TRUE(reread.ParseFromArray(again.data(), static_cast<int>(again.size())));
        // The reread message is encoded again and compared as bytes, so a NaN field does not count
        // as a difference.
        EXPECT_EQ(reread.SerializeAsString(), written);
        // Hands the whole tree to the pools, sub-messages included. The handle is empty
        // afterwards, so this has to stay the last use of the message in the round.
        FrameworkHotfix::MsgHelper::Release(std::move(ours.message));
    }
}

// Every schema file's top-level messages are classes of ours (the pairs above build them).
TEST(Schema, MessagesByPackage)
{
    // One row per schema file, reached through the descriptor of any one message in it. A message
    // added to or removed from one of these files changes its number here and the total below.
    // Packet messages have no row and are not part of the sum.
    const struct
    {
        const google::protobuf::FileDescriptor* file;
        int messages;
    } packages[] = {
        {Stock::Halberd::Battle::BattleInitReq::descriptor()->file(), 34},
        {Stock::Halberd::User::UserInfo::descriptor()->file(), 52},
        {Stock::Halberd::Dan::UserDanInfo::descriptor()->file(), 19},
        {Stock::Halberd::Bag::Items::descriptor()->file(), 14},
        {Stock::Halberd::Account::Message::descriptor()->file(), 49},
    };
    int all = 0;
    for (const auto& package : packages)
    {
        // Adds the package name to a failure, since two differing counts alone would not tell
        // which row they belong to.
        SCOPED_TRACE(package.file->package());
        // Counts top-level messages only; types nested inside another message are not included.
        EXPECT_EQ(package.file->message_type_count(), package.messages);
        all += package.file->message_type_count();
    }
    // 34 + 52 + 19 + 14 + 49 = 168. The sum uses the counts read from the descriptors, not the
    // expected ones in the table.
    EXPECT_EQ(all, 168);
}

} // namespace
