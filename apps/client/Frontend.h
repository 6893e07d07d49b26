// The client's front end, compiled in and registered by its full name, so that the start-up shell
// hands over to it as a phone hands over to its lobby. Its entry method stands in for log-in, lobby and
// matchmaking: it starts the crash reports, takes the battle's address, port and session from the
// present options, puts them into the configuration and the mediator, and loads the battle scene
// through the scene loader; the battle client takes over from there (BattleSceneLoaded).
//
// Main thread only.
#pragma once

#include "framework/hotfix/ScriptTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class ClientFrontend : public FrameWork::ScriptObject
{
public:
    static constexpr const char* kFullName = "Game.Client.Frontend";
    static constexpr const char* kBattleScene = "Battle";

    // What the lobby would have matched: the battle server and the session.
    struct Session
    {
        std::string address = "127.0.0.1";
        int port = 4296;
        uint64_t uid = 0;
        std::string token;
        std::string ticket;
    };
    static void SetSession(Session session);
    static const Session& CurrentSession();
    // Told when the battle scene has loaded (or failed to: false).
    static void SetBattleSceneLoaded(std::function<void(bool loaded)> handler);

    void Enter(Engine::SceneObject* shell);
    void OnShellDestroy();
    static void Declare(FrameWork::ScriptClass<ClientFrontend>& c);

    // Makes the class known by its full name.
    static void Register();
};

} // namespace Wobbly
