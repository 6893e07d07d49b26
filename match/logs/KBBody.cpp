#include "match/logs/KBBody.h"

namespace Wobbly
{
namespace
{
void Put(KBJson& out, const char* name, const KBText& value)
{
    if (value)
        out[name] = *value;
    else
        out[name] = nullptr;
}

void Put(KBJson& out, const char* name, int32_t value)
{
    out[name] = value;
}

void Put(KBJson& out, const char* name, uint32_t value)
{
    out[name] = value;
}
} // namespace

KBJson KBHeader::ToJson() const
{
    KBJson out = KBJson::object();
    Put(out, "event", evt);
    Put(out, "app_id", app_id);
    Put(out, "instance_id", instance_id);
    Put(out, "instance_id_type", instance_id_type);
    Put(out, "uid", uid);
    Put(out, "uid_type", uid_type);
    Put(out, "e_ts", e_ts);
    return out;
}

KBJson KBBodyBase::ToJson() const
{
    KBJson out = KBJson::object();
    Put(out, "ac", ac);
    Put(out, "idx", idx);
    Put(out, "time", time);
    Put(out, "gameid", gameid);
    Put(out, "gamever", gamever);
    Put(out, "udid", udid);
    Put(out, "platform", platform);
    Put(out, "region", region);
    Put(out, "tz", tz);
    Put(out, "channelid", channelid);
    Put(out, "subchannelid", subchannelid);
    Put(out, "channelconfigdescid", channelconfigdescid);
    Put(out, "ip", ip);
    Put(out, "action", action);
    Put(out, "normver", normver);
    Put(out, "serverid", serverid);
    Put(out, "os", os);
    Put(out, "model", model);
    Put(out, "display", display);
    Put(out, "network", network);
    Put(out, "userid", userid);
    AddMembers(out);
    return out;
}

std::string KBLogTool::FormatLog(const KBHeader& header, const KBBodyBase& body)
{
    // Invalid UTF-8 in a text from a phone is replaced rather than thrown on.
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    std::string line = "{\"H\":";
    line += header.ToJson().dump(-1, ' ', false, kReplace);
    line += ",\"B\":";
    line += body.ToJson().dump(-1, ' ', false, kReplace);
    line += '}';
    return line;
}

void KBBodyGameStart::AddMembers(KBJson& out) const
{
    Put(out, "GameMode", GameMode);
    Put(out, "BattleId", BattleId);
    Put(out, "WaitTime", WaitTime);
    Put(out, "AverageScore", AverageScore);
    Put(out, "PlayerCount", PlayerCount);
}

void KBBodyLevelStart::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "RoleId", RoleId);
    Put(out, "UserLevel", UserLevel);
}

void KBBodyResultBattle::AddMembers(KBJson& out) const
{
    Put(out, "GameMode", GameMode);
    Put(out, "Result", Result);
    Put(out, "Estimate", Estimate);
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
}

void KBBodyMidResult::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "LevelNum", LevelNum);
    Put(out, "GameTime", GameTime);
    Put(out, "PlayerCount", PlayerCount);
    Put(out, "Result", Result);
    Put(out, "GameMode", GameMode);
    Put(out, "PassPlayer", PassPlayer);
    Put(out, "OutPlayer", OutPlayer);
}

void KBBodyBattleLost::AddMembers(KBJson& out) const
{
    Put(out, "GameMode", GameMode);
    Put(out, "BattleId", BattleId);
    Put(out, "ExitType", ExitType);
    Put(out, "LevelId", LevelId);
    Put(out, "GroupId", GroupId);
    Put(out, "LevelNum", LevelNum);
    Put(out, "GameTime", GameTime);
    Put(out, "TeamId", TeamId);
    Put(out, "PlayerCount", PlayerCount);
    Put(out, "LostPlayer", LostPlayer);
    Put(out, "Index", Index);
    Put(out, "Result", Result);
    Put(out, "ExitStatus", ExitStatus);
}

void KBBodyWaitQuit::AddMembers(KBJson& out) const
{
    Put(out, "GameMode", GameMode);
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "WaitTime", WaitTime);
    Put(out, "MatchScore", MatchScore);
    Put(out, "WaitPlayerCount", WaitPlayerCount);
}

void KBBodyGrabLevelFinish::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
}

void KBBodyGoalLevelFinish::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
    Put(out, "PlayerCount", PlayerCount);
}

void KBBodyHuntLevelFinish::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
    Put(out, "FailPlayerCount", FailPlayerCount);
    Put(out, "CatchPlayer1Count", CatchPlayer1Count);
    Put(out, "CatchPlayer2Count", CatchPlayer2Count);
    Put(out, "CatchPlayer3Count", CatchPlayer3Count);
    Put(out, "CatchPlayer4Count", CatchPlayer4Count);
}

void KBBodyPearLevelFinish::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
    Put(out, "Group1Result", Group1Result);
    Put(out, "Group2Result", Group2Result);
    Put(out, "Group3Result", Group3Result);
    Put(out, "Group4Result", Group4Result);
}

void KBBodyCasualLevelFinish::AddMembers(KBJson& out) const
{
    Put(out, "roleid", roleid);
    Put(out, "rolelevel", rolelevel);
    Put(out, "levelid", levelid);
    Put(out, "gametime", gametime);
    Put(out, "result", result);
    Put(out, "playersnum", playersnum);
    Put(out, "savepint1", savepint1);
    Put(out, "savepint2", savepint2);
    Put(out, "savepint3", savepint3);
    Put(out, "savepint4", savepint4);
    Put(out, "savepint5", savepint5);
    Put(out, "savepint6", savepint6);
    // The class's own userid hides the common one and is never set.
    out["userid"] = nullptr;
}

void KBBodyActivateSavePoint::AddMembers(KBJson& out) const
{
    Put(out, "RoleId", RoleId);
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
    Put(out, "Index", Index);
}

void KBBodyItemPick::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
    Put(out, "ItemBoxLocation", ItemBoxLocation);
    Put(out, "ItemId", ItemId);
    Put(out, "HaveItem", HaveItem);
    Put(out, "GroupId", GroupId);
}

void KBBodyItemUse::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
    Put(out, "Location", Location);
    Put(out, "ItemId", ItemId);
    Put(out, "GroupId", GroupId);
}

void KBBodyPlayerAttack::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "LevelId", LevelId);
    Put(out, "GameTime", GameTime);
    Put(out, "Location", Location);
    Put(out, "Attacked", Attacked);
}

void KBBodyLevel_leavereason::AddMembers(KBJson& out) const
{
    Put(out, "posRecord", posRecord);
}

void KBBodyLevel4BallRefresh::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "Bonus", Bonus);
    Put(out, "GoalID", GoalID);
}

void KBBodyLevel4BallGoal::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "Bonus", Bonus);
    Put(out, "GroupId", GroupId);
    Put(out, "OwnGoal", OwnGoal);
    Put(out, "GoalID", GoalID);
}

void KBBodyLevel5BeCaught::AddMembers(KBJson& out) const
{
    Put(out, "RoleId", RoleId);
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "DeathPos", DeathPos);
}

void KBBodyLevel5Survive::AddMembers(KBJson& out) const
{
    Put(out, "RoleId", RoleId);
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "EndPos", EndPos);
}

void KBBodyLevel8Fail::AddMembers(KBJson& out) const
{
    Put(out, "RoleId", RoleId);
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
}

void KBBodyLevel8Bump::AddMembers(KBJson& out) const
{
    Put(out, "RoleId", RoleId);
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "Location", Location);
}

void KBBodyLevel9Elimination::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "Section", Section);
    Put(out, "RoleId", RoleId);
}

void KBBodyLevel9Fail::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "GearName", GearName);
    Put(out, "DeathPos", DeathPos);
    Put(out, "RoleId", RoleId);
}

void KBBodyLevel19Fail::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "GearName", GearName);
    Put(out, "RoleId", RoleId);
}

void KBBodyLevel11Light::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "GroupId", GroupId);
    Put(out, "CandleLocation", CandleLocation);
}

void KBBodyLevel21Score::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "RoleId", RoleId);
    Put(out, "DeathPos", DeathPos);
}

void KBBodyLevel23Score::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "Score", Score);
    Put(out, "RoleId", RoleId);
    Put(out, "GroupId", GroupId);
}

void KBBodyLevel25Goal::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "GroupId", GroupId);
    Put(out, "Points", Points);
    Put(out, "EmptyPoints", EmptyPoints);
}

void KBBodyLevel25Fail::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "GroupId", GroupId);
    Put(out, "TempPoints", TempPoints);
}

void KBBodyLevel31Fail::AddMembers(KBJson& out) const
{
    Put(out, "BattleId", BattleId);
    Put(out, "GameTime", GameTime);
    Put(out, "RoleId", RoleId);
    Put(out, "EndPos", EndPos);
}

} // namespace Wobbly
