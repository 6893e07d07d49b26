/*
 * Declares a watcher that listens to four callback interfaces of the room client and reports the
 * events worth reading. The owner constructs it, calls Attach to start the reports, and may poll
 * three flags instead of reading the output.
 */
#pragma once

#include <cstdio>
#include <string>

#include "net/room/callbacks/IConnectionCallbacks.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"
#include "net/room/callbacks/IOnCustomEventCallback.h"

namespace Corvid::Network
{

class NetworkingClient;

// Writes what a room client sees as one "ROOM ..." line each on stdout, for people and for the
// multi-process tests that read the output.
class RoomWatcher final : public IMatchmakingCallbacks,
                          public IInRoomCallbacks,
                          public IConnectionCallbacks,
                          public IOnCustomEventCallback
{
public:
    // Only stores the client; no callback arrives before Attach.
    explicit RoomWatcher(NetworkingClient& client);

    // Static, so a line in the same format can be written without a watcher, as the state handler
    // does.
    static void Line(const std::string& text);
    void Attach();

    // The watcher sets these flags and never clears them: after joining and leaving a room, both
    // joined and left are true.
    bool joined = false;
    bool left = false;
    bool disconnected = false;

    void OnCreatedRoom() override;
    void OnCreateRoomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(std::int16_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnJoinRoomCancelled(std::int16_t, const std::string&) override {}
    void OnBackfill(std::int32_t) override {}
    void OnBackfillFailed(const std::string&) override {}
    void OnCancelBackfill() override {}
    void OnCancelBackfillFailed(const std::string&) override {}

    void OnPlayerEnteredRoom(Player* player) override;
    void OnPlayerLeftRoom(Player* player) override;
    void OnRoomPropertiesUpdate(const Utilities::Hashtable&) override {}
    // A player's published punch record: "punch-info actor=N <JSON>".
    void OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable& changedProperties) override;
    void OnMasterClientSwitched(Player* newMasterClient) override;
    void OnRawMessage(const ReceivedMessageArgs&) override {}

    // Writes nothing of its own; the client's progress shows in the "state" lines.
    void OnConnected() override {}
    void OnConnectedToMaster() override {}
    void OnDisconnected(DisconnectCause cause) override;
    void OnCustomAuthenticationFailed(const std::string&) override {}

    void OnEvent(const CustomEvent& customEvent) override;

private:
    // Not owned; the client has to outlive the watcher's use of it.
    NetworkingClient& _client;
};

} // namespace Corvid::Network
