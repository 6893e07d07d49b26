#pragma once

// Test doubles of the room model: a room client that records its property requests and owns real
// callback containers, a recording in-room target, and a log catcher.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "net/room/callbacks/CallbackTargetRegistry.h"
#include "net/room/model/IRoomClient.h"
#include "net/room/model/Player.h"

namespace Corvid::Network
{

struct SentProperties
{
    std::int32_t actorNr; // -1 for the room
    Utilities::Hashtable properties;
    bool hasExpected;
    Utilities::Hashtable expected;
};

class RecordingRoomClient final : public IRoomClient
{
public:
    bool OpSetPropertiesOfRoom(const Utilities::Hashtable& properties,
                               const Utilities::Hashtable* expected) override
    {
        sent.push_back({-1, properties, expected != nullptr, expected ? *expected : Utilities::Hashtable()});
        return sendResult;
    }
    bool OpSetPropertiesOfActor(std::int32_t actorNr, const Utilities::Hashtable& properties,
                                const Utilities::Hashtable* expected) override
    {
        sent.push_back(
            {actorNr, properties, expected != nullptr, expected ? *expected : Utilities::Hashtable()});
        return sendResult;
    }
    bool InRoom() const override { return inRoom; }
    InRoomCallbacksContainer& InRoomCallbackTargets() override { return registry.InRoomCallbackTargets; }

    CallbackTargetRegistry registry;
    std::vector<SentProperties> sent;
    bool sendResult = true;
    bool inRoom = true;
};

class InRoomRecorder : public IInRoomCallbacks
{
public:
    void OnPlayerEnteredRoom(Player* p) override { events.push_back("entered " + Name(p)); }
    void OnPlayerLeftRoom(Player* p) override { events.push_back("left " + Name(p)); }
    void OnRoomPropertiesUpdate(const Utilities::Hashtable& t) override
    {
        events.push_back("room " + t.ToString());
    }
    void OnPlayerPropertiesUpdate(Player* p, const Utilities::Hashtable& t) override
    {
        events.push_back("player " + Name(p) + " " + t.ToString());
    }
    void OnMasterClientSwitched(Player* p) override { events.push_back("master " + Name(p)); }
    void OnRawMessage(const ReceivedMessageArgs&) override { events.push_back("raw"); }

    static std::string Name(const Player* p) { return p ? std::to_string(p->ActorNumber()) : "none"; }
    std::vector<std::string> events;
};

class LogCatcher
{
public:
    LogCatcher()
    {
        Engine::Log::SetEchoToStderr(false);
        _handle = Engine::Log::AddAnyThreadListener(
            [this](std::string_view m, std::string_view, Engine::LogKind k) {
                lines.push_back({std::string(m), k});
            });
    }
    ~LogCatcher()
    {
        Engine::Log::RemoveListener(_handle);
        Engine::Log::SetEchoToStderr(true);
    }
    bool Contains(std::string_view text, Engine::LogKind kind) const
    {
        for (const auto& [m, k] : lines)
        {
            if (k == kind && m.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    std::vector<std::pair<std::string, Engine::LogKind>> lines;

private:
    int _handle = 0;
};

} // namespace Corvid::Network
