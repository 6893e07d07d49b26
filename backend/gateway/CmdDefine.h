#pragma once
// The routes the gateway channels use themselves, and those the native code sends.
namespace HalberdTransport
{

struct CmdDefine
{
    static constexpr const char* LOGIN = "halberd.account.login";
    static constexpr const char* LOGIN_TEST = "halberd.account.loginTest";
    static constexpr const char* HEART_BEAT = "halberd.heartbeat";
    static constexpr const char* User_Relogin = "halberd.relogin";
    static constexpr const char* User_Kicked = "halberd.kicked";
    // The tutorial's battle finish, sent on the real-name channel.
    static constexpr const char* NEWBIE_BATTLE_FINISH = "halberd.newbie.battlefinish";
    // The developer panel's test request.
    static constexpr const char* TEST = "halberd.test";
};

} // namespace HalberdTransport
