/*
 * Turns the room client's callbacks into lines of text, all written through Line. Attach connects
 * the watcher to the client; from then on the client's callbacks drive everything, and the
 * handlers for joining, leaving and disconnecting also set a flag that the owner can poll.
 * Handlers read the room and the local player from the client at the time of the call.
 */
#include "apps/client/RoomWatcher.h"

#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/ActorProperties.h"
#include "net/room/protocol/CustomEvent.h"

namespace Corvid::Network
{

RoomWatcher::RoomWatcher(NetworkingClient& client) : _client(client) {}

void RoomWatcher::Line(const std::string& text)
{
    std::printf("ROOM %s\n", text.c_str());
    // Output to a pipe is buffered in blocks, so without the flush a reading process would get the
    // lines late.
    std::fflush(stdout);
}

void RoomWatcher::Attach()
{
    // Nothing in this class takes the registration back, so the watcher must stay alive as long as
    // the client may call it. The state handler captures nothing and does not depend on the
    // watcher.
    _client.AddCallbackTarget(this);
    _client.StateChanged.push_back([](ClientState, ClientState next)
                                   { Line(std::string("state ") + ClientStateName(next)); });
}

void RoomWatcher::OnCreatedRoom()
{
    Line("created " + _client.CurrentRoom->Name());
}

void RoomWatcher::OnCreateRoomFailed(std::int16_t code, const std::string&)
{
    Line("create failed code=" + std::to_string(code));
}

void RoomWatcher::OnJoinedRoom()
{
    joined = true;
    std::string players;
    // Actor numbers are joined by commas without spaces: actors 1 and 2 give "players=1,2".
    for (const auto& [actorNr, player] : _client.CurrentRoom->Players())
    {
        if (!players.empty())
        {
            players += ',';
        }
        players += std::to_string(actorNr);
    }
    Line("joined room=" + _client.CurrentRoom->Name() +
         " actor=" + std::to_string(_client.LocalPlayer->ActorNumber()) +
         " master=" + std::to_string(_client.CurrentRoom->MasterClientId()) + " players=" + players);
    // Players who already have a punch record get their line here, after the "joined" line and in
    // the same form that OnPlayerPropertiesUpdate uses for later changes.
    for (const auto& [actorNr, player] : _client.CurrentRoom->Players())
    {
        if (!player->PunchInfo().empty())
        {
            Line("punch-info actor=" + std::to_string(actorNr) + " " + player->PunchInfo());
        }
    }
}

void RoomWatcher::OnJoinRoomFailed(std::int16_t code, const std::string&)
{
    Line("join failed code=" + std::to_string(code));
}

void RoomWatcher::OnLeftRoom()
{
    left = true;
    Line("left room");
}

void RoomWatcher::OnPlayerEnteredRoom(Player* player)
{
    Line("entered actor=" + std::to_string(player->ActorNumber()));
}

void RoomWatcher::OnPlayerLeftRoom(Player* player)
{
    Line("left actor=" + std::to_string(player->ActorNumber()));
}

void RoomWatcher::OnMasterClientSwitched(Player* newMasterClient)
{
    // Without a new master the line reads "master actor=none".
    Line("master actor=" +
         (newMasterClient ? std::to_string(newMasterClient->ActorNumber()) : std::string("none")));
}

void RoomWatcher::OnDisconnected(DisconnectCause cause)
{
    disconnected = true;
    Line(std::string("disconnected cause=") + DisconnectCauseName(cause));
}

void RoomWatcher::OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable& changedProperties)
{
    // Other property changes write nothing. The changed table only tells that the record is among
    // them; the text comes from the player.
    if (player != nullptr && changedProperties.Find(Value(ActorProperties::PunchInfo)) != nullptr)
    {
        Line("punch-info actor=" + std::to_string(player->ActorNumber()) + " " + player->PunchInfo());
    }
}

void RoomWatcher::OnEvent(const CustomEvent& customEvent)
{
    // Content that is not a string gives a null pointer here and is written as empty, while code
    // and sender still appear.
    const std::string* text = customEvent.EventContent.Get<std::string>();
    Line("event code=" + std::to_string(customEvent.EventCode) + " sender=" +
         std::to_string(customEvent.senderActorNr) + " content=" + (text ? *text : std::string()));
}

} // namespace Corvid::Network
