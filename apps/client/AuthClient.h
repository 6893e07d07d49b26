#pragma once
// The phone's half of the battle's authentication in the headless client: once the client is in the
// battle room it sends its request through the authenticator, writes the answer as an "AUTH ..." line
// and every change of its own "basicInfo" property as a "PROFILE ..." line. With `forge` set it then
// writes a profile of its own making, which the server must refuse.
#include <string>

#include "engine/scene/Ref.h"
#include "match/CorvidLobbyUserAuthenticator.h"

namespace Engine
{
class SceneObject;
}

namespace Corvid::Network
{

class AuthClient
{
public:
    explicit AuthClient(bool forge);
    ~AuthClient();
    AuthClient(const AuthClient&) = delete;
    AuthClient& operator=(const AuthClient&) = delete;

    static void Line(const std::string& text);
    // Call every frame.
    void Frame(bool inRoom);

private:
    void ReportProfile();

    bool _forge = false;
    bool _sent = false;
    bool _authenticated = false;
    bool _forged = false;
    std::string _lastProfile;
    Engine::SceneObject* _object = nullptr;
    Engine::Ref<Wobbly::CorvidLobbyUserAuthenticator> _authenticator;
};

} // namespace Corvid::Network
