#pragma once
// The battle's authenticator. A phone sends its user id, token and matchmaker ticket to the server
// participant once its level has loaded. A host, or a server configured as independent of the backend,
// accepts at once and trusts nothing of the request; otherwise the server checks that the battle takes
// another user, the ticket (with matchmaking on) and the backend's user join, keeps the profile and
// device record it got from the backend for that actor and publishes them as "basicInfo" and
// "deviceInfo". A refusal answers its code and closes the connection. The token and the ticket never
// reach a log. Main thread only.
#include "match/AuthMessages.h"
#include "match/ILobbyService.h"
#include "match/IMatchAdmission.h"
#include "net/objects/adaptor/CorvidNetworkAuthenticator.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Wobbly
{

class CorvidLobbyUserAuthenticator : public Corvid::Network::CorvidNetworkAuthenticator
{
public:
    // The request of a phone without a session context.
    static constexpr uint64_t DefaultUid = 10001;

    void SetLobbyService(ILobbyService* lobby) { _lobby = lobby; }
    void SetMatchAdmission(IMatchAdmission* match) { _match = match; }

    // Registers the two message types.
    void OnCreated() override;
    void OnClientAuthenticate() override;
    void OnMessageEvent(const Corvid::Network::CustomEvent& customEvent) override;
    void KickUser(Corvid::Network::Player* participant, Corvid::Network::AuthResult code) override;

    // Raised on a client with the code of a refusal; the battle's event hub listens.
    std::function<void(int32_t code)> OnAuthResponseError;

    // Requests waiting for the backend's reply.
    size_t PendingRequests() const { return _pendingActors.size(); }
    // Messages dropped as not acceptable (spoofed or repeated requests, responses not from the server).
    int32_t IgnoredMessages() const { return _ignoredMessages; }

    CORVID_RPC_CLASS(CorvidLobbyUserAuthenticator, CorvidNetworkAuthenticator)

private:
    bool LobbyInUse() const;
    void HandleRequest(const Corvid::Network::CustomEvent& customEvent);
    void HandleResponse(const Corvid::Network::CustomEvent& customEvent);
    void OnUserJoinReply(const AuthRequestMessage& request, UserJoinReply reply);
    void LeaveAndRefuse(const AuthRequestMessage& request, const PlayerBasicInfo& profile,
                        Corvid::Network::AuthResult code);
    void Accept(int32_t actorNr);
    void Refuse(int32_t actorNr, uint64_t uid, Corvid::Network::AuthResult code);
    void SendResponse(int32_t actorNr, Corvid::Network::AuthResult code);
    void Ignore(const std::string& why);

    ILobbyService* _lobby = nullptr;
    IMatchAdmission* _match = nullptr;
    std::vector<int32_t> _pendingActors;
    int32_t _ignoredMessages = 0;
};

} // namespace Wobbly
