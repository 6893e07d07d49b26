/*
 * Moves a login through two network events and one backend call. OnMessageEvent picks a handler by
 * event code and role; HandleRequest makes the checks that need no backend and hands the join to
 * _lobby, and OnUserJoinReply carries on with a copy of the request once the reply comes.
 * _pendingActors links the two halves: an actor stands there from just before the join is sent
 * until its reply is handled. Both halves end in Accept or Refuse when there is someone to answer,
 * while messages that don't fit go to Ignore and leave their sender connected.
 */
#include "match/CorvidLobbyUserAuthenticator.h"

#include "engine/services/Log.h"
#include "framework/config/AppConfig.h"
#include "match/GameMediator.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>
#include <any>
#include <string>

namespace Wobbly
{
namespace
{
using Corvid::Network::AuthResult;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CustomEvent;
using Corvid::Network::EventCodeType;
using Corvid::Network::Player;
using Corvid::Network::Value;

// Unwraps twice and yields null when the content is no custom object or holds another type, as the
// pointer form of any_cast doesn't throw. The result points into the event, so it must be copied
// to outlive it.
template <typename M> const M* ContentAs(const Value& content)
{
    const Corvid::Network::CustomObject* custom = content.Get<Corvid::Network::CustomObject>();
    return custom ? std::any_cast<M>(&custom->object) : nullptr;
}

Player* Participant(int32_t actorNr)
{
    Corvid::Network::Room* room = CorvidNetwork::CurrentRoom();
    return room ? room->GetPlayer(actorNr) : nullptr;
}

std::string CodeText(AuthResult code)
{
    return std::to_string(static_cast<int32_t>(code));
}
} // namespace

void CorvidLobbyUserAuthenticator::OnCreated()
{
    RegisterAuthMessageTypes();
}

// A host gets false before the configuration is read, so it accepts at once even with
// isIndependent off.
bool CorvidLobbyUserAuthenticator::LobbyInUse() const
{
    // Accepting without the backend needs the configuration's word (or a host): an absent configuration
    // keeps the checks.
    if (!isServerOnly())
        return false;
    const AppConfig* config = AppConfig::Instance();
    return config == nullptr || !config->Config().isIndependent;
}

void CorvidLobbyUserAuthenticator::OnClientAuthenticate()
{
    AuthRequestMessage request;
    if (GameMediator::IsInit())
    {
        request.authUID = GameMediator::UserId();
        request.authToken = GameMediator::UserToken();
        request.ticketId = GameMediator::TicketId();
    }
    else
    {
        // Token and ticket keep the defaults of the message here; the uid alone is filled in.
        request.authUID = DefaultUid;
    }
    request.fromPlayerAr = CorvidNetwork::LocalActorNumber();
    Player* server = ServerPlayer();
    // The number alone is enough to address the event when there is no player object for the
    // server yet; a negative one means there is nobody to send to.
    const int32_t target = server ? server->ActorNumber() : CorvidNetwork::ServerPlayerNr();
    if (target < 0)
    {
        Engine::Log::Warning("Authentication: no server participant to send the request to");
        return;
    }
    CustomEvent event;
    event.EventCode = EventCodeType::ClientAuthRequest;
    // The any must hold exactly AuthRequestMessage, since ContentAs on the server asks for that
    // very type.
    event.EventContent = Value(Corvid::Network::CustomObject{std::any(std::move(request))});
    event.RaiseEventOptions.TargetActors = {target};
    CorvidNetwork::RaiseEvent(event);
}

void CorvidLobbyUserAuthenticator::OnMessageEvent(const CustomEvent& customEvent)
{
    // Code and role must both fit. An event that matches neither branch is passed over without
    // counting as ignored.
    if (customEvent.EventCode == EventCodeType::ServerAuthResponse && isClient())
        HandleResponse(customEvent);
    else if (customEvent.EventCode == EventCodeType::ClientAuthRequest && isServer())
        HandleRequest(customEvent);
}

void CorvidLobbyUserAuthenticator::Ignore(const std::string& why)
{
    ++_ignoredMessages;
    Engine::Log::Warning("Authentication: " + why + "; ignored");
}

void CorvidLobbyUserAuthenticator::HandleRequest(const CustomEvent& customEvent)
{
    const int32_t sender = customEvent.senderActorNr;
    const AuthRequestMessage* request = ContentAs<AuthRequestMessage>(customEvent.EventContent);
    if (request == nullptr)
    {
        Ignore("actor " + std::to_string(sender) + " sent a request that is none");
        return;
    }
    // The body's number is the phone's own claim, the sender's comes with the event. The later
    // steps take the actor from fromPlayerAr, so they rely on the two being equal from here on.
    if (request->fromPlayerAr != sender)
    {
        Ignore("actor " + std::to_string(sender) + " sent a request for actor " +
               std::to_string(request->fromPlayerAr));
        return;
    }
    Engine::Log::Info("Authentication Request: " + std::to_string(request->authUID));
    if (!LobbyInUse())
    {
        // Without the backend a phone is taken at once, but while the battle waits only into a free
        // place: the places are the battle's, and bots make room for it.
        if (isServerOnly() && _match != nullptr && _match->IsWaiting() && !_match->PrepareAddRealUser())
        {
            Refuse(sender, request->authUID, AuthResult::Auth_PrepareFailed);
            return;
        }
        Accept(sender);
        return;
    }
    // A phone authenticates once: a second request while one is answered, or after success, is dropped.
    if (std::find(_pendingActors.begin(), _pendingActors.end(), sender) != _pendingActors.end() ||
        FindAuthenticated(sender) != nullptr)
    {
        Ignore("actor " + std::to_string(sender) + " sent another request");
        return;
    }
    // Tested before PrepareAddRealUser, so no place is asked for when the join can't be sent
    // anyway.
    if (_lobby == nullptr)
    {
        Refuse(sender, request->authUID, AuthResult::Auth_LobbyUnreachable);
        return;
    }
    if (_match == nullptr || !_match->PrepareAddRealUser())
    {
        Refuse(sender, request->authUID, AuthResult::Auth_PrepareFailed);
        return;
    }
    const AppConfig* config = AppConfig::Instance();
    if (config != nullptr && config->Config().matchMakingConfig.enableMatchMaking &&
        !_match->VerifyMatchedTicketUid(request->authUID, request->ticketId))
    {
        // Refusals up to this point post no leave, because the backend has not been told of a
        // join.
        Refuse(sender, request->authUID, AuthResult::Auth_InvalideMatcheId);
        return;
    }
    UserJoinRequest join;
    join.uid = request->authUID;
    join.battleId = _match->BattleId();
    join.userToken = request->authToken;
    join.conferenceId = _match->ConferenceId();
    // Entered before the call: if the lobby replied from inside UserJoin, the erase in
    // OnUserJoinReply would otherwise come first and the actor would stay pending, with its later
    // requests dropped.
    _pendingActors.push_back(sender);
    // The reply can come after this component is gone, so the callback goes through a Ref and does
    // nothing when it is empty. The request is copied because the pointer belongs to the event.
    Engine::Ref<CorvidLobbyUserAuthenticator> self(this);
    _lobby->UserJoin(join,
                     [self, kept = *request](UserJoinReply reply)
                     {
                         if (CorvidLobbyUserAuthenticator* authenticator = self.Get())
                             authenticator->OnUserJoinReply(kept, std::move(reply));
                     });
}

// Takes back a join the backend has already granted, then refuses. It is meant for failures after
// a reply with retCode 0.
void CorvidLobbyUserAuthenticator::LeaveAndRefuse(const AuthRequestMessage& request,
                                                  const PlayerBasicInfo& profile, AuthResult code)
{
    _lobby->PostLobbyUserLeave(profile);
    Refuse(request.fromPlayerAr, request.authUID, code);
}

void CorvidLobbyUserAuthenticator::OnUserJoinReply(const AuthRequestMessage& request, UserJoinReply reply)
{
    const int32_t actor = request.fromPlayerAr;
    // Done before any check, so that no outcome leaves the actor pending.
    _pendingActors.erase(std::remove(_pendingActors.begin(), _pendingActors.end(), actor),
                         _pendingActors.end());
    // Neither of the next two refusals posts a leave, as the backend has not reported a join. No
    // success gives Auth_LobbyUnreachable; success with retCode 7 gives Auth_LobbyFailed.
    if (!reply.success)
    {
        Refuse(actor, request.authUID, AuthResult::Auth_LobbyUnreachable);
        return;
    }
    if (reply.retCode != 0)
    {
        Refuse(actor, request.authUID, AuthResult::Auth_LobbyFailed);
        return;
    }
    // Without a readable record the leave still needs a uid, so the requested one stands in a
    // profile that is otherwise default.
    PlayerBasicInfo unknown;
    unknown.UID = request.authUID;
    if (!reply.user || !reply.user->BasicInfo || !reply.user->DeviceInfo)
    {
        LeaveAndRefuse(request, unknown, AuthResult::Auth_ParseFailed);
        return;
    }
    PlayerBasicInfo& profile = *reply.user->BasicInfo;
    // Must come before ToString, or the kept text would lack the ticket. It also lengthens the
    // text, which is why the size is measured afterwards; exactly MaxTextBytes still passes.
    profile.TicketId = request.ticketId;
    std::string basicInfo = profile.ToString();
    if (basicInfo.size() > PlayerBasicInfo::MaxTextBytes)
    {
        Engine::Log::Error("Authentication: the profile of uid " + std::to_string(request.authUID) + " has " +
                           std::to_string(basicInfo.size()) + " bytes of text, more than a reader takes");
        LeaveAndRefuse(request, profile, AuthResult::Auth_ParseFailed);
        return;
    }
    // Asked a second time because the places can have gone while the backend was answering.
    if (_match == nullptr || !_match->PrepareAddRealUser())
    {
        LeaveAndRefuse(request, profile, AuthResult::Auth_PrepareFailed);
        return;
    }
    const PlayerManager* roster = PlayerManager::Instance();
    // The roster knows those already playing. The second test catches a uid that another actor has
    // authenticated with but that has not reached the roster.
    const auto taken = [&](uint64_t uid)
    { return (roster != nullptr && roster->HasPlayerByUid(uid)) || IsAuthenticatedElsewhere(actor, uid); };
    // The claimed uid and the one in the backend's record are both looked up. With 900 in both,
    // one lookup is enough; with 900 and 901, either being taken refuses the phone.
    if (taken(request.authUID) || (profile.UID != request.authUID && taken(profile.UID)))
    {
        LeaveAndRefuse(request, profile, AuthResult::Auth_DuplicateUid);
        return;
    }
    Player* participant = Participant(actor);
    if (participant == nullptr)
    {
        Engine::Log::Info("Authentication: uid " + std::to_string(request.authUID) +
                          " left before the answer");
        // Nobody is left to answer or kick, but the join still has to be taken back.
        _lobby->PostLobbyUserLeave(profile);
        return;
    }
    // Kept before Accept, so that listeners of OnServerAuthenticated already find the record. It
    // is filed under the backend's uid, not the claimed one.
    KeepAuthenticated(*participant, profile.UID, {std::move(basicInfo), reply.user->DeviceInfo->ToString()});
    Engine::Log::Info("Authentication accepted: uid " + std::to_string(profile.UID) + " of actor " +
                      std::to_string(actor) + ", profile kept");
    Accept(actor);
}

// Also used by the path without the backend, where no profile has been kept for the actor.
void CorvidLobbyUserAuthenticator::Accept(int32_t actorNr)
{
    SendResponse(actorNr, AuthResult::Auth_Success);
    OnServerAuthenticated.Invoke();
}

void CorvidLobbyUserAuthenticator::Refuse(int32_t actorNr, uint64_t uid, AuthResult code)
{
    Engine::Log::Warning("Authentication refused: uid " + std::to_string(uid) + " of actor " +
                         std::to_string(actorNr) + ", code " + CodeText(code));
    // If the actor has already left, the log line is all that remains to do.
    if (Player* participant = Participant(actorNr))
        KickUser(participant, code);
}

void CorvidLobbyUserAuthenticator::KickUser(Player* participant, AuthResult code)
{
    if (participant == nullptr)
        return;
    // The code has to go out before the connection is closed, or the phone would not learn why.
    SendResponse(participant->ActorNumber(), code);
    CorvidNetwork::CloseConnection(participant, "authentication refused, code " + CodeText(code));
}

void CorvidLobbyUserAuthenticator::SendResponse(int32_t actorNr, AuthResult code)
{
    AuthResponseMessage response;
    response.code = static_cast<uint8_t>(code);
    // All failures share one text; the code tells them apart.
    response.message = code == AuthResult::Auth_Success ? AuthResponseMessage::SuccessMessage
                                                        : AuthResponseMessage::FailureMessage;
    response.toPlayerAr = actorNr;
    CustomEvent event;
    event.EventCode = EventCodeType::ServerAuthResponse;
    event.EventContent = Value(Corvid::Network::CustomObject{std::any(std::move(response))});
    event.RaiseEventOptions.TargetActors = {actorNr};
    CorvidNetwork::RaiseEvent(event);
}

void CorvidLobbyUserAuthenticator::HandleResponse(const CustomEvent& customEvent)
{
    const AuthResponseMessage* response = ContentAs<AuthResponseMessage>(customEvent.EventContent);
    if (response == nullptr)
    {
        Ignore("actor " + std::to_string(customEvent.senderActorNr) + " sent a response that is none");
        return;
    }
    // Without this test another phone in the room could tell this one that it was accepted.
    if (customEvent.senderActorNr != CorvidNetwork::ServerPlayerNr())
    {
        Ignore("a response from actor " + std::to_string(customEvent.senderActorNr) +
               ", not from the server participant");
        return;
    }
    if (response->toPlayerAr != CorvidNetwork::LocalActorNumber())
    {
        Ignore("a response for actor " + std::to_string(response->toPlayerAr));
        return;
    }
    Engine::Log::Info("Authentication Response: code " + std::to_string(response->code) + " " +
                      response->message);
    if (response->code == static_cast<uint8_t>(AuthResult::Auth_Success))
        OnClientAuthenticated.Invoke();
    else if (OnAuthResponseError)
        OnAuthResponseError(response->code);
}

} // namespace Wobbly
