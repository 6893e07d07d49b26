/*
 * Copies the profile and device fields that the event log reads into its own plain view structs,
 * so the record code does not depend on the roster's types. Nothing is checked or converted on the
 * way, apart from absent device fields.
 */
#pragma once
// The event log's views of a participant, taken from its profile and its device report.
#include "match/logs/Aclogger.h"
#include "player/roster/PlayerBasicInfo.h"

namespace Wobbly
{

inline AcLogProfile ToAcLogProfile(const PlayerBasicInfo& profile)
{
    AcLogProfile view;
    view.UID = profile.UID;
    view.RoleId = profile.RoleId;
    view.UserLevel = profile.UserLevel;
    view.IsAI = profile.IsAI;
    view.BattleGroupId = profile.BattleGroupId;
    view.BattleTeamId = profile.BattleTeamId;
    return view;
}

inline AcLogDeviceInfo ToAcLogDeviceInfo(const UserDeviceInfo& device)
{
    AcLogDeviceInfo view;
    // An absent field and one sent as empty text both read as empty text in the view.
    view.UdId = device.UdId.value_or("");
    view.ChannelId = device.ChannelId.value_or("");
    view.SubChannelId = device.SubChannelId.value_or("");
    view.Platform = device.Platform.value_or("");
    view.OS = device.OS.value_or("");
    view.Model = device.Model.value_or("");
    view.Network = device.Network.value_or("");
    view.Display = device.Display.value_or("");
    return view;
}

} // namespace Wobbly
