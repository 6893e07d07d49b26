#pragma once
// The outside analytics service's platform names and action catalogue. Its application ids are
// settings (SdkSettings::AndroidAppid, IosAppid). No native code reads the catalogue.
#include <array>

namespace FrameWork
{

struct KPConstant
{
    static constexpr const char* PlatformAndroid = "android";
    static constexpr const char* PlatformIos = "ios";

    // Description, action, step number; the first row is the header.
    static constexpr std::array<std::array<const char*, 3>, 21> ActionInfo = {{
        {"说明", "action", "stepnumid"},
        {"游戏服务器登录", "s_login", "2050"},
        {"登出", "s_logout", "9999"},
        {"心跳", "s_heart", "9990"},
        {"货币消耗", "s_moneycost", "b1150"},
        {"物品获得", "s_getitem", "b2110"},
        {"七日登陆", "s_dailyrewardget", "c1000"},
        {"关卡结算", "s_casuallevelfinish", "c1001"},
        {"关卡存档点激活", "s_activatesavepoint", "c1002"},
        {"结束时用户信息", "s_matchfinishuserinfo", "c1003"},
        {"创建角色", "s_rolebuild", "3025"},
        {"角色登录", "s_rolelogin", "3030"},
        {"充值", "s_recharge", "5050"},
        {"升级", "s_levelup", "6010"},
        {"经验或货币获得", "s_acquire", "b1010"},
        {"物品消耗", "s_removeitem", "b2150"},
        {"接受任务", "s_gettask", "b3110"},
        {"完成任务", "s_finishtask", "b3120"},
        {"关卡战斗", "s_pvefight", "b4110"},
        {"完成成就", "s_achievement", "b5110"},
        {"参与活动", "s_activity", "b6110"},
    }};
};

} // namespace FrameWork
