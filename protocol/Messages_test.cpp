// The schema's wire vectors and text forms, and the decoding contract: reset-then-read, replaced
// sub-messages, packed and unpacked lists, skipped unknown fields.
#include "protocol/MessageTestSupport.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/bag.msg.h"
#include "protocol/proto/battle.msg.h"
#include "protocol/proto/dan.msg.h"
#include "protocol/proto/user.msg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace Halberd;
using namespace ProtocolTesting;
using FrameworkHotfix::MsgHelper;

// Each row builds a message and gives the bytes, and mostly the text, it must produce. A tag is
// the field number times 8 plus the wire type, as a varint: field 15 with type 2 is 122, the
// single byte 7A, while field 16 with type 0 is 128 and needs two, 80 01.
std::vector<EncodeCase> EncodeCases()
{
    return {
        {"leave request with one user is field 15's one-byte tag",
         []
         {
             auto m = Make<Battle::G2LUserLeaveGameReq>();
             auto user = Make<Battle::BattleUserInfo>();
             user->SetUid(7);
             // The list takes ownership; `user` is null afterwards.
             m->Users().push_back(std::move(user));
             // The handle is converted to the base type so that all rows share one signature;
             // IMessage's virtual destructor makes deleting through it correct.
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x7A, 0x02, 0x08, 0x07},
         "{battleId:0,conferenceId:0,users:[{uid:7,campInfos:}]}"},
        {"battle init without aiAmount",
         []
         {
             auto m = Make<Battle::BattleInitReq>();
             // Only battleId is set. aiAmount stays at its default, which costs no bytes but still
             // shows in the text.
             m->SetBattleId(5);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0x05},
         "{battleId:5,aiAmount:0}"},
        {"record: two-byte tags from field 16, empty lists and false booleans absent",
         []
         {
             auto m = Make<Battle::Record>();
             m->SetUid(3);
             // Field 16 gives 80 01 01. The packed levelIds follow as field 17, 8A 01, with length
             // 1 and value 2, then gainScore as field 18, 90 01 01.
             m->SetEnliminationLevelCount(1);
             m->LevelIds().push_back(2);
             m->SetGainScore(true);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0x03, 0x80, 0x01, 0x01, 0x8A, 0x01, 0x01, 0x02, 0x90, 0x01, 0x01},
         "{uid:3,isAI:False,win:0,rank:0,quitTime:0,battleGroup:0,lobbyTeam:0,accomplishStatus:0,battleTeam:"
         "0,"
         "isMvpOrSvp:False,gameAppraise:,medalList:[],settlement:False,playerStates:[],gainReward:False,"
         "enliminationLevelCount:1,levelIds:[2],gainScore:True}"},
        {"camp with packed uids",
         []
         {
             auto m = Make<Battle::BattleCamp>();
             m->SetCampId(2);
             // Both uids share one record: 12 is the tag, 02 the length in bytes, then 05 and 07.
             m->Uids() = {5, 7};
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0x02, 0x12, 0x02, 0x05, 0x07},
         "{campId:2,uids:[5,7]}"},
        {"multi-get with uids 1 and 2 and no flag",
         []
         {
             auto m = Make<User::MultiGetUserInfoReq>();
             m->Uids() = {1, 2};
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x0A, 0x02, 0x01, 0x02},
         "{uids:[1,2],flag:0}"},
        {"multi-get with nothing encodes nothing",
         [] { return MsgPtr<IMessage>(Make<User::MultiGetUserInfoReq>()); },
         {},
         "{uids:[],flag:0}"},
        {"role with packed level rewards",
         []
         {
             auto m = Make<User::RoleInfo>();
             m->SetRoleId(10);
             // Tag 32 is field 6 with type 2, and the three one-byte values make a length of 3.
             m->LevelReward() = {1, 2, 3};
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0x0A, 0x32, 0x03, 0x01, 0x02, 0x03},
         nullptr},
        {"basic info: uid 16 and unlockNum 17 behind two-byte tags",
         []
         {
             auto m = Make<User::BasicUserInfo>();
             m->SetUid(5);
             m->SetUnlockNum(1);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x80, 0x01, 0x05, 0x88, 0x01, 0x01},
         nullptr},
        {"basic info: negative zero is not written, a location is",
         []
         {
             auto m = Make<User::BasicUserInfo>();
             // Negative zero equals zero, so it counts as the default and takes no bytes, yet the
             // text shows its sign.
             m->SetLongitude(-0.0);
             // Tag 59 is field 11 with type 1. The double 0.5 is 3FE0000000000000 in hex and goes
             // out lowest byte first, hence E0 3F at the end.
             m->SetLatitude(0.5);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x59, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F},
         "{nickname:,headImageUrl:,headImageId:0,sex:0,currentRoleId:0,location:,exp:0,level:0,lastLogonTime:"
         "0,"
         "longitude:-0,latitude:0.5,characterLabel:,fashionValue:0,popularityValue:0,bornTime:0,uid:0,"
         "unlockNum:0,matchData:[]}"},
        {"a NaN double is written",
         []
         {
             auto m = Make<User::OtherUserBasicInfo>();
             // NaN is unequal to everything, zero included, so it must not be taken for a default
             // and dropped.
             m->SetLongitude(std::numeric_limits<double>::quiet_NaN());
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x39, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F},
         nullptr},
        {"doubles print with 15 significant digits",
         []
         {
             auto m = Make<User::OtherUserBasicInfo>();
             // The nearest double to 116.397 is not exact; 17 digits could show the difference, 15
             // give back the short form.
             m->SetLatitude(116.397);
             // Set after the latitude but written before it: field 6 (30) precedes field 8 (41)
             // whatever the order of the setters.
             m->SetOpenBigDevilEffect(true);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x30, 0x01, 0x41, 0xC5, 0x20, 0xB0, 0x72, 0x68, 0x19, 0x5D, 0x40},
         "{nickname:,headImageUrl:,headImageId:0,sex:0,level:0,openBigDevilEffect:True,longitude:0,"
         "latitude:116.397}"},
        {"appearance: clothes before behaviours, empty entries as tag and zero length",
         []
         {
             auto m = Make<User::ApperenceInfo>();
             // Filled in the opposite order to the output, to show that field numbers decide it.
             // Each empty item still writes its tag and a zero length, or the list would lose an
             // element.
             m->Behaviors().push_back(Make<User::ApperenceItem>());
             m->Clothes().push_back(Make<User::ApperenceItem>());
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x0A, 0x00, 0x12, 0x00},
         "{clothes:[{id:0,typeId:0}],behaviors:[{id:0,typeId:0}]}"},
        {"item with only read set",
         []
         {
             auto m = Make<Bag::ItemEx>();
             m->SetRead(true);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x30, 0x01},
         "{id:0,typeId:0,cnt:0,expiredTime:0,updateTime:0,read:True}"},
        {"a negative getItemWay takes ten bytes",
         []
         {
             auto m = Make<Bag::PushItemChange>();
             // A negative int32 is sign-extended to 64 bits. Nine bytes of seven bits carry 63 of
             // them, and the last bit needs a tenth byte, 01.
             m->SetGetItemWay(-1);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         "{getItemWay:-1,itemEx:[]}"},
        {"item at its defaults", [] { return MsgPtr<IMessage>(Make<Bag::Item>()); }, {}, "{id:0,cnt:0}"},
        {"a reward type without a member is written and printed as its number",
         []
         {
             auto m = Make<Dan::DanRewardInfo>();
             // No member has the value 7, so AppendEnum gets no name and prints the number.
             m->SetRewardType(static_cast<Dan::DanRewardType>(7));
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x10, 0x07},
         "{uid:0,rewardType:7,rewardId:0,rewardTime:0}"},
        {"a reward type with a member prints its name",
         []
         {
             auto m = Make<Dan::DanRewardInfo>();
             // The wire carries the member's number, 2, and only the text uses its name.
             m->SetRewardType(Dan::DanRewardType::Season);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x10, 0x02},
         "{uid:0,rewardType:Season,rewardId:0,rewardTime:0}"},
        {"a present but empty sub-message is its tag and zero length",
         []
         {
             auto m = Make<Battle::BattleUserInfo>();
             m->SetUid(9);
             // Presence counts for sub-messages, not content: 12 00 tells the reader that an empty
             // record was set, while the next row, without it, writes no bytes.
             m->SetCampInfos(Make<Battle::BattleCampInfo>());
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0x09, 0x12, 0x00},
         "{uid:9,campInfos:{campId:0,conferenceId:0}}"},
        {"an absent sub-message prints nothing after its key",
         []
         {
             auto m = Make<Battle::BattleUserInfo>();
             m->SetUid(9);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0x09},
         "{uid:9,campInfos:}"},
        {"the join token prints masked",
         []
         {
             auto m = Make<Battle::G2LUserJoinGameReq>();
             m->SetUid(1);
             // Masking applies to the text alone; the bytes still carry the token in full.
             m->SetUserToken("tok");
             // 65535 in groups of seven bits, lowest first, is 7F, 7F and 3, which with
             // continuation bits becomes FF FF 03.
             m->SetFlag(0xFFFF);
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x08, 0x01, 0x1A, 0x03, 't', 'o', 'k', 0x20, 0xFF, 0xFF, 0x03},
         "{uid:1,battleId:0,userToken:***,flag:65535,conferenceId:0}"},
        {"device ids print masked, an empty one prints empty",
         []
         {
             auto m = Make<User::AccountMobile>();
             m->SetUdid("device");
             // Field 9, so its 4A record follows os, field 6, although it is set first. The text
             // masks udid and clientIp and leaves os readable.
             m->SetClientIp("10.0.0.1");
             m->SetOs("android");
             return MsgPtr<IMessage>(std::move(m));
         },
         {0x0A, 0x06, 'd', 'e',  'v',  'i', 'c', 'e', 0x32, 0x07, 'a', 'n', 'd', 'r',
          'o',  'i',  'd', 0x4A, 0x08, '1', '0', '.', '0',  '.',  '0', '.', '1'},
         "{udid:***,openId:,channelid:,subchannelid:,platform:,os:android,model:,network:,clientIp:***,"
         "display:}"},
    };
}

TEST(Messages, EncodeToTheSchemaBytesAndText)
{
    // Besides bytes and text, the helper checks that CalculateSize equals the length of the bytes.
    ExpectEncodings(EncodeCases());
}

// Each row decodes its input, then compares the text and the bytes of encoding the result again.
// Those bytes differ from the input where it was not in the writer's form: camp uids sent as 10 05
// and 10 07 around the campId come back as one packed record behind it, 08 02 12 02 05 07.
const std::vector<DecodeCase> kDecodeCases = {
    {"zero bytes give an empty user record",
     Decode<User::UserInfo>,
     {},
     "{uid:0,basicUserInfo:,experienceInfo:,economicInfo:,playerStatus:,roleInfos:[],accountMobile:,"
     "userDanInfoKnockout:,popularityInfo:,userDanInfoCompete:}",
     {}},
    {"a fresh dan record",
     Decode<Dan::UserDanInfo>,
     {},
     "{danInfo:,openBigDevilEffect:False,rewardList:[]}",
     {}},
    {"a fresh bag", Decode<Bag::BagInfo>, {}, "{uid:0,clothes:[],behaviors:[],itemEx:[]}", {}},
    {"a praise reply without times", Decode<Dan::RequestPraiseRsp>, {}, "{retCode:0,errMsg:,times:}", {}},
    {"uids unpacked, then packed",
     Decode<User::MultiGetUserInfoReq>,
     {0x08, 0x03, 0x0A, 0x01, 0x04},
     "{uids:[3,4],flag:0}",
     {0x0A, 0x02, 0x03, 0x04}},
    {"camp uids one per field",
     Decode<Battle::BattleCamp>,
     {0x10, 0x05, 0x08, 0x02, 0x10, 0x07},
     "{campId:2,uids:[5,7]}",
     {0x08, 0x02, 0x12, 0x02, 0x05, 0x07}},
    {"level rewards unpacked and packed",
     Decode<User::RoleInfo>,
     {0x30, 0x05, 0x32, 0x01, 0x06},
     "{roleId:0,apperenceInfo:,unlocked:False,exp:0,level:0,levelReward:[5,6],styleInfos:[],styleId:0}",
     {0x32, 0x02, 0x05, 0x06}},
    {"marked bag items in both forms, in input order",
     Decode<Bag::MultiMarkBagItemReadReq>,
     {0x12, 0x02, 0x09, 0x08, 0x10, 0x01},
     "{uid:0,clothes:[9,8,1]}",
     {0x12, 0x03, 0x09, 0x08, 0x01}},
    {"item changes hold clothes records",
     Decode<Bag::PushItemChange>,
     {0x08, 0x01, 0x12, 0x04, 0x08, 0x05, 0x10, 0x07},
     "{getItemWay:1,itemEx:[{id:5,typeId:7,gainTime:0,read:False}]}",
     {0x08, 0x01, 0x12, 0x04, 0x08, 0x05, 0x10, 0x07}},
    {"a negative getItemWay comes back",
     Decode<Bag::PushItemChange>,
     {0x08, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
     "{getItemWay:-2,itemEx:[]}",
     {0x08, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    {"a reward type without a member is kept",
     Decode<Dan::DanRewardInfo>,
     {0x10, 0x07},
     "{uid:0,rewardType:7,rewardId:0,rewardTime:0}",
     {0x10, 0x07}},
    {"two-byte tags in any order",
     Decode<User::BasicUserInfo>,
     {0x88, 0x01, 0x02, 0x80, 0x01, 0x05, 0x40, 0x03},
     "{nickname:,headImageUrl:,headImageId:0,sex:0,currentRoleId:0,location:,exp:0,level:3,lastLogonTime:0,"
     "longitude:0,latitude:0,characterLabel:,fashionValue:0,popularityValue:0,bornTime:0,uid:5,unlockNum:2,"
     "matchData:[]}",
     {0x40, 0x03, 0x80, 0x01, 0x05, 0x88, 0x01, 0x02}},
    {"a second occurrence of a sub-message replaces the first",
     Decode<User::AddOrUpdateClothStyleRsp>,
     {0x22, 0x05, 0x08, 0x01, 0x12, 0x01, 'a', 0x22, 0x02, 0x08, 0x02},
     "{retCode:0,errMsg:,roleId:0,styleInfos:{id:2,name:,apperenceInfo:}}",
     {0x22, 0x02, 0x08, 0x02}},
    {"a later scalar overwrites an earlier one",
     Decode<Battle::BattleInitReq>,
     {0x08, 0x01, 0x08, 0x02},
     nullptr,
     {0x08, 0x02}},
    {"unknown numbers, wrong wire types and groups are skipped and dropped",
     Decode<Battle::BattleInitReq>,
     {0x08, 0x05, 0x48, 0x01, 0x0D, 0x01, 0x02, 0x03, 0x04, 0x12, 0x01, 0x07, 0x5B,
      0x08, 0x01, 0x5C, 0x61, 1,    2,    3,    4,    5,    6,    7,    8},
     "{battleId:5,aiAmount:0}",
     {0x08, 0x05}},
};

// The last row takes every branch of SkipField that can succeed: 48 is an unknown varint, 0D field
// 1 as four fixed bytes, 12 a one-byte record, 5B to 5C a group with a field inside, and 61 eight
// fixed bytes. Only the leading 08 05 survives.
TEST(Messages, DecodeTheSchemaBytes)
{
    ExpectDecodings(kDecodeCases);
}

// Encodes a user with a profile and two roles, each with an appearance holding one clothes item.
// Decoding it fills an instance with records of several types at several depths, which the next
// decode has to give back.
Bytes UserWithProfileAndRoles()
{
    auto user = MsgHelper::Acquire<User::UserInfo>();
    user->SetUid(11);
    user->SetBasicUserInfo(MsgHelper::Acquire<User::BasicUserInfo>());
    user->BasicUserInfo()->SetNickname("ann");
    user->BasicUserInfo()->SetLongitude(1.5);
    for (uint32_t role = 1; role <= 2; ++role)
    {
        // The reference stays valid because the list does not grow again before this pass of the
        // loop ends.
        auto& info = user->RoleInfos().emplace_back(MsgHelper::Acquire<User::RoleInfo>());
        info->SetRoleId(role);
        info->SetApperenceInfo(MsgHelper::Acquire<User::ApperenceInfo>());
        // An item at its defaults is enough: it encodes as an empty entry, and decoding creates a
        // record for it.
        info->ApperenceInfo()->Clothes().push_back(MsgHelper::Acquire<User::ApperenceItem>());
    }
    // The bytes are taken first, since Release gives the message away.
    const Bytes bytes = user->ToByteArray();
    MsgHelper::Release(std::move(user));
    return bytes;
}

TEST(Messages, DecodingIntoAUsedInstanceEqualsDecodingIntoAFreshOne)
{
    const Bytes first = UserWithProfileAndRoles();
    // 08 0C is the uid; 2A 02 opens field 5 with two bytes, 20 01, which set its field 4 to 1.
    const Bytes second = {0x08, 0x0C, 0x2A, 0x02, 0x20, 0x01}; // uid 12, a team leader's status

    // Built outside the pool, so it cannot carry anything over and serves as the reference.
    auto fresh = std::make_unique<User::UserInfo>();
    ASSERT_EQ(fresh->MergeFrom(second), ParseError::None);

    auto used = MsgHelper::Acquire<User::UserInfo>();
    ASSERT_EQ(used->MergeFrom(first), ParseError::None);
    ASSERT_NE(used->BasicUserInfo(), nullptr);
    // Kept only to compare addresses at the end; the second decode gives the record away, so it
    // must not be read through this pointer.
    const User::BasicUserInfo* profile = used->BasicUserInfo();
    // Counted after the first decode, which itself draws records from these pools, so that the
    // differences below come from the second decode alone.
    const size_t profiles = FrameworkHotfix::MsgPool::FreeCount<User::BasicUserInfo>();
    const size_t roles = FrameworkHotfix::MsgPool::FreeCount<User::RoleInfo>();
    const size_t items = FrameworkHotfix::MsgPool::FreeCount<User::ApperenceItem>();

    ASSERT_EQ(used->MergeFrom(second), ParseError::None);
    EXPECT_EQ(used->ToString(), fresh->ToString());
    // The second input is already in the writer's form, so encoding must return it byte for byte,
    // with nothing of the first user mixed in.
    EXPECT_EQ(used->ToByteArray(), second);
    // Absent from the second input, so the sub-message must be gone, not merely emptied.
    EXPECT_EQ(used->BasicUserInfo(), nullptr);
    // The old tree went back to its pools, the records first out of them being the ones released.
    EXPECT_EQ(FrameworkHotfix::MsgPool::FreeCount<User::BasicUserInfo>(), profiles + 1);
    // One for each role in the first input.
    EXPECT_EQ(FrameworkHotfix::MsgPool::FreeCount<User::RoleInfo>(), roles + 2);
    // The items sit two levels below the roles' list, so this shows that the release reaches down
    // the whole tree.
    EXPECT_EQ(FrameworkHotfix::MsgPool::FreeCount<User::ApperenceItem>(), items + 2);
    // The handle returned by Acquire is dropped at once, which frees the message instead of
    // pooling it, so each pass leaves one fewer until a single record remains.
    while (FrameworkHotfix::MsgPool::FreeCount<User::BasicUserInfo>() > 1)
        MsgHelper::Acquire<User::BasicUserInfo>();
    // That record must be the very object the second decode released.
    EXPECT_EQ(MsgHelper::Acquire<User::BasicUserInfo>().get(), profile);
}

TEST(Messages, DecodingAgainResetsDoublesAndLists)
{
    auto profile = MsgHelper::Acquire<User::BasicUserInfo>();
    profile->SetLocation("here");
    profile->SetLongitude(3.25);
    profile->SetLatitude(-1.0);
    profile->MatchData().push_back(MsgHelper::Acquire<User::MatchDataInfo>());
    // 80 01 05 sets only the uid, field 16, so everything filled in above must be back at its
    // default.
    ASSERT_EQ(profile->MergeFrom(Bytes{0x80, 0x01, 0x05}), ParseError::None);
    EXPECT_EQ(profile->Longitude(), 0.0);
    EXPECT_EQ(profile->Latitude(), 0.0);
    EXPECT_TRUE(profile->Location().empty());
    EXPECT_TRUE(profile->MatchData().empty());
    EXPECT_EQ(profile->Uid(), 5u);

    auto record = MsgHelper::Acquire<Dan::PraisedRecord>();
    // Released with a type other than the one decoded below, as the pool may hand out this same
    // object again.
    record->SetPraisedFromType(Dan::EPraisedFromType::GameFinishType);
    MsgHelper::Release(std::move(record));
    auto reused = MsgHelper::Acquire<Dan::PraisedRecord>();
    // Field 2 with value 1, which is UserPanelType; GameFinishType must not survive.
    ASSERT_EQ(reused->MergeFrom(Bytes{0x10, 0x01}), ParseError::None);
    EXPECT_EQ(reused->PraisedFromType(), Dan::EPraisedFromType::UserPanelType);
}

TEST(Messages, CloneIsADeepCopy)
{
    auto info = MsgHelper::Acquire<Dan::UserDanInfo>();
    info->SetDanInfo(MsgHelper::Acquire<Dan::DanInfo>());
    info->DanInfo()->SetDanScore(1200);
    info->DanInfo()->HistoryHighestdanScore().push_back(MsgHelper::Acquire<Dan::HistorySeasonInfo>());
    info->DanInfo()->HistoryHighestdanScore().push_back(MsgHelper::Acquire<Dan::HistorySeasonInfo>());
    // Only the second entry gets an id, so a copy that dropped the empty entry or changed the
    // order would print differently.
    info->DanInfo()->HistoryHighestdanScore()[1]->SetSeasonId(4);
    auto& reward = info->RewardList().emplace_back(MsgHelper::Acquire<Dan::DanRewardInfo>());
    // A number without a member, which the copy has to keep as it is.
    reward->SetRewardType(static_cast<Dan::DanRewardType>(7));

    const auto copy = info->Clone();
    EXPECT_EQ(copy->ToString(), info->ToString());
    EXPECT_EQ(copy->ToByteArray(), info->ToByteArray());
    // Equal text and bytes would not reveal a shared sub-message; different addresses do.
    EXPECT_NE(copy->DanInfo(), info->DanInfo());
    EXPECT_EQ(static_cast<int32_t>(copy->RewardList()[0]->RewardType()), 7);
    // Changing the source afterwards must leave the copy at 1200.
    info->DanInfo()->SetDanScore(1);
    EXPECT_EQ(copy->DanInfo()->DanScore(), 1200u);
}

TEST(Messages, SettingAListOrSubMessageReleasesWhatWasHeld)
{
    auto request = MsgHelper::Acquire<Battle::BattleFinishReq>();
    request->Records().push_back(MsgHelper::Acquire<Battle::Record>());
    // For comparing addresses only; SetRecords gives this record back to the pool.
    const Battle::Record* old = request->Records()[0].get();
    const size_t before = FrameworkHotfix::MsgPool::FreeCount<Battle::Record>();
    std::vector<MsgPtr<Battle::Record>> records;
    // Made outside the pool on purpose: Acquire could take a free record after `before` was
    // counted and cancel out the one that SetRecords returns.
    records.push_back(std::make_unique<Battle::Record>());
    request->SetRecords(std::move(records));
    EXPECT_EQ(FrameworkHotfix::MsgPool::FreeCount<Battle::Record>(), before + 1);
    // An ASSERT, since the next line indexes the list.
    ASSERT_EQ(request->Records().size(), 1u);
    EXPECT_NE(request->Records()[0].get(), old);
}

} // namespace
