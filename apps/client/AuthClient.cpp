/*
 * Runs one authentication exchange from a frame loop and prints its progress to stdout. The
 * constructor builds an object that carries the authenticator and hooks its success and error
 * answers. Frame sends the request on the first call made in a room and looks for a changed
 * profile on that call and each later one in the room. The forged write needs both the success
 * answer and a profile already seen, so it follows the real exchange.
 */
#include "apps/client/AuthClient.h"

#include <cstdio>

#include "engine/scene/SceneObject.h"
#include "match/GameMediator.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "player/roster/PlayerBasicInfo.h"

namespace Corvid::Network
{

AuthClient::AuthClient(bool forge) : _forge(forge)
{
    _object = Engine::SceneObject::Create("Authenticator");
    _authenticator = _object->AddComponent<Wobbly::CorvidLobbyUserAuthenticator>();
    _authenticator->OnClientAuthenticated.Add(
        [this]
        {
            _authenticated = true;
            Line("code=0");
        });
    _authenticator->OnAuthResponseError = [](int32_t code) { Line("code=" + std::to_string(code)); };
}

AuthClient::~AuthClient()
{
    Engine::Object::DestroyImmediate(_object);
}

void AuthClient::Line(const std::string& text)
{
    std::printf("AUTH %s\n", text.c_str());
    std::fflush(stdout);
}

void AuthClient::ReportProfile()
{
    Player* local = CorvidNetwork::LocalPlayer();
    const Value* value = local ? local->CustomProperties().Find(Value("basicInfo")) : nullptr;
    const std::string* text = value ? value->Get<std::string>() : nullptr;
    // An empty text also equals the initial _lastProfile, so it prints nothing.
    if (text == nullptr || *text == _lastProfile)
        return;
    // Kept before parsing, so an unreadable text is printed once and not every frame.
    _lastProfile = *text;
    const std::optional<Wobbly::PlayerBasicInfo> profile = Wobbly::PlayerBasicInfo::Parse(*text);
    const std::string shown = profile ? "UID=" + std::to_string(profile->UID) + " NickName=" + profile->Name()
                                      : std::string("unreadable");
    std::printf("PROFILE %s\n", shown.c_str());
    std::fflush(stdout);
}

void AuthClient::Frame(bool inRoom)
{
    if (!inRoom || !_authenticator)
        return;
    if (!_sent)
    {
        _sent = true;
        Line("request uid=" + std::to_string(Wobbly::GameMediator::IsInit()
                                                 ? Wobbly::GameMediator::UserId()
                                                 : Wobbly::CorvidLobbyUserAuthenticator::DefaultUid));
        _authenticator->OnClientAuthenticate();
    }
    ReportProfile();
    if (_forge && _authenticated && !_forged && !_lastProfile.empty())
    {
        _forged = true;
        Wobbly::PlayerBasicInfo forged;
        forged.UID = 1;
        forged.NickName = "Forged";
        forged.DanScore = 99999;
        Utilities::Hashtable properties;
        properties.Set(Value("basicInfo"), Value(forged.ToString()));
        Line("forging basicInfo");
        // If the local properties take the forged text, the next ReportProfile prints it as a
        // change, with UID=1.
        CorvidNetwork::LocalPlayer()->SetCustomProperties(properties);
    }
}

} // namespace Corvid::Network
