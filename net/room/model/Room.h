#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/room/model/RoomInfo.h"
#include "net/room/protocol/RoomMessageBodies.h"

namespace Corvid::Network
{

class IRoomClient;
class Player;

// The room the client is in: its options, custom properties and players by actor number. Changes
// the game makes go to the server; the local copy follows when the server forwards them back.
class Room : public RoomInfo
{
public:
    using PlayerMap = std::map<std::int32_t, std::shared_ptr<Player>>;

    Room(std::string name, const Utilities::Hashtable* roomProperties, bool isOffline = false);
    ~Room() override;

    // Set by the join answer; property requests and notifications go through it.
    IRoomClient* NetworkingClient = nullptr;

    // Remembers the master client and raises a master switch when a known id changes.
    bool InternalCacheProperties(const Utilities::Hashtable* properties) override;

    // Each sends the one key when the value changes, then stores it at once. Visibility and
    // time-to-live send nothing in an offline room.
    void SetIsOpen(bool value);
    void SetIsVisible(bool value);
    void SetMaxPlayers(std::uint8_t value);
    void SetPlayerTtl(std::int32_t value);
    std::int32_t PlayerTtl() const { return playerTtl; }
    bool AutoCleanUp() const { return autoCleanUp; }
    void SetMasterClientIdLocal(std::int32_t id) { masterClientId = id; }

    // The players held, as an 8-bit count.
    int PlayerCount() const override { return static_cast<std::uint8_t>(players.size()); }
    const PlayerMap& Players() const { return players; }
    bool IsOffline() const { return isOffline; }

    // With number 0 and findMaster, the master client is looked up.
    Player* GetPlayer(std::int32_t actorNumber, bool findMaster = false) const;
    std::shared_ptr<Player> GetPlayerShared(std::int32_t actorNumber) const;
    // Stores the player when its number is free.
    bool AddPlayer(const std::shared_ptr<Player>& player);
    // Stores the player under its number, replacing any other, and makes this its room.
    void StorePlayer(const std::shared_ptr<Player>& player);
    virtual void RemovePlayer(Player* player);
    virtual void RemovePlayer(std::int32_t actorNumber);

    // A compare-and-set of the master client id; the local id changes when it comes back.
    bool SetMasterClient(const Player& player);
    // String keys only; offline they are applied and announced at once.
    bool SetCustomProperties(const Utilities::Hashtable& properties,
                             const Utilities::Hashtable* expectedProperties = nullptr);

    struct LeaveOutcome
    {
        bool knownPlayer = false;
        // The room cleans up on leave and the player does not stay: its objects go.
        bool destroyPlayerObjects = false;
    };
    // Applies the leave notice of another player: inactive mark or removal, master switch, leave
    // reason and the left-room notification. A notice for an actor the room does not hold applies
    // only the master switch.
    LeaveOutcome ApplyLeaveNotice(const LeaveNotice& notice);

private:
    void SendOption(std::uint8_t key, Value value);

    bool isOffline = false;
    PlayerMap players;
};

} // namespace Corvid::Network
