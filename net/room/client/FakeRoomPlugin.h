#pragma once
// Test support: the smallest room a room client can enter. One room; create and join answered to
// everyone in it, a join of an unknown room refused, leaves and dropped links announced, pings
// answered. Handlers run on the server's poll thread.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/host/Plugin.h"
#include "net/room/server/host/ServerClient.h"
#include "net/room/server/host/ServerSpawnData.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/NetSupport.h"

namespace Corvid::Network::Testing
{

class FakeRoomPlugin final : public Server::Plugin
{
public:
    static constexpr std::int32_t ServerTicks = 500000;

    explicit FakeRoomPlugin(const Server::PluginLoadData& data)
    {
        data.clientManager->AddClientConnectedHandler(
            [this](Server::ServerClient& client)
            {
                client.AddMessageReceivedHandler([this](Server::ServerClient& c, const Message& m, SendMode)
                                                 { OnMessage(c, m); });
            });
        data.clientManager->AddClientDisconnectedHandler(
            [this](Server::ServerClient& client, Server::ConnectionLostCause)
            {
                std::lock_guard guard(_lock);
                Leave(client.ID(), false);
            });
    }

    std::string_view Name() const override { return "FakeRoomPlugin"; }

    static Server::PluginType Type()
    {
        return {"FakeRoomPlugin", [](const Server::PluginLoadData& data)
                { return std::unique_ptr<Server::Plugin>(new FakeRoomPlugin(data)); }};
    }

private:
    struct Member
    {
        std::shared_ptr<Server::ServerClient> client;
        std::int32_t actorNr = 0;
        std::string userId;
    };

    static void Send(Server::ServerClient& client, std::uint8_t tag, const MessageWriter& writer)
    {
        MessagePtr message = Message::Create(tag, writer);
        client.SendMessage(*message, SendMode::Reliable);
    }

    void OnMessage(Server::ServerClient& client, const Message& message)
    {
        std::lock_guard guard(_lock);
        MessageReader reader = message.GetReader();
        switch (message.Tag())
        {
        case OperationCode::CreateRoom:
        case OperationCode::JoinRoom:
        {
            EnterRoomRequest request;
            if (!request.Read(reader))
            {
                return;
            }
            const std::string name = request.roomName.value_or("");
            const bool create = message.Tag() == OperationCode::CreateRoom;
            if ((create && !_roomName.empty()) || (!create && name != _roomName))
            {
                MessageWriter writer;
                JoinRoomFailedBody{create ? ErrorCode::RoomAlreadyExists : ErrorCode::RoomNotExists}.Write(
                    writer);
                Send(client, OperationCode::JoinRoomFailed, writer);
                return;
            }
            _roomName = name;
            Member member{client.shared_from_this(), _nextActor++, request.userId.value_or("")};
            if (_members.empty())
            {
                _master = member.actorNr;
            }
            _members.push_back(member);
            JoinAnswer answer;
            answer.roomName = _roomName;
            answer.masterClientId = _master;
            answer.actorNr = member.actorNr;
            answer.clientId = client.ID();
            answer.userId = member.userId;
            for (const Member& m : _members)
            {
                answer.actorList.push_back(m.actorNr);
            }
            if (request.playerProperties && !request.playerProperties->entries.empty())
            {
                answer.actorProperties.emplace_back(member.actorNr, *request.playerProperties);
            }
            MessageWriter writer;
            answer.Write(writer);
            for (const Member& m : _members)
            {
                Send(*m.client, OperationCode::JoinRoom, writer);
            }
            return;
        }
        case OperationCode::LeaveRoom:
            Leave(client.ID(), true);
            return;
        case OperationCode::Ping:
        {
            PingRequest request;
            if (request.Read(reader))
            {
                MessageWriter writer;
                PingAnswer{request.clientTickCount, ServerTicks}.Write(writer);
                Send(client, OperationCode::Ping, writer);
            }
            return;
        }
        default:
            return;
        }
    }

    // The notice goes to the remaining players, and to the leaver when it asked to leave.
    void Leave(std::uint16_t clientId, bool tellLeaver)
    {
        const auto it = std::find_if(_members.begin(), _members.end(),
                                     [clientId](const Member& m) { return m.client->ID() == clientId; });
        if (it == _members.end())
        {
            return;
        }
        const Member leaver = *it;
        _members.erase(it);
        LeaveNotice notice;
        notice.actorNr = leaver.actorNr;
        if (leaver.actorNr == _master)
        {
            notice.masterChanged = true;
            _master = _members.empty() ? LeaveNotice::NoMaster : _members.front().actorNr;
            notice.newMasterClientId = _master;
        }
        MessageWriter writer;
        notice.Write(writer);
        for (const Member& m : _members)
        {
            Send(*m.client, OperationCode::LeaveRoom, writer);
        }
        if (tellLeaver)
        {
            Send(*leaver.client, OperationCode::LeaveRoom, writer);
        }
    }

    std::mutex _lock;
    std::string _roomName;
    std::vector<Member> _members;
    std::int32_t _nextActor = 1;
    std::int32_t _master = 0;
};

} // namespace Corvid::Network::Testing
