/*
 * Models one log line as plain records that a caller fills in and FormatLog turns into text. Each
 * derived constructor hands its event name down to `KBBodyBase`, so the name is in place before a
 * caller touches the record. ToJson is not virtual; what differs between events comes in through
 * the virtual AddMembers, which lets FormatLog take a body by base reference. Some events with
 * equal members share one class by derivation and change just the name. The JSON type keeps
 * insertion order, so the order of adding is the order in the text.
 */
#pragma once
// The records of the battle event log: one header `KBHeader` under "H" and one body under "B" per
// line. `KBBodyBase` holds the members every record carries; each derived class declares the members
// of one kind of event and sets `action` (the record name) when it is made. Texts that were never set
// are written as null, integers always as numbers.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Wobbly
{

using KBText = std::optional<std::string>;
using KBJson = nlohmann::ordered_json;

// The members are optional texts, so a header nobody fills has them absent, which is a different
// state from an empty string.
class KBHeader
{
public:
    KBText evt; // "event"
    KBText app_id;
    KBText instance_id;
    KBText instance_id_type;
    KBText uid;
    KBText uid_type;
    KBText e_ts;

    KBJson ToJson() const;
};

class KBBodyBase
{
public:
    KBBodyBase() = default;
    // The name is taken by value and moved into `action`. `explicit` keeps a bare string from
    // silently turning into a nameless-member record where a function such as FormatLog expects a
    // body.
    explicit KBBodyBase(std::string actionName) : action(std::move(actionName)) {}
    // Virtual so that deleting a derived record through a base pointer also destroys its own
    // texts. Declaring it suppresses the implicit move operations of this class, so moving a
    // record still copies the common texts.
    virtual ~KBBodyBase() = default;

    KBText ac;
    // The one common member that is a number and so cannot be absent: an untouched record carries
    // 0.
    int32_t idx = 0;
    KBText time;
    KBText gameid;
    KBText gamever;
    KBText udid;
    KBText platform;
    KBText region;
    KBText tz;
    KBText channelid;
    KBText subchannelid;
    KBText channelconfigdescid;
    KBText ip;
    // Public and not const: assigning it after construction changes the event name without
    // changing which members the record adds.
    KBText action;
    KBText normver;
    KBText serverid;
    KBText os;
    KBText model;
    KBText display;
    KBText network;
    KBText userid;

    // The common members, then the record's own in declaration order.
    KBJson ToJson() const;

protected:
    // The hook for a record's own members. The default adds none, and the cast to void just
    // silences the unused parameter warning. C++ does not list members by itself, so a member
    // declared in a record reaches the line only if the override adds it.
    virtual void AddMembers(KBJson& out) const { (void)out; }
};

// Holds no state and takes both records by const reference, so formatting changes neither and one
// header can serve many bodies.
class KBLogTool
{
public:
    // One compact line {"H":{...},"B":{...}} without line end.
    static std::string FormatLog(const KBHeader& header, const KBBodyBase& body);
};

class KBBodyGameStart : public KBBodyBase
{
public:
    KBBodyGameStart() : KBBodyBase("GameStart") {}
    int32_t GameMode = 0;
    KBText BattleId;
    int32_t WaitTime = 0;
    int32_t AverageScore = 0;
    int32_t PlayerCount = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevelStart : public KBBodyBase
{
public:
    KBBodyLevelStart() : KBBodyBase("Level_start") {}
    KBText BattleId;
    KBText LevelId;
    // A number here but a text in records such as KBBodyActivateSavePoint, so left unset it is 0
    // in this record and null in those.
    uint32_t RoleId = 0;
    uint32_t UserLevel = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyResultBattle : public KBBodyBase
{
public:
    KBBodyResultBattle() : KBBodyBase("ResultBattle") {}
    int32_t GameMode = 0;
    KBText Result;
    KBText Estimate;
    KBText BattleId;
    int32_t GameTime = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

// Nothing in the class ties PassPlayer and OutPlayer to PlayerCount; a caller has to set numbers
// that agree.
class KBBodyMidResult : public KBBodyBase
{
public:
    KBBodyMidResult() : KBBodyBase("MidResult") {}
    KBText BattleId;
    KBText LevelId;
    int32_t LevelNum = 0;
    int32_t GameTime = 0;
    int32_t PlayerCount = 0;
    KBText Result;
    int32_t GameMode = 0;
    int32_t PassPlayer = 0;
    int32_t OutPlayer = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

// The text LevelId stands beside the number LevelNum, and the text GroupId beside the number
// TeamId. Neither is derived from the other, so each has to be set.
class KBBodyBattleLost : public KBBodyBase
{
public:
    KBBodyBattleLost() : KBBodyBase("BattleLost") {}
    int32_t GameMode = 0;
    KBText BattleId;
    int32_t ExitType = 0;
    KBText LevelId;
    KBText GroupId;
    int32_t LevelNum = 0;
    int32_t GameTime = 0;
    int32_t TeamId = 0;
    int32_t PlayerCount = 0;
    int32_t LostPlayer = 0;
    int32_t Index = 0;
    KBText Result;
    int32_t ExitStatus = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyWaitQuit : public KBBodyBase
{
public:
    KBBodyWaitQuit() : KBBodyBase("WaitQuit") {}
    int32_t GameMode = 0;
    KBText BattleId;
    KBText LevelId;
    int32_t WaitTime = 0;
    // Unsigned, unlike AverageScore in KBBodyGameStart: assigning -1 would store 4294967295.
    uint32_t MatchScore = 0;
    int32_t WaitPlayerCount = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyGrabLevelFinish : public KBBodyBase
{
public:
    KBBodyGrabLevelFinish() : KBBodyBase("GrabLevel_finish") {}
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

// Repeats the members of KBBodyGrabLevelFinish and adds PlayerCount, but derives from the common
// base, so changing one record leaves the other alone.
class KBBodyGoalLevelFinish : public KBBodyBase
{
public:
    KBBodyGoalLevelFinish() : KBBodyBase("GoalLevel_finish") {}
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;
    int32_t PlayerCount = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyHuntLevelFinish : public KBBodyBase
{
public:
    KBBodyHuntLevelFinish() : KBBodyBase("HuntLevel_finish") {}
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;
    int32_t FailPlayerCount = 0;
    // Four separate numbers rather than a list keep the set of members fixed; one that is not set
    // reads 0, the same as a real count of zero.
    int32_t CatchPlayer1Count = 0;
    int32_t CatchPlayer2Count = 0;
    int32_t CatchPlayer3Count = 0;
    int32_t CatchPlayer4Count = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyPearLevelFinish : public KBBodyBase
{
public:
    // The name in the log is spelled differently from the class, so search logs for this string
    // and not for the class name.
    KBBodyPearLevelFinish() : KBBodyBase("PearlLevel_finish") {}
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;
    int32_t Group1Result = 0;
    int32_t Group2Result = 0;
    int32_t Group3Result = 0;
    int32_t Group4Result = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

// Declares its own `userid` in place of the common one; the record carries one "userid", never set.
class KBBodyCasualLevelFinish : public KBBodyBase
{
public:
    KBBodyCasualLevelFinish() : KBBodyBase("s_casuallevelfinish") {}
    KBText roleid;
    int32_t rolelevel = 0;
    // A number, while the other records that name a level by `LevelId` use a text.
    int32_t levelid = 0;
    int32_t gametime = 0;
    KBText result;
    int32_t playersnum = 0;
    int32_t savepint1 = 0;
    int32_t savepint2 = 0;
    int32_t savepint3 = 0;
    int32_t savepint4 = 0;
    int32_t savepint5 = 0;
    int32_t savepint6 = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyActivateSavePoint : public KBBodyBase
{
public:
    KBBodyActivateSavePoint() : KBBodyBase("SavePoint") {}
    KBText RoleId;
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;
    int32_t Index = 0;

protected:
    // Lets a derived record reuse these members and AddMembers under another event name. It is
    // protected so that outside code cannot make this class with a name of its choice.
    explicit KBBodyActivateSavePoint(std::string actionName) : KBBodyBase(std::move(actionName)) {}
    void AddMembers(KBJson& out) const override;
};

// Inherits members and AddMembers unchanged, so `action` alone tells the two events apart. It also
// is a KBBodyActivateSavePoint, so a cast to that type matches both.
class KBBodySavePointRevive : public KBBodyActivateSavePoint
{
public:
    KBBodySavePointRevive() : KBBodyActivateSavePoint("SavePointRevive") {}
};

class KBBodyItemPick : public KBBodyBase
{
public:
    KBBodyItemPick() : KBBodyBase("item_pick") {}
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;
    KBText ItemBoxLocation;
    int32_t ItemId = 0;
    // An integer and not a bool, so it is written as a number and never as true or false.
    int32_t HaveItem = 0;
    KBText GroupId;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyItemUse : public KBBodyBase
{
public:
    KBBodyItemUse() : KBBodyBase("item_use") {}
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;
    KBText Location;
    int32_t ItemId = 0;
    KBText GroupId;

protected:
    void AddMembers(KBJson& out) const override;
};

// Has no RoleId or GroupId of its own; who acted can only be told from the common members.
class KBBodyPlayerAttack : public KBBodyBase
{
public:
    KBBodyPlayerAttack() : KBBodyBase("ATK") {}
    KBText BattleId;
    KBText LevelId;
    int32_t GameTime = 0;
    KBText Location;
    int32_t Attacked = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel_leavereason : public KBBodyBase
{
public:
    KBBodyLevel_leavereason() : KBBodyBase("Level_leavereason") {}
    // One text for the whole record. If it contains quotes, the JSON writer escapes them, so
    // structured content would arrive as a string and not as nested JSON.
    KBText posRecord;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel4BallRefresh : public KBBodyBase
{
public:
    KBBodyLevel4BallRefresh() : KBBodyBase("Level4_refresh") {}
    KBText BattleId;
    int32_t GameTime = 0;
    int32_t Bonus = 0;
    KBText GoalID;

protected:
    void AddMembers(KBJson& out) const override;
};

// GroupId and OwnGoal sit between Bonus and GoalID. Deriving from KBBodyLevel4BallRefresh would
// put them after GoalID and change the order of the line.
class KBBodyLevel4BallGoal : public KBBodyBase
{
public:
    KBBodyLevel4BallGoal() : KBBodyBase("Level4_goal") {}
    KBText BattleId;
    int32_t GameTime = 0;
    int32_t Bonus = 0;
    KBText GroupId;
    int32_t OwnGoal = 0;
    KBText GoalID;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel5BeCaught : public KBBodyBase
{
public:
    KBBodyLevel5BeCaught() : KBBodyBase("Level5_fail") {}
    KBText RoleId;
    KBText BattleId;
    int32_t GameTime = 0;
    KBText DeathPos;

protected:
    void AddMembers(KBJson& out) const override;
};

// Differs from KBBodyLevel5BeCaught in the name of the last member, EndPos for DeathPos, so the
// two cannot share one AddMembers.
class KBBodyLevel5Survive : public KBBodyBase
{
public:
    KBBodyLevel5Survive() : KBBodyBase("Level5_end") {}
    KBText RoleId;
    KBText BattleId;
    int32_t GameTime = 0;
    KBText EndPos;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel8Fail : public KBBodyBase
{
public:
    KBBodyLevel8Fail() : KBBodyBase("Level_8_fail") {}
    KBText RoleId;
    KBText BattleId;
    int32_t GameTime = 0;

protected:
    explicit KBBodyLevel8Fail(std::string actionName) : KBBodyBase(std::move(actionName)) {}
    void AddMembers(KBJson& out) const override;
};

// A member added to KBBodyLevel8Fail appears in this record too, since nothing but the name is its
// own.
class KBBodyLevel13Fail : public KBBodyLevel8Fail
{
public:
    KBBodyLevel13Fail() : KBBodyLevel8Fail("Level_13_fail") {}
};

class KBBodyLevel8Bump : public KBBodyBase
{
public:
    KBBodyLevel8Bump() : KBBodyBase("Level_8_bump") {}
    KBText RoleId;
    KBText BattleId;
    int32_t GameTime = 0;
    KBText Location;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel9Elimination : public KBBodyBase
{
public:
    KBBodyLevel9Elimination() : KBBodyBase("Level9") {}
    KBText BattleId;
    int32_t GameTime = 0;
    int32_t Section = 0;
    KBText RoleId;

protected:
    explicit KBBodyLevel9Elimination(std::string actionName) : KBBodyBase(std::move(actionName)) {}
    void AddMembers(KBJson& out) const override;
};

// Shares Section and the rest with the elimination record; a change there changes both events.
class KBBodyLevel9SavePoint : public KBBodyLevel9Elimination
{
public:
    KBBodyLevel9SavePoint() : KBBodyLevel9Elimination("SavePoint_level9") {}
};

class KBBodyLevel9Fail : public KBBodyBase
{
public:
    KBBodyLevel9Fail() : KBBodyBase("Level9_fail") {}
    KBText BattleId;
    int32_t GameTime = 0;
    KBText GearName;
    // A number here, whereas KBBodyLevel5BeCaught has a text under the same name.
    int32_t DeathPos = 0;
    KBText RoleId;

protected:
    void AddMembers(KBJson& out) const override;
};

// Like KBBodyLevel9Fail without DeathPos. Deriving from that class would add a DeathPos of 0 to
// each line.
class KBBodyLevel19Fail : public KBBodyBase
{
public:
    KBBodyLevel19Fail() : KBBodyBase("Level19_fail") {}
    KBText BattleId;
    int32_t GameTime = 0;
    KBText GearName;
    KBText RoleId;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel11Light : public KBBodyBase
{
public:
    KBBodyLevel11Light() : KBBodyBase("Level11_light") {}
    KBText BattleId;
    int32_t GameTime = 0;
    KBText GroupId;
    KBText CandleLocation;

protected:
    explicit KBBodyLevel11Light(std::string actionName) : KBBodyBase(std::move(actionName)) {}
    void AddMembers(KBJson& out) const override;
};

// Same members as the level 11 event, told apart by `action`.
class KBBodyLevel14Light : public KBBodyLevel11Light
{
public:
    KBBodyLevel14Light() : KBBodyLevel11Light("Level14_light") {}
};

// Unlike KBBodyLevel23Score, this record has no Score member.
class KBBodyLevel21Score : public KBBodyBase
{
public:
    KBBodyLevel21Score() : KBBodyBase("Level21_score") {}
    KBText BattleId;
    int32_t GameTime = 0;
    KBText RoleId;
    int32_t DeathPos = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel23Score : public KBBodyBase
{
public:
    KBBodyLevel23Score() : KBBodyBase("Level23_score") {}
    KBText BattleId;
    int32_t GameTime = 0;
    int32_t Score = 0;
    KBText RoleId;
    KBText GroupId;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel25Goal : public KBBodyBase
{
public:
    KBBodyLevel25Goal() : KBBodyBase("Level25_goal") {}
    KBText BattleId;
    int32_t GameTime = 0;
    KBText GroupId;
    int32_t Points = 0;
    // Set independently of Points; the class neither adds nor compares the two.
    int32_t EmptyPoints = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel25Fail : public KBBodyBase
{
public:
    KBBodyLevel25Fail() : KBBodyBase("Level25_fail") {}
    KBText BattleId;
    int32_t GameTime = 0;
    KBText GroupId;
    int32_t TempPoints = 0;

protected:
    void AddMembers(KBJson& out) const override;
};

class KBBodyLevel31Fail : public KBBodyBase
{
public:
    KBBodyLevel31Fail() : KBBodyBase("Level31_fail") {}
    KBText BattleId;
    int32_t GameTime = 0;
    KBText RoleId;
    KBText EndPos;

protected:
    void AddMembers(KBJson& out) const override;
};

} // namespace Wobbly
