#include "net/room/punch/PunchManager.h"

#include "framework/log/LogUtils.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/http/IpAddressUtils.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/ActorProperties.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/transport/EnetClientConnection.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{

// An accepted attempt lives as long as the connection keeps its reservation.
constexpr double kAcceptedLifetimeSeconds = 60.0;

std::optional<nlohmann::json> ParseCapped(std::string_view text, std::size_t cap)
{
    if (text.size() > cap)
    {
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
    {
        return std::nullopt;
    }
    return json;
}

bool ReadBool(const nlohmann::json& json, const char* key, bool& out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_boolean())
    {
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadString(const nlohmann::json& json, const char* key, std::string& out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
    {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt32(const nlohmann::json& json, const char* key, std::int32_t& out)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer())
    {
        return false;
    }
    const std::int64_t value = it->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX)
    {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool IsIpv4Literal(const std::string& text)
{
    return IpAddressUtils::Parse(text).size() == 4;
}

// An address is empty (not known) or an IPv4 literal with a usable port.
bool UsableEndPoint(const std::string& ip, std::int32_t port)
{
    if (ip.empty())
    {
        return true;
    }
    return IsIpv4Literal(ip) && port >= 1 && port <= 65535;
}

} // namespace

std::string PunchInfo::ToJson() const
{
    const nlohmann::json json = {
        {"GoodToPunch", GoodToPunch}, {"InternalIp", InternalIp},     {"InternalPort", InternalPort},
        {"ExternalIp", ExternalIp},   {"ExternalPort", ExternalPort}, {"STUNFinished", STUNFinished},
        {"IsValid", IsValid}};
    return json.dump();
}

std::optional<PunchInfo> PunchInfo::FromJson(std::string_view text)
{
    const std::optional<nlohmann::json> json = ParseCapped(text, kMaxTextBytes);
    if (!json)
    {
        return std::nullopt;
    }
    PunchInfo info;
    const bool typed = ReadBool(*json, "GoodToPunch", info.GoodToPunch) &&
                       ReadString(*json, "InternalIp", info.InternalIp) &&
                       ReadInt32(*json, "InternalPort", info.InternalPort) &&
                       ReadString(*json, "ExternalIp", info.ExternalIp) &&
                       ReadInt32(*json, "ExternalPort", info.ExternalPort) &&
                       ReadBool(*json, "STUNFinished", info.STUNFinished) &&
                       ReadBool(*json, "IsValid", info.IsValid);
    if (!typed || !UsableEndPoint(info.InternalIp, info.InternalPort) ||
        !UsableEndPoint(info.ExternalIp, info.ExternalPort))
    {
        return std::nullopt;
    }
    return info;
}

std::string PunchingEvent::ToJson() const
{
    return nlohmann::json{{"IsRequest", IsRequest}, {"Secret", Secret}}.dump();
}

std::optional<PunchingEvent> PunchingEvent::FromJson(std::string_view text)
{
    const std::optional<nlohmann::json> json = ParseCapped(text, kMaxTextBytes);
    if (!json)
    {
        return std::nullopt;
    }
    PunchingEvent event;
    const auto secret = json->find("Secret");
    if (!ReadBool(*json, "IsRequest", event.IsRequest) || secret == json->end() ||
        !secret->is_number_unsigned())
    {
        return std::nullopt;
    }
    const std::uint64_t value = secret->get<std::uint64_t>();
    if (value > UINT32_MAX)
    {
        return std::nullopt;
    }
    event.Secret = static_cast<std::uint32_t>(value);
    return event;
}

PunchManager::PunchManager(NetworkingClient& client, IPunchEnvironment& environment)
    : _client(client), _environment(environment), _self(std::make_shared<PunchManager*>(this))
{
}

PunchManager::~PunchManager() = default;

bool PunchManager::HasPunchedConnection(std::int32_t actorNr) const
{
    return _punchedConnections.count(actorNr) != 0;
}

void PunchManager::SetExternalAddress(std::optional<std::string> ipAddress, std::int32_t port)
{
    _externalIpAddress = std::move(ipAddress);
    _externalPort = port;
}

bool PunchManager::IsClientMode() const
{
    return _client.ServerMode == ServerMode::Client;
}

std::string PunchManager::OwnInternalIp()
{
    return _environment.DefaultIPAddress().value_or(std::string());
}

void PunchManager::Refuse(std::string_view what, std::int32_t actorNr)
{
    ++_refusals;
    LogUtils::Warning("Refused {0} from actor {1}", what, actorNr);
}

void PunchManager::OnJoinedRoom()
{
    // Without punching here nothing is published: a public address stays between this phone and
    // the game server, and peers that see no record make no attempt.
    if (!IsClientMode() || !_environment.PunchingEnabled())
    {
        return;
    }
    PunchInfo info;
    info.GoodToPunch = true;
    info.InternalIp = OwnInternalIp();
    info.InternalPort = _environment.LocalInternalPort();
    // Peers take IPv4 only; an address of another family is as good as none.
    info.ExternalIp = _externalIpAddress && IsIpv4Literal(*_externalIpAddress) ? *_externalIpAddress : "";
    info.ExternalPort = info.ExternalIp.empty() ? 0 : _externalPort;
    info.STUNFinished = true;
    info.IsValid = true;
    _selfInfo = info;
    if (_client.LocalPlayer)
    {
        _client.LocalPlayer->SetPunchInfo(info.ToJson());
    }
    if (_client.CurrentRoom)
    {
        for (const auto& [actorNr, player] : _client.CurrentRoom->Players())
        {
            ReadOutPunchInfoFromProps(*player, info.InternalIp);
        }
    }
}

void PunchManager::OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable& changedProperties)
{
    if (player == nullptr || !IsClientMode() || !_environment.PunchingEnabled() ||
        changedProperties.Find(Value(ActorProperties::PunchInfo)) == nullptr)
    {
        return;
    }
    ReadOutPunchInfoFromProps(*player, OwnInternalIp());
}

void PunchManager::OnPlayerLeftRoom(Player* player)
{
    if (player == nullptr)
    {
        return;
    }
    ForgetAccepted(player->ActorNumber());
    _punchingConnections.erase(player->ActorNumber());
}

void PunchManager::ForgetAccepted(std::int32_t actorNr)
{
    const auto it = _beingPunchedConnections.find(actorNr);
    if (it == _beingPunchedConnections.end())
    {
        return;
    }
    if (IPunchConnection* connection = _environment.Connection())
    {
        connection->DropSecretReservation(it->second.Secret);
    }
    _beingPunchedConnections.erase(it);
}

bool PunchManager::ReadOutPunchInfoFromProps(const Player& player, const std::string& localInternalIp)
{
    if (player.IsLocal() || player.PunchInfo().empty())
    {
        return false;
    }
    const std::optional<PunchInfo> info = PunchInfo::FromJson(player.PunchInfo());
    if (!info)
    {
        Refuse("a malformed punch record", player.ActorNumber());
        return false;
    }
    if (!info->IsValid || !info->GoodToPunch)
    {
        return false;
    }
    PunchConnection connection;
    connection.PunchInfo = *info;
    connection.ActorNr = player.ActorNumber();
    connection.TargetIp = info->InternalIp;
    connection.TargetPort = info->InternalPort;
    if (_selfInfo.IsValid && _selfInfo.ExternalIp == info->ExternalIp && !info->InternalIp.empty() &&
        !localInternalIp.empty() &&
        IpAddressUtils::MayInSameSubnet(IpAddressUtils::Parse(localInternalIp),
                                        IpAddressUtils::Parse(info->InternalIp)))
    {
        connection.ExternalThreshold = InnerThreshold;
    }
    _punchingConnections[player.ActorNumber()] = std::move(connection);
    return true;
}

void PunchManager::DoUpdate()
{
    if (!_environment.PunchingEnabled() || !IsClientMode())
    {
        return;
    }
    if (!_environment.InOnlineRoom())
    {
        _punchingConnections.clear();
        return;
    }
    if (!_selfInfo.STUNFinished || !_selfInfo.GoodToPunch)
    {
        return;
    }
    const double now = _environment.RealTime();
    for (auto it = _beingPunchedConnections.begin(); it != _beingPunchedConnections.end();)
    {
        if (now - it->second.LastTryTime > kAcceptedLifetimeSeconds)
        {
            it = _beingPunchedConnections.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto& [actorNr, connection] : _punchingConnections)
    {
        switch (connection.State)
        {
        case PunchingState::Init:
            RequestPunching(actorNr);
            connection.State = PunchingState::Requesting;
            break;
        case PunchingState::Requesting:
        case PunchingState::Succeed:
            break;
        case PunchingState::RequestAccepted:
        {
            if (connection.TriedCount >= PunchConnection::MaxTries)
            {
                _toDrop.push_back(actorNr);
                break;
            }
            // Both phones ask each other; once the other's link stands, a try would only reset it.
            if (HasPunchedConnection(actorNr))
            {
                _toDrop.push_back(actorNr);
                break;
            }
            IPunchConnection* link = _environment.Connection();
            if (link == nullptr)
            {
                break;
            }
            if (connection.TriedCount == connection.ExternalThreshold)
            {
                connection.TargetIp = connection.PunchInfo.ExternalIp;
                connection.TargetPort = connection.PunchInfo.ExternalPort;
            }
            if (connection.TargetIp.empty())
            {
                ++connection.TriedCount;
                break;
            }
            LogUtils::Log("Punching to {0}:{1}", connection.TargetIp, connection.TargetPort);
            link->DirectConnect(connection.TargetIp, connection.TargetPort, actorNr, connection.Secret, true);
            ++connection.TriedCount;
            connection.State = PunchingState::Punching;
            connection.LastTryTime = now;
            break;
        }
        case PunchingState::Punching:
            if (now - connection.LastTryTime < PunchConnection::MaxTryWaitSeconds)
            {
                break;
            }
            LogUtils::Log("Could not punch to actor {0} {1}:{2}", actorNr, connection.TargetIp,
                          connection.TargetPort);
            ++connection.TriedCount;
            connection.State = PunchingState::RequestAccepted;
            break;
        }
    }
    for (const std::int32_t actorNr : _toDrop)
    {
        _punchingConnections.erase(actorNr);
    }
    _toDrop.clear();
}

bool PunchManager::RequestPunching(std::int32_t actorNr)
{
    return _environment.SendPunchingEvent(actorNr, PunchingEvent{true, 0}.ToJson());
}

bool PunchManager::AcceptPunching(std::int32_t actorNr, std::uint32_t secret)
{
    return _environment.SendPunchingEvent(actorNr, PunchingEvent{false, secret}.ToJson());
}

std::optional<std::uint32_t> PunchManager::GenerateSecret()
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        std::uint32_t value = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof(value)) != 1)
        {
            return std::nullopt;
        }
        // 31 bits, 0 drawn again: uniform over 1..2147483647.
        value &= 0x7FFFFFFFu;
        if (value != 0)
        {
            return value;
        }
    }
    return std::nullopt;
}

void PunchManager::OnCustomEvent(const CustomEvent& customEvent)
{
    if (customEvent.EventCode != PunchingEventCode)
    {
        return;
    }
    const std::int32_t sender = customEvent.senderActorNr;
    const std::string* content = customEvent.EventContent.Get<std::string>();
    const std::optional<PunchingEvent> event =
        content != nullptr ? PunchingEvent::FromJson(*content) : std::optional<PunchingEvent>();
    if (!event)
    {
        Refuse("a malformed punching event", sender);
        return;
    }
    if (event->IsRequest)
    {
        if (sender <= 0 || sender == EnetClientConnection::ServerConnectionId)
        {
            Refuse("a punching request without a sender", sender);
            return;
        }
        IPunchConnection* link = _environment.Connection();
        std::optional<std::uint32_t> secret;
        if (_environment.PunchingEnabled() && IsClientMode() && link != nullptr)
        {
            secret = GenerateSecret();
            if (!secret)
            {
                LogUtils::Error("No random secret for a punching request");
            }
        }
        if (!secret)
        {
            AcceptPunching(sender, 0);
            return;
        }
        // One accepted attempt and one reservation per asking actor: a new request replaces both.
        ForgetAccepted(sender);
        link->ReserveSecretForConnection(*secret, sender);
        PunchConnection accepted;
        accepted.ActorNr = sender;
        accepted.Secret = *secret;
        accepted.State = PunchingState::RequestAccepted;
        accepted.LastTryTime = _environment.RealTime();
        _beingPunchedConnections[sender] = std::move(accepted);
        AcceptPunching(sender, *secret);
        return;
    }
    const auto it = _punchingConnections.find(sender);
    if (it == _punchingConnections.end())
    {
        // Unsolicited: nothing was asked of that player.
        Refuse("an unsolicited punching answer", sender);
        return;
    }
    if (event->Secret == 0)
    {
        _punchingConnections.erase(it);
        return;
    }
    it->second.Secret = event->Secret;
    it->second.State = PunchingState::RequestAccepted;
}

void PunchManager::HandleEnetConnectionConnected(std::int32_t connectionId)
{
    // A notice that arrives after a reset replaced this manager finds nothing.
    _environment.RunOnMainThread(
        [self = std::weak_ptr<PunchManager*>(_self), connectionId]
        {
            if (const auto manager = self.lock())
            {
                (*manager)->ConnectedOnMain(connectionId);
            }
        });
}

void PunchManager::HandleEnetConnectionDisconnected(std::int32_t connectionId)
{
    _environment.RunOnMainThread(
        [self = std::weak_ptr<PunchManager*>(_self), connectionId]
        {
            if (const auto manager = self.lock())
            {
                (*manager)->DisconnectedOnMain(connectionId);
            }
        });
}

void PunchManager::ConnectedOnMain(std::int32_t connectionId)
{
    if (const auto it = _punchingConnections.find(connectionId); it != _punchingConnections.end())
    {
        it->second.State = PunchingState::Succeed;
        _punchedConnections[connectionId] = std::move(it->second);
        _punchingConnections.erase(it);
    }
    if (const auto it = _beingPunchedConnections.find(connectionId); it != _beingPunchedConnections.end())
    {
        it->second.State = PunchingState::Succeed;
        _punchedConnections[connectionId] = std::move(it->second);
        _beingPunchedConnections.erase(it);
    }
    // The link only connects with a secret reserved here or towards an address tried from here, so a
    // link of another player's id is one of this phone's even when its attempt has already moved on
    // (the other end reset its half and connected again).
    if (connectionId != EnetClientConnection::ServerConnectionId &&
        _punchedConnections.count(connectionId) == 0)
    {
        PunchConnection link;
        link.ActorNr = connectionId;
        link.State = PunchingState::Succeed;
        _punchedConnections[connectionId] = std::move(link);
    }
}

void PunchManager::DisconnectedOnMain(std::int32_t connectionId)
{
    if (_punchedConnections.erase(connectionId) == 0)
    {
        LogUtils::Warning("The disconnected direct connection is not recognized by the punch manager");
    }
}

} // namespace Corvid::Network
