#pragma once
// Direct links between phones of one room. Each phone publishes its addresses as player property
// 252; for every other phone that published usable addresses it asks, through the game server
// (event 216), for leave to connect; the asked phone answers with a fresh secret that names the
// coming connection, and the asking phone then tries the inner address (same public address, same
// subnet) and the public one, a bounded number of times. Everything here reads what other phones
// wrote, so every record is size-capped, strictly typed and accepted only when solicited.
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"
#include "net/room/client/IPunchManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvid::Network
{

class CustomEvent;
class NetworkingClient;
class Player;

// A phone's published addresses (player property 252, JSON with these member names as keys).
struct PunchInfo
{
    bool GoodToPunch = false;
    std::string InternalIp;
    std::int32_t InternalPort = -1;
    std::string ExternalIp;
    std::int32_t ExternalPort = 0;
    bool STUNFinished = false;
    bool IsValid = false;

    std::string ToJson() const;
    // None for a text over the size cap, not JSON, missing a member, with a member of another type, an
    // address that is neither empty nor an IPv4 literal, or a port outside 1..65535 beside an address.
    static std::optional<PunchInfo> FromJson(std::string_view text);
    static constexpr std::size_t kMaxTextBytes = 512;
};

// The body of event 216: a request (secret 0) or an answer (0 refuses).
struct PunchingEvent
{
    bool IsRequest = false;
    std::uint32_t Secret = 0;

    std::string ToJson() const;
    static std::optional<PunchingEvent> FromJson(std::string_view text);
    static constexpr std::size_t kMaxTextBytes = 128;
};

// The game-server link's direct-link calls (the ENet connection's, queued for its worker).
class IPunchConnection
{
public:
    virtual ~IPunchConnection() = default;
    virtual void ReserveSecretForConnection(std::uint32_t secret, std::int32_t connectionId) = 0;
    virtual void DropSecretReservation(std::uint32_t secret) = 0;
    virtual void DirectConnect(const std::string& host, std::int32_t port, std::int32_t connectionId,
                               std::uint32_t secret, bool reset) = 0;
};

// What the manager asks of the process: settings, the room and its link, the own address, the clock,
// the main thread and the event send. The facade installs the real one; tests record.
class IPunchEnvironment
{
public:
    virtual ~IPunchEnvironment() = default;
    virtual bool PunchingEnabled() const = 0;
    // In a room and not offline.
    virtual bool InOnlineRoom() const = 0;
    // The game-server link's connection when in an online room, else null.
    virtual IPunchConnection* Connection() = 0;
    // That connection's host port when in an online room, else -1.
    virtual std::int32_t LocalInternalPort() const = 0;
    // The phone's own IPv4 address; none when it has none.
    virtual std::optional<std::string> DefaultIPAddress() = 0;
    // Seconds of real time since application start.
    virtual double RealTime() const = 0;
    // Runs a task on the main thread (from the link's worker); at once when no driver runs.
    virtual void RunOnMainThread(std::function<void()> task) = 0;
    // Event 216 with this JSON content, reliably through the game server, to exactly one actor.
    virtual bool SendPunchingEvent(std::int32_t actorNr, const std::string& content) = 0;
};

class PunchManager final : public IPunchManager, public IMatchmakingCallbacks, public IInRoomCallbacks
{
public:
    enum class PunchingState : std::int32_t
    {
        Init = 0,
        Requesting = 1,
        RequestAccepted = 2,
        Punching = 3,
        Succeed = 4,
    };

    struct PunchConnection
    {
        static constexpr std::int32_t MaxTries = 30;
        static constexpr float MaxTryWaitSeconds = 1.0f;

        PunchingState State = PunchingState::Init;
        Corvid::Network::PunchInfo PunchInfo;
        std::int32_t ActorNr = 0;
        std::uint32_t Secret = 0;
        std::int32_t ExternalThreshold = 0;
        std::int32_t TriedCount = 0;
        std::string TargetIp;
        std::int32_t TargetPort = 0;
        double LastTryTime = -1;
    };

    static constexpr std::uint8_t PunchingEventCode = 216;
    // Inner-address tries end at this count when both phones share a public address and a subnet.
    static constexpr std::int32_t InnerThreshold = 10;

    PunchManager(NetworkingClient& client, IPunchEnvironment& environment);
    ~PunchManager() override;
    PunchManager(const PunchManager&) = delete;
    PunchManager& operator=(const PunchManager&) = delete;

    // IPunchManager.
    bool HasPunchedConnection(std::int32_t actorNr) const override;
    void SetExternalAddress(std::optional<std::string> ipAddress, std::int32_t port) override;
    void DoUpdate() override;

    bool RequestPunching(std::int32_t actorNr);
    bool AcceptPunching(std::int32_t actorNr, std::uint32_t secret);
    void OnCustomEvent(const CustomEvent& customEvent);
    // A secret in 1..2147483647 from the system's random source; none when the source fails.
    static std::optional<std::uint32_t> GenerateSecret();
    bool ReadOutPunchInfoFromProps(const Player& player, const std::string& localInternalIp);

    // Direct-link notifications: any thread; they run on the main thread.
    void HandleEnetConnectionConnected(std::int32_t connectionId);
    void HandleEnetConnectionDisconnected(std::int32_t connectionId);

    // Room callbacks.
    void OnJoinedRoom() override;
    void OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable& changedProperties) override;
    void OnPlayerLeftRoom(Player* player) override;
    void OnCreatedRoom() override {}
    void OnCreateRoomFailed(std::int16_t, const std::string&) override {}
    void OnJoinRoomFailed(std::int16_t, const std::string&) override {}
    void OnLeftRoom() override {}
    void OnJoinRoomCancelled(std::int16_t, const std::string&) override {}
    void OnBackfill(std::int32_t) override {}
    void OnBackfillFailed(const std::string&) override {}
    void OnCancelBackfill() override {}
    void OnCancelBackfillFailed(const std::string&) override {}
    void OnPlayerEnteredRoom(Player*) override {}
    void OnRoomPropertiesUpdate(const Utilities::Hashtable&) override {}
    void OnMasterClientSwitched(Player*) override {}
    void OnRawMessage(const ReceivedMessageArgs&) override {}

    const PunchInfo& OwnInfo() const { return _selfInfo; }
    const std::map<std::int32_t, PunchConnection>& PunchingConnections() const
    {
        return _punchingConnections;
    }
    const std::map<std::int32_t, PunchConnection>& BeingPunchedConnections() const
    {
        return _beingPunchedConnections;
    }
    const std::map<std::int32_t, PunchConnection>& PunchedConnections() const { return _punchedConnections; }
    const std::optional<std::string>& ExternalIpAddress() const { return _externalIpAddress; }
    std::int32_t ExternalPort() const { return _externalPort; }
    // Records, events and answers refused since start.
    std::uint64_t Refusals() const { return _refusals; }

private:
    bool IsClientMode() const;
    std::string OwnInternalIp();
    void ConnectedOnMain(std::int32_t connectionId);
    void DisconnectedOnMain(std::int32_t connectionId);
    void ForgetAccepted(std::int32_t actorNr);
    void Refuse(std::string_view what, std::int32_t actorNr);

    NetworkingClient& _client;
    IPunchEnvironment& _environment;
    PunchInfo _selfInfo;
    std::map<std::int32_t, PunchConnection> _punchingConnections;
    std::map<std::int32_t, PunchConnection> _beingPunchedConnections;
    std::map<std::int32_t, PunchConnection> _punchedConnections;
    std::vector<std::int32_t> _toDrop;
    std::optional<std::string> _externalIpAddress;
    std::int32_t _externalPort = 0;
    std::uint64_t _refusals = 0;
    std::shared_ptr<PunchManager*> _self;
};

} // namespace Corvid::Network
