/*
 * Defines how results from the master server reach the rest of the program: an interface with a
 * method for each kind of answer, the operation numbers, and a container that is itself such an
 * interface. The client calls the container, and the container passes the call to its registered
 * targets. Add and Remove only queue a change; each forwarded call first applies the queue and
 * then runs over a copy of the list, so targets may register or unregister from inside a callback.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/room/master/MasterServerModels.h"

namespace Corvid::Network
{

// Why an answer carries no record: the master server's failure text, or no answer in time.
struct MasterServerError
{
    // The server's own text when it refused a request; a fixed sentence when the time ran out.
    std::string message;
    // Set for a request whose deadline passed, so a caller can tell silence from a refusal.
    bool timedOut = false;
};

// The master-server link's notifications, on the main thread. Each answer callback gets the record
// on success (error null) or the error (record null), and the number of the request answered.
class IMasterServerCallbacks
{
public:
    virtual ~IMasterServerCallbacks() = default;
    virtual void OnMasterServerConnected() = 0;
    // `cause` is a DisconnectCause value as a byte; a successful connect sets it back to 0.
    virtual void OnMasterServerDisconnected(std::uint8_t cause) = 0;
    // As for the answers below, the client passes pointers to objects that live only for the call,
    // so a target copies what it wants to keep. Exactly one of the two pointers is set.
    virtual void OnAuthenticateResp(const Models::TokenUserInfo* response, std::uint16_t requestNr,
                                    const MasterServerError* error) = 0;
    virtual void OnEstablishEncryptionResp(const Models::EstablishEncryptionResp* response,
                                           std::uint16_t requestNr, const MasterServerError* error) = 0;
    virtual void OnTicketJoinGameResp(const Models::RoomAllocationExtended* response, std::uint16_t requestNr,
                                      const MasterServerError* error) = 0;
    virtual void OnRoomJoinGameResp(const Models::RoomAllocationExtended* response, std::uint16_t requestNr,
                                    const MasterServerError* error) = 0;
    virtual void OnCreateGameResp(const Models::RoomAllocationExtended* response, std::uint16_t requestNr,
                                  const MasterServerError* error) = 0;
    virtual void OnGetTicketResp(const Models::Ticket* response, std::uint16_t requestNr,
                                 const MasterServerError* error) = 0;
    virtual void OnCreateTicketResp(const Models::Ticket* response, std::uint16_t requestNr,
                                    const MasterServerError* error) = 0;
    virtual void OnCreateTicketAndJoinGameResp(const Models::RoomAllocationExtended* response,
                                               std::uint16_t requestNr, const MasterServerError* error) = 0;
    virtual void OnStopMatchMakingResp(const Models::StopMatchMakingResponse* response,
                                       std::uint16_t requestNr, const MasterServerError* error) = 0;
    virtual void OnJoinedLobbyResp(const Models::JoinLobbyResponse* response, std::uint16_t requestNr,
                                   const MasterServerError* error) = 0;
    virtual void OnLeftLobbyResp(const Models::LeaveLobbyResponse* response, std::uint16_t requestNr,
                                 const MasterServerError* error) = 0;
    // Room lists come without a request, so `requestNr` need not belong to one that was sent.
    virtual void OnUpdateRoomListResp(const Models::RoomInfoListResponse* response, std::uint16_t requestNr,
                                      const MasterServerError* error) = 0;
};

// The operation numbers of the protocol.
struct MasterServerOperation
{
    // These numbers go over the wire in the first two bytes of a packet. The client accepts the
    // range from TicketJoinGame to UpdateRoomList and drops what lies outside it, so a new
    // operation has to fit that range check and also needs its case in the client's two switches.
    static constexpr std::uint16_t TicketJoinGame = 1;
    static constexpr std::uint16_t CreateTicket = 2;
    static constexpr std::uint16_t GetTicket = 3;
    static constexpr std::uint16_t CreateGame = 4;
    static constexpr std::uint16_t RoomJoinGame = 5;
    static constexpr std::uint16_t CreateTicketAndJoinGame = 6;
    static constexpr std::uint16_t Authenticate = 7;
    static constexpr std::uint16_t EstablishEncryption = 8;
    static constexpr std::uint16_t StopMatchMaking = 9;
    static constexpr std::uint16_t JoinLobby = 10;
    static constexpr std::uint16_t LeaveLobby = 11;
    static constexpr std::uint16_t UpdateRoomList = 12;
};

// The registered targets: forwards every call to each target in order. Changes queued with
// Add/Remove take effect at the next call.
class MasterServerCallbackContainer final : public IMasterServerCallbacks
{
public:
    // Nothing is checked here; Update ignores adding a target that is already registered and
    // removing one that is not. The container does not own its targets.
    void Add(IMasterServerCallbacks* target) { _changes.push_back({target, true}); }
    void Remove(IMasterServerCallbacks* target) { _changes.push_back({target, false}); }
    // Applies the queued changes.
    void Update();
    // Leaves out changes that are still queued.
    const std::vector<IMasterServerCallbacks*>& Targets() const { return _targets; }

    void OnMasterServerConnected() override;
    void OnMasterServerDisconnected(std::uint8_t cause) override;
    void OnAuthenticateResp(const Models::TokenUserInfo* r, std::uint16_t n,
                            const MasterServerError* e) override;
    void OnEstablishEncryptionResp(const Models::EstablishEncryptionResp* r, std::uint16_t n,
                                   const MasterServerError* e) override;
    void OnTicketJoinGameResp(const Models::RoomAllocationExtended* r, std::uint16_t n,
                              const MasterServerError* e) override;
    void OnRoomJoinGameResp(const Models::RoomAllocationExtended* r, std::uint16_t n,
                            const MasterServerError* e) override;
    void OnCreateGameResp(const Models::RoomAllocationExtended* r, std::uint16_t n,
                          const MasterServerError* e) override;
    void OnGetTicketResp(const Models::Ticket* r, std::uint16_t n, const MasterServerError* e) override;
    void OnCreateTicketResp(const Models::Ticket* r, std::uint16_t n, const MasterServerError* e) override;
    void OnCreateTicketAndJoinGameResp(const Models::RoomAllocationExtended* r, std::uint16_t n,
                                       const MasterServerError* e) override;
    void OnStopMatchMakingResp(const Models::StopMatchMakingResponse* r, std::uint16_t n,
                               const MasterServerError* e) override;
    void OnJoinedLobbyResp(const Models::JoinLobbyResponse* r, std::uint16_t n,
                           const MasterServerError* e) override;
    void OnLeftLobbyResp(const Models::LeaveLobbyResponse* r, std::uint16_t n,
                         const MasterServerError* e) override;
    void OnUpdateRoomListResp(const Models::RoomInfoListResponse* r, std::uint16_t n,
                              const MasterServerError* e) override;

private:
    // The copy also keeps the loop valid when a callback leads to another forwarded call, whose
    // Update may change _targets. A target removed during a call still gets that call if its turn
    // is yet to come, so it must live until the call has returned.
    template <class F> void ForEach(F&& call)
    {
        Update();
        // A target may change the list from its callback; that takes effect at the next call.
        const std::vector<IMasterServerCallbacks*> targets = _targets;
        for (IMasterServerCallbacks* target : targets)
        {
            call(*target);
        }
    }

    struct Change
    {
        IMasterServerCallbacks* target;
        bool add;
    };
    // Kept in the order of the calls, so an Add followed by a Remove of the same target leaves it
    // out.
    std::vector<Change> _changes;
    // In order of registration and without duplicates.
    std::vector<IMasterServerCallbacks*> _targets;
};

} // namespace Corvid::Network
