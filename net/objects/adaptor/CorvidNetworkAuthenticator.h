#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/scene/Event.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/room/callbacks/IOnCustomEventCallback.h"

namespace Corvid::Network
{

// Result codes of an authentication, one byte in the response; the character's server start-up refuses
// with the same codes.
enum class AuthResult : std::uint8_t
{
    Auth_Success = 0,
    Auth_LobbyUnreachable = 1,
    Auth_LobbyFailed = 2,
    Auth_ParseFailed = 3,
    Auth_PrepareFailed = 4,
    Auth_DuplicateUid = 5,
    Auth_InvalideMatcheId = 6,
    Auth_InvalideBasicInfo = 7,
    Auth_InvalideDeviceInfo = 8,
};

// Custom event codes of the authentication.
struct EventCodeType
{
    static constexpr std::uint8_t ClientAuthRequest = 0;
    static constexpr std::uint8_t ServerAuthResponse = 1;
};

// The battle's authenticator: a phone proves who it is with a custom event to the server participant
// before it may place its character, and the server answers with a result code. The server keeps the
// "basicInfo" and "deviceInfo" texts it authenticated per actor, so that a later write of those
// properties by the phone changes nothing it relies on: such a write is refused (logged, counted) and
// the authenticated texts are published again. Main thread only.
class CorvidNetworkAuthenticator : public NetworkBehaviorAdapter, public IOnCustomEventCallback
{
public:
    static constexpr const char* BasicInfoProperty = "basicInfo";
    static constexpr const char* DeviceInfoProperty = "deviceInfo";

    // What the server authenticated for one participant.
    struct AuthenticatedProperties
    {
        std::string basicInfo;
        std::string deviceInfo;
    };

    // Every custom event of the room goes to OnMessageEvent.
    void OnEvent(const CustomEvent& customEvent) override;
    virtual void OnClientAuthenticate() = 0;
    virtual void OnMessageEvent(const CustomEvent& customEvent) = 0;
    virtual void KickUser(Player* participant, AuthResult code) = 0;

    // Raised on the server after a success response went out, and on the client when one arrives.
    Engine::Event OnServerAuthenticated;
    Engine::Event OnClientAuthenticated;

    // The texts kept for an actor since its authentication; null for one that has none.
    const AuthenticatedProperties* FindAuthenticated(std::int32_t actorNr) const;
    // Whether another actor holds a kept profile of this user id (set by the implementation).
    bool IsAuthenticatedElsewhere(std::int32_t actorNr, std::uint64_t uid) const;
    // Writes of the kept properties by the phones, refused so far.
    std::int32_t RefusedPropertyWrites() const { return _refusedPropertyWrites; }

    void OnPlayerPropertiesUpdate(Player* target, const Utilities::Hashtable& changed) override;
    void OnPlayerLeftRoomServer(Player* player) override;

    CORVID_RPC_CLASS(CorvidNetworkAuthenticator, NetworkBehaviorAdapter)

protected:
    // Keeps the texts under the actor and publishes them as its properties, in one update.
    void KeepAuthenticated(Player& participant, std::uint64_t uid, AuthenticatedProperties properties);
    void ForgetAuthenticated(std::int32_t actorNr);

private:
    struct Kept
    {
        std::uint64_t uid = 0;
        AuthenticatedProperties properties;
    };
    static Utilities::Hashtable PropertiesOf(const AuthenticatedProperties& properties);

    std::unordered_map<std::int32_t, Kept> _authenticated;
    std::int32_t _refusedPropertyWrites = 0;
};

} // namespace Corvid::Network
