// The account package (access envelope, chat messages), the battle result pushes and records, and
// the user package's block list and location: their wire vectors and text forms, and what decoding
// into pooled instances gives back to the pools.
#include "protocol/MessageTestSupport.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/account.msg.h"
#include "protocol/proto/battle.msg.h"
#include "protocol/proto/user.msg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace Halberd;
using namespace ProtocolTesting;
using FrameworkHotfix::MsgHelper;
using FrameworkHotfix::MsgPool;

// Gives the builders in the table one common return type. Ownership moves into the result, so the
// typed pointer is empty afterwards.
template <typename T> MsgPtr<IMessage> Erase(MsgPtr<T> m)
{
    return MsgPtr<IMessage>(std::move(m));
}

// The smallest useful chat message: a status from 1 to 127 encodes to two bytes, 0x48 (field 9,
// varint) and the value. Different statuses make the order of several messages visible.
MsgPtr<Account::Message> ChatMessage(uint32_t displayStatus)
{
    auto m = Make<Account::Message>();
    m->SetDisplayStatus(displayStatus);
    return m;
}

// Each case holds a name, a builder, the expected bytes and the expected text, with nullptr where
// no text is given. The builders are lambdas, so making the table creates no message. To read the
// bytes, a tag is the field number x 8 plus the wire type, 0 for a varint, 1 for eight fixed bytes
// and 2 for a length and its content: 0x1A is 26, so field 3 with a length.
std::vector<EncodeCase> WireCases()
{
    return {
        {"downstream codes are zig-zag",
         []
         {
             auto m = Make<Account::DownstreamPacket>();
             // Zig-zag maps -1 to 1 and 1 to 2, which keeps small negative codes at one byte; a
             // plain varint would need ten for -1.
             m->SetGwCode(-1);
             m->SetBizCode(1);
             return Erase(std::move(m));
         },
         {0x18, 0x01, 0x20, 0x02},
         nullptr},
        {"the envelope's gid is the package's one two-byte tag",
         []
         {
             auto m = Make<Account::UpstreamPacket>();
             // Field 16 with a length gives the tag 16 x 8 + 2 = 130, which no longer fits in
             // seven bits and is written as 0x82 0x01.
             m->SetGid("ab");
             return Erase(std::move(m));
         },
         {0x82, 0x01, 0x02, 'a', 'b'},
         nullptr},
        {"a present empty compression record",
         []
         {
             auto m = Make<Account::UpstreamPacket>();
             // A record that is set but empty is still written, as its tag and length 0. An absent
             // one writes nothing, so the two stay distinct on the wire.
             m->SetBusiControl(Make<Account::BusiControl>());
             return Erase(std::move(m));
         },
         {0x72, 0x00},
         nullptr},
        {"extra info flag",
         []
         {
             auto m = Make<Account::ExtraInfo>();
             m->SetHasClientInfo(true);
             return Erase(std::move(m));
         },
         {0x08, 0x01},
         "{hasClientInfo:True}"},
        {"token with two extension keys and no key",
         []
         {
             auto m = Make<Account::TokenInfo>();
             m->SetType(1);
             // Each entry is written with its own tag 0x1A and length 2, in list order. The
             // token's own key is left unset and prints as an empty list.
             for (uint32_t key : {1u, 2u})
                 m->ExtKey().emplace_back(Make<Account::ExtKeyInfo>())->SetKey(key);
             return Erase(std::move(m));
         },
         {0x08, 0x01, 0x1A, 0x02, 0x08, 0x01, 0x1A, 0x02, 0x08, 0x02},
         "{type:1,key:[],extKey:[{key:1,val:[]},{key:2,val:[]}]}"},
        {"a token's key prints masked",
         []
         {
             auto m = Make<Account::TokenInfo>();
             // The wire carries the key's real bytes; only the text form hides them. An empty key
             // prints as [] and not as ***, so the text still tells whether a key is there.
             m->SetKey(std::string("\x01\x02", 2));
             return Erase(std::move(m));
         },
         {0x12, 0x02, 0x01, 0x02},
         "{type:0,key:***,extKey:[]}"},
        {"a fresh envelope",
         [] { return Erase(Make<Account::UpstreamPacket>()); },
         {},
         "{seq:0,appId:0,quilloUin:0,qua:,serviceCmd:,deviceInfo:[],token:,ipInfo:,bizBuff:[],extra:[],flag:"
         "0,"
         "sessionId:0,retryInfo:,busiControl:,quilloUid:,gid:}"},
        {"a fresh compression record",
         [] { return Erase(Make<Account::BusiControl>()); },
         {},
         "{compFlag:0,lenBeforeComp:0,supportComp:False}"},
        {"a fresh chat message",
         [] { return Erase(Make<Account::Message>()); },
         {},
         "{fromGuid:,targetId:,msgSeq:0,msgId:0,sentTime:0,body:[],bodyType:0,sentMilliTs:0,displayStatus:"
         "0}"},
        {"display status alone", [] { return Erase(ChatMessage(1)); }, {0x48, 0x01}, nullptr},
        {"field 8, declared before 6 and 7, is written after them",
         []
         {
             auto m = Make<Account::Message>();
             // Set in the reverse of the wire order, so the expected bytes show that writing
             // follows the field numbers, 7 (0x38) before 8 (0x40), and not the order of the
             // calls.
             m->SetSentMilliTs(3);
             m->SetBodyType(2);
             return Erase(std::move(m));
         },
         {0x38, 0x02, 0x40, 0x03},
         nullptr},
        {"body bytes print as numbers between sentTime and bodyType",
         []
         {
             auto m = Make<Account::Message>();
             // The byte 0xFF must print as 255; read as a signed char it would print as -1.
             m->SetBody(std::string("\x01\x02\xFF", 3));
             return Erase(std::move(m));
         },
         {0x32, 0x03, 0x01, 0x02, 0xFF},
         "{fromGuid:,targetId:,msgSeq:0,msgId:0,sentTime:0,body:[1,2,255],bodyType:0,sentMilliTs:0,"
         "displayStatus:0}"},
        {"a fresh v2 send request",
         [] { return Erase(Make<Account::SendUserMsgV2Req>()); },
         {},
         "{appid:0,toGuid:[],fromGuid:,msgId:0,body:[],bodyType:0,riskManagerInfo:}"},
        {"the v2 request's msgId is field 4",
         []
         {
             auto m = Make<Account::SendUserMsgV2Req>();
             // The two send requests number this field differently, 4 here (0x20) and 5 in the
             // next case (0x28), so bytes of one cannot be read as the other.
             m->SetMsgId(1);
             return Erase(std::move(m));
         },
         {0x20, 0x01},
         nullptr},
        {"the first request's msgId is field 5",
         []
         {
             auto m = Make<Account::SendUserMsgRequest>();
             m->SetMsgId(1);
             return Erase(std::move(m));
         },
         {0x28, 0x01},
         nullptr},
        {"two receivers, one entry each",
         []
         {
             auto m = Make<Account::SendUserMsgV2Req>();
             // Strings cannot be packed, so the tag 0x12 is repeated for each receiver.
             m->ToGuid() = {"a", "b"};
             return Erase(std::move(m));
         },
         {0x12, 0x01, 'a', 0x12, 0x01, 'b'},
         "{appid:0,toGuid:[a,b],fromGuid:,msgId:0,body:[],bodyType:0,riskManagerInfo:}"},
        {"a fresh group sync response",
         [] { return Erase(Make<Account::SyncGroupMsgResponse>()); },
         {},
         "{appid:0,retCode:0,currGuid:,currMuid:0,targetGgid:,targetMgid:0,maxMsgSeq:0,msgs:[]}"},
        {"a fresh room push",
         [] { return Erase(Make<Account::PushRoomMsg>()); },
         {},
         "{appid:0,fromMuid:0,toMuid:0,mrid:0,msg:}"},
        {"a group reply's sequence number 300",
         []
         {
             auto m = Make<Account::SendGroupMsgResponse>();
             // 300 is 2 x 128 + 44. The low seven bits go first with the continuation bit set, 44
             // + 128 = 0xAC, followed by 0x02.
             m->SetMsgSeq(300);
             return Erase(std::move(m));
         },
         {0x40, 0xAC, 0x02},
         nullptr},
        {"a push prints its message after msg:",
         []
         {
             auto m = Make<Account::PushUserMsg>();
             // The nested message is written as tag 0x22, its length 2 and then its own two bytes.
             // In the text it stands in full after msg:, where an absent one leaves nothing.
             m->SetMsg(ChatMessage(1));
             return Erase(std::move(m));
         },
         {0x22, 0x02, 0x48, 0x01},
         "{appid:0,fromMuid:0,toMuid:0,msg:{fromGuid:,targetId:,msgSeq:0,msgId:0,sentTime:0,body:[],bodyType:"
         "0,"
         "sentMilliTs:0,displayStatus:1}}"},
        {"a conversation lists its latest messages",
         []
         {
             auto m = Make<Account::UserConversationInfo>();
             // Statuses 1 and 2 make the entries differ, so a reversed list would fail in both
             // bytes and text.
             m->LatestMsg().push_back(ChatMessage(1));
             m->LatestMsg().push_back(ChatMessage(2));
             return Erase(std::move(m));
         },
         {0x12, 0x02, 0x48, 0x01, 0x12, 0x02, 0x48, 0x02},
         "{peer:,latestMsg:[{fromGuid:,targetId:,msgSeq:0,msgId:0,sentTime:0,body:[],bodyType:0,sentMilliTs:"
         "0,"
         "displayStatus:1},{fromGuid:,targetId:,msgSeq:0,msgId:0,sentTime:0,body:[],bodyType:0,sentMilliTs:0,"
         "displayStatus:2}],unreadCount:0}"},
        {"room sync: the messages under 42, then the duration under 48",
         []
         {
             auto m = Make<Account::SyncRoomMsgRsp>();
             m->Msgs().push_back(ChatMessage(1));
             m->Msgs().push_back(ChatMessage(2));
             // The byte 0x48 has two meanings in this output: inside a message it is the display
             // status, and after the messages it is the reply's own field 9. Only the length of 2
             // before each message tells them apart.
             m->SetSyncDuration(5);
             return Erase(std::move(m));
         },
         {0x42, 0x02, 0x48, 0x01, 0x42, 0x02, 0x48, 0x02, 0x48, 0x05},
         nullptr},
        {"older group messages under 3A",
         []
         {
             auto m = Make<Account::PullOldGroupMsgResponse>();
             // The list is field 7 in this reply but field 8 in the room sync above; the decode
             // table checks that field 8 is not taken for it here.
             m->Msgs().push_back(ChatMessage(1));
             return Erase(std::move(m));
         },
         {0x3A, 0x02, 0x48, 0x01},
         nullptr},
        {"result entry: fields 16 to 21 behind two-byte tags",
         []
         {
             auto m = Make<Battle::BattleFinishInfos>();
             // Number lists are packed: tag, byte count, then the values, so {1} becomes 0x82
             // 0x01, 0x01, 0x01. The single values after it have varint tags, from 17 x 8 = 136
             // (0x88 0x01) to 20 x 8 = 160 (0xA0 0x01).
             m->MedalList() = {1};
             m->SetBattleTeam(2);
             m->SetIsAi(true);
             m->SetCurScore(3);
             m->SetDemonRank(4);
             m->PlayerStates() = {5};
             return Erase(std::move(m));
         },
         {0x82, 0x01, 0x01, 0x01, 0x88, 0x01, 0x02, 0x90, 0x01, 0x01,
          0x98, 0x01, 0x03, 0xA0, 0x01, 0x04, 0xAA, 0x01, 0x01, 0x05},
         nullptr},
        {"own progress: the game mode behind a two-byte tag",
         []
         {
             auto m = Make<Battle::BattleFinishMyInfo>();
             // Field 16 as a varint gives 0x80 0x01; the medal list above has the same field
             // number but wire type 2, hence 0x82 0x01.
             m->SetGameMode(4);
             return Erase(std::move(m));
         },
         {0x80, 0x01, 0x04},
         nullptr},
        {"a result push without own progress",
         [] { return Erase(Make<Battle::PushBattleFinishReq>()); },
         {},
         "{finishInfos:[],myInfo:,battleId:0}"},
        {"block request",
         []
         {
             auto m = Make<User::BlockUserReq>();
             m->SetUid(1);
             m->SetTargetUid(2);
             return Erase(std::move(m));
         },
         {0x08, 0x01, 0x10, 0x02},
         "{uid:1,targetUid:2}"},
        {"location with longitude 0",
         []
         {
             auto m = Make<User::UpdatePhysicalLocationReq>();
             m->SetUid(1);
             // A double takes eight bytes, lowest first, so 0.5 ends in 0xE0, 0x3F. The longitude
             // keeps its default 0 and is not written.
             m->SetLatitude(0.5);
             return Erase(std::move(m));
         },
         {0x08, 0x01, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F},
         nullptr},
        {"location with longitude -0 writes the same",
         []
         {
             auto m = Make<User::UpdatePhysicalLocationReq>();
             m->SetUid(1);
             // -0.0 compares equal to 0.0 although its sign bit is set. It is left out like a
             // plain zero; a test on the bits would write the field.
             m->SetLongitude(-0.0);
             m->SetLatitude(0.5);
             return Erase(std::move(m));
         },
         {0x08, 0x01, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F},
         nullptr},
    };
}

TEST(ChatAndResultMessages, EncodeToTheSchemaBytesAndText)
{
    ExpectEncodings(WireCases());
}

// Each case holds a name, the decoder, the input, the expected text or nullptr, and the bytes
// expected when the result is encoded again. The last list differs from the input where decoding
// changes something. Unknown fields are dropped, as with 0x20 0x07 in the v2 sync reply. Lists
// sent one value at a time come back packed: 0x58 0x07, field 11 as a varint, returns as 0x5A 0x01
// 0x07.
const std::vector<DecodeCase> kDecodeCases = {
    {"zig-zag codes come back",
     Decode<Account::DownstreamPacket>,
     {0x18, 0x01, 0x20, 0x02},
     "{seq:0,quilloUin:0,gwCode:-1,bizCode:1,serviceCmd:,bizBuff:[],extra:[],gwErrMsg:,quilloUid:,"
     "busiControl:}",
     {0x18, 0x01, 0x20, 0x02}},
    {"field 4 of the v2 sync reply is skipped",
     Decode<Account::SyncUserMsgV2Rsp>,
     {0x08, 0x01, 0x20, 0x07, 0x28, 0x05},
     "{appid:1,retCode:0,guid:,maxMsgSeq:5,msgs:[],maxRecivedSeq:0}",
     {0x08, 0x01, 0x28, 0x05}},
    {"room sync messages and duration in order",
     Decode<Account::SyncRoomMsgRsp>,
     {0x42, 0x02, 0x48, 0x01, 0x42, 0x02, 0x48, 0x02, 0x48, 0x05},
     nullptr,
     {0x42, 0x02, 0x48, 0x01, 0x42, 0x02, 0x48, 0x02, 0x48, 0x05}},
    {"older group messages under 42 are an unknown field 8",
     Decode<Account::PullOldGroupMsgResponse>,
     {0x42, 0x02, 0x48, 0x01},
     "{appid:0,retCode:0,currGuid:,currMuid:0,targetGgid:,targetMgid:0,msgs:[]}",
     {}},
    {"unpacked clothes, medals and states read into the packed lists",
     Decode<Battle::BattleFinishInfos>,
     {0x58, 0x07, 0x80, 0x01, 0x09, 0xA8, 0x01, 0x06},
     nullptr,
     {0x5A, 0x01, 0x07, 0x82, 0x01, 0x01, 0x09, 0xAA, 0x01, 0x01, 0x06}},
    {"a result push without own progress decodes with it absent",
     Decode<Battle::PushBattleFinishReq>,
     {0x18, 0x07},
     "{finishInfos:[],myInfo:,battleId:7}",
     {0x18, 0x07}},
};

TEST(ChatAndResultMessages, DecodeTheSchemaBytes)
{
    ExpectDecodings(kDecodeCases);
}

// Lets a case compare the whole content of a message at once, so a leftover field shows up without
// being named.
Bytes Encoded(const IMessage& message)
{
    return message.ToByteArray();
}

// Decoding into a used, pooled instance: what it held goes back to the pools first, and the result
// is what the input holds and nothing else.
struct ResetCase
{
    // Added to the failure output through the trace in the loop below.
    const char* name;
    // Returns void because a failing ASSERT leaves the function it stands in with a plain return.
    // It ends that case only, and the loop goes on to the next.
    std::function<void()> run;
};

// The pools are shared by everything in the process, so the cases compare free counts with one
// taken just before decoding and never with a fixed number.
const std::vector<ResetCase> kResetCases = {
    {"a twice-present token ends as the second",
     []
     {
         auto envelope = Make<Account::UpstreamPacket>();
         // Field 7 comes twice. The first token is nine bytes long, with type 1, key x and one
         // extension key; the second holds only type 2. Standard protobuf would merge the two and
         // keep the key, but here the second replaces the first, so the key and the list must be
         // empty.
         const Bytes input = {0x3A, 0x09, 0x08, 0x01, 0x12, 0x01, 'x', 0x1A,
                              0x02, 0x08, 0x05, 0x3A, 0x02, 0x08, 0x02};
         ASSERT_EQ(envelope->MergeFrom(input), ParseError::None);
         ASSERT_NE(envelope->Token(), nullptr);
         EXPECT_EQ(envelope->Token()->ToString(), "{type:2,key:[],extKey:[]}");
     }},
    {"an input without the token gives the held one back",
     []
     {
         auto envelope = Make<Account::UpstreamPacket>();
         envelope->SetToken(Make<Account::TokenInfo>());
         // Counted after both Make calls, since those may take instances out of the pool
         // themselves.
         const size_t before = MsgPool::FreeCount<Account::TokenInfo>();
         // The input holds field 1 only. MergeFrom does not keep what the instance held before, so
         // the token must go.
         ASSERT_EQ(envelope->MergeFrom(Bytes{0x08, 0x01}), ParseError::None);
         EXPECT_EQ(envelope->Token(), nullptr);
         EXPECT_EQ(MsgPool::FreeCount<Account::TokenInfo>(), before + 1);
     }},
    {"a twice-present pushed message ends as the second",
     []
     {
         auto push = Make<Account::PushUserMsg>();
         // The first message holds only the string a in field 1, the second only status 3.
         // Anything left of the first would put 0x0A 0x01 in front of the expected bytes.
         const Bytes input = {0x22, 0x03, 0x0A, 0x01, 'a', 0x22, 0x02, 0x48, 0x03};
         ASSERT_EQ(push->MergeFrom(input), ParseError::None);
         ASSERT_NE(push->Msg(), nullptr);
         EXPECT_EQ(Encoded(*push->Msg()), (Bytes{0x48, 0x03}));
     }},
    {"a sync reply gives its held messages back and holds the input's in order",
     []
     {
         auto reply = Make<Account::SyncUserMsgResponse>();
         // Three held messages against two in the input, so the free count must change by one;
         // equal numbers would hide a missing return.
         for (uint32_t i = 0; i < 3; ++i)
             reply->Msgs().push_back(ChatMessage(i));
         const size_t before = MsgPool::FreeCount<Account::Message>();
         ASSERT_EQ(reply->MergeFrom(Bytes{0x32, 0x02, 0x48, 0x07, 0x32, 0x02, 0x48, 0x08}), ParseError::None);
         // Three back, two taken out again for the input's messages.
         EXPECT_EQ(MsgPool::FreeCount<Account::Message>(), before + 1);
         // Stops the case before the indexing below could reach past the end of a short list.
         ASSERT_EQ(reply->Msgs().size(), 2u);
         EXPECT_EQ(reply->Msgs()[0]->DisplayStatus(), 7u);
         EXPECT_EQ(reply->Msgs()[1]->DisplayStatus(), 8u);
     }},
    {"a group sync reply gives its three messages back",
     []
     {
         auto reply = Make<Account::SyncGroupMsgResponse>();
         for (uint32_t i = 0; i < 3; ++i)
             reply->Msgs().push_back(ChatMessage(i));
         const size_t before = MsgPool::FreeCount<Account::Message>();
         // This input has no messages, so none is taken out again and the count rises by the full
         // three.
         ASSERT_EQ(reply->MergeFrom(Bytes{0x08, 0x01}), ParseError::None);
         EXPECT_EQ(MsgPool::FreeCount<Account::Message>(), before + 3);
         EXPECT_TRUE(reply->Msgs().empty());
     }},
    {"a conversation list gives back each conversation and its latest messages",
     []
     {
         auto reply = Make<Account::GetUserConversationListRsp>();
         for (int i = 0; i < 2; ++i)
         {
             // The reference is used only within this pass; the next emplace_back may move the
             // vector's elements.
             auto& conversation = reply->Conversations().emplace_back(Make<Account::UserConversationInfo>());
             conversation->LatestMsg().push_back(ChatMessage(1));
             conversation->LatestMsg().push_back(ChatMessage(2));
         }
         const size_t conversations = MsgPool::FreeCount<Account::UserConversationInfo>();
         // Two conversations with two messages each: releasing a conversation must also release
         // what it holds, so 2 and 4 are expected back.
         const size_t messages = MsgPool::FreeCount<Account::Message>();
         ASSERT_EQ(reply->MergeFrom(Bytes{0x08, 0x04}), ParseError::None);
         EXPECT_TRUE(reply->Conversations().empty());
         EXPECT_EQ(MsgPool::FreeCount<Account::UserConversationInfo>(), conversations + 2);
         EXPECT_EQ(MsgPool::FreeCount<Account::Message>(), messages + 4);
     }},
    {"a block list decoded twice holds the second stream's users only",
     []
     {
         auto reply = Make<User::GetBlockListRsp>();
         ASSERT_EQ(reply->MergeFrom(Bytes{0x1A, 0x02, 0x08, 0x01, 0x1A, 0x02, 0x08, 0x02}), ParseError::None);
         ASSERT_EQ(reply->BlockList().size(), 2u);
         // Counted after the first decode, when two users are held. The second decode gives both
         // back and takes one for uid 3, which leaves one more free than before.
         const size_t before = MsgPool::FreeCount<User::UserInfo>();
         ASSERT_EQ(reply->MergeFrom(Bytes{0x1A, 0x02, 0x08, 0x03}), ParseError::None);
         ASSERT_EQ(reply->BlockList().size(), 1u);
         EXPECT_EQ(reply->BlockList()[0]->Uid(), 3u);
         EXPECT_EQ(MsgPool::FreeCount<User::UserInfo>(), before + 1);
     }},
    {"a location decoded from a uid alone, then cleared, is 0",
     []
     {
         auto request = Make<User::UpdatePhysicalLocationReq>();
         // Both values are non-zero beforehand, so the zeros below can only come from the reset;
         // the input carries nothing but the uid.
         request->SetLongitude(12.5);
         request->SetLatitude(-3.0);
         ASSERT_EQ(request->MergeFrom(Bytes{0x08, 0x01}), ParseError::None);
         EXPECT_EQ(request->Longitude(), 0.0);
         EXPECT_EQ(request->Latitude(), 0.0);
         // Set again so that Clear has a value to remove, apart from the reset done by decoding.
         request->SetLatitude(1.0);
         request->Clear();
         EXPECT_EQ(request->Latitude(), 0.0);
     }},
    {"a game record's two results come from the pool",
     []
     {
         auto held = Make<Battle::Record>();
         // Kept only to compare addresses. Once the record is released this pointer owns nothing
         // and must not be read through.
         const Battle::Record* pooled = held.get();
         // Puts at least one record in the pool, so the decoding below has an instance to reuse.
         MsgHelper::Release(std::move(held));
         auto reply = Make<Battle::GetGameRecordRsp>();
         // The outer field 3 is eight bytes long and holds two records of four bytes each, tag
         // 0x2A, length 2 and a uid.
         ASSERT_EQ(reply->MergeFrom(Bytes{0x1A, 0x08, 0x2A, 0x02, 0x08, 0x01, 0x2A, 0x02, 0x08, 0x02}),
                   ParseError::None);
         ASSERT_NE(reply->GameData(), nullptr);
         ASSERT_EQ(reply->GameData()->Records().size(), 2u);
         EXPECT_EQ(reply->GameData()->Records()[0]->Uid(), 1u);
         EXPECT_EQ(reply->GameData()->Records()[1]->Uid(), 2u);
         // Either record may be the reused one, so the check does not depend on the order in which
         // the pool hands out instances.
         const bool fromPool = reply->GameData()->Records()[0].get() == pooled ||
                               reply->GameData()->Records()[1].get() == pooled;
         EXPECT_TRUE(fromPool);
     }},
};

TEST(ChatAndResultMessages, DecodingIntoPooledInstancesReturnsWhatTheyHeld)
{
    for (const ResetCase& c : kResetCases)
    {
        // Expectations fail inside the lambdas, so the case's name is attached here for the length
        // of one pass.
        SCOPED_TRACE(c.name);
        c.run();
    }
}

} // namespace
