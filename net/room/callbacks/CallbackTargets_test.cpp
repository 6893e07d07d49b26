#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/room/callbacks/CallbackTargetRegistry.h"
#include "net/room/protocol/CustomEvent.h"

namespace Corvid::Network
{
namespace
{

// Implements the matchmaking, connection and custom-event interfaces; records what it receives.
class Target : public IMatchmakingCallbacks, public IConnectionCallbacks, public IOnCustomEventCallback
{
public:
    explicit Target(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}

    std::function<void()> onJoined;

    void OnCreatedRoom() override { Note("created"); }
    void OnCreateRoomFailed(std::int16_t, const std::string&) override {}
    void OnJoinedRoom() override
    {
        Note("joined");
        if (onJoined)
            onJoined();
    }
    void OnJoinRoomFailed(std::int16_t code, const std::string&) override
    {
        Note("failed " + std::to_string(code));
    }
    void OnLeftRoom() override { Note("left"); }
    void OnJoinRoomCancelled(std::int16_t, const std::string&) override {}
    void OnBackfill(std::int32_t slots) override { Note("backfill " + std::to_string(slots)); }
    void OnBackfillFailed(const std::string&) override {}
    void OnCancelBackfill() override { Note("cancel"); }
    void OnCancelBackfillFailed(const std::string&) override {}
    void OnConnected() override { Note("connected"); }
    void OnConnectedToMaster() override {}
    void OnDisconnected(DisconnectCause cause) override
    {
        Note("disconnected " + std::to_string(int(cause)));
    }
    void OnCustomAuthenticationFailed(const std::string&) override {}
    void OnEvent(const CustomEvent& e) override { Note("event " + std::to_string(e.EventCode)); }

private:
    void Note(const std::string& what) { _log.push_back(_name + " " + what); }
    std::vector<std::string>& _log;
    std::string _name;
};

class InRoomOnly : public IInRoomCallbacks
{
public:
    int raw = 0;
    void OnPlayerEnteredRoom(Player*) override {}
    void OnPlayerLeftRoom(Player*) override {}
    void OnRoomPropertiesUpdate(const Utilities::Hashtable&) override {}
    void OnPlayerPropertiesUpdate(Player*, const Utilities::Hashtable&) override {}
    void OnMasterClientSwitched(Player*) override {}
    void OnRawMessage(const ReceivedMessageArgs&) override { ++raw; }
};

class CallbackTargets : public ::testing::Test
{
protected:
    std::vector<std::string> log;
    CallbackTargetRegistry client;
    Target a{log, "a"};
    Target b{log, "b"};
};

TEST_F(CallbackTargets, AddingTwiceRegistersOnce)
{
    client.AddCallbackTarget(&a);
    client.AddCallbackTarget(&a);
    client.MatchMakingCallbackTargets.OnJoinedRoom();
    client.MatchMakingCallbackTargets.OnJoinedRoom();
    EXPECT_EQ(log, (std::vector<std::string>{"a joined", "a joined"}));
    EXPECT_EQ(client.MatchMakingCallbackTargets.Count(), 1u);
}

TEST_F(CallbackTargets, OneRequestFillsEveryMatchingContainer)
{
    client.AddCallbackTarget(&a);
    client.UpdateCallbackTargets();
    EXPECT_EQ(client.MatchMakingCallbackTargets.Count(), 1u);
    EXPECT_EQ(client.ConnectionCallbackTargets.Count(), 1u);
    EXPECT_EQ(client.InRoomCallbackTargets.Count(), 0u);
    EXPECT_TRUE(client.HasCustomEventHandlers());
    // Registered through another of its interfaces, it is the same target.
    client.RemoveCallbackTarget(static_cast<IConnectionCallbacks*>(&a));
    client.UpdateCallbackTargets();
    EXPECT_EQ(client.MatchMakingCallbackTargets.Count(), 0u);
    EXPECT_FALSE(client.HasCustomEventHandlers());
    EXPECT_FALSE(client.IsRegistered(&a));
}

TEST_F(CallbackTargets, NotificationsGoInRegistrationOrder)
{
    client.AddCallbackTarget(&b);
    client.AddCallbackTarget(&a);
    client.ConnectionCallbackTargets.OnDisconnected(DisconnectCause::ClientTimeout);
    EXPECT_EQ(log, (std::vector<std::string>{"b disconnected 4", "a disconnected 4"}));
}

TEST_F(CallbackTargets, RemovalInsideACallbackTakesEffectAtTheNextNotification)
{
    client.AddCallbackTarget(&a);
    client.AddCallbackTarget(&b);
    a.onJoined = [this] { client.RemoveCallbackTarget(&a); };
    client.MatchMakingCallbackTargets.OnJoinedRoom();
    EXPECT_EQ(log, (std::vector<std::string>{"a joined", "b joined"}));
    log.clear();
    client.MatchMakingCallbackTargets.OnJoinedRoom();
    EXPECT_EQ(log, (std::vector<std::string>{"b joined"}));
}

TEST_F(CallbackTargets, AddedAndRemovedBeforeAnyNotificationIsNeverCalled)
{
    client.AddCallbackTarget(&a);
    client.RemoveCallbackTarget(&a);
    client.MatchMakingCallbackTargets.OnLeftRoom();
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackTargets, BackfillAnswersReachOnlyTargetsRegisteredAtThatMoment)
{
    client.AddCallbackTarget(&a);
    client.MatchMakingCallbackTargets.OnBackfill(3);
    EXPECT_TRUE(log.empty());
    client.ConnectionCallbackTargets.OnConnected();
    client.MatchMakingCallbackTargets.OnBackfill(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a connected", "a backfill 3"}));

    // A queued removal is honoured: the target may no longer exist.
    log.clear();
    client.RemoveCallbackTarget(&a);
    client.MatchMakingCallbackTargets.OnCancelBackfill();
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackTargets, AFailingTargetEndsTheNotification)
{
    client.AddCallbackTarget(&a);
    client.AddCallbackTarget(&b);
    a.onJoined = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(client.MatchMakingCallbackTargets.OnJoinedRoom(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a joined"}));
    // The registry is usable again afterwards.
    a.onJoined = nullptr;
    client.RemoveCallbackTarget(&b);
    log.clear();
    client.MatchMakingCallbackTargets.OnJoinedRoom();
    EXPECT_EQ(log, (std::vector<std::string>{"a joined"}));
}

TEST_F(CallbackTargets, ANestedNotificationDoesNotChangeTheListBeingWalked)
{
    InRoomOnly c;
    client.AddCallbackTarget(&a);
    client.AddCallbackTarget(&b);
    a.onJoined = [this, &c]
    {
        client.RemoveCallbackTarget(&b);
        client.AddCallbackTarget(&c);
        client.ConnectionCallbackTargets.OnConnected(); // nested: changes stay queued
    };
    client.MatchMakingCallbackTargets.OnJoinedRoom();
    EXPECT_EQ(log, (std::vector<std::string>{"a joined", "a connected", "b connected", "b joined"}));
    client.InRoomCallbackTargets.OnRawMessage({});
    EXPECT_EQ(c.raw, 1);
    EXPECT_FALSE(client.IsRegistered(&b));
}

TEST_F(CallbackTargets, CustomEventHandlersFollowRegistration)
{
    int direct = 0;
    client.AddCustomEventHandler(&direct, [&direct](const CustomEvent&) { ++direct; });
    client.AddCallbackTarget(&a);
    client.UpdateCallbackTargets();
    CustomEvent e;
    e.EventCode = 216;
    client.RaiseCustomEvent(e);
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a event 216"}));
    client.RemoveCustomEventHandler(&direct);
    client.RaiseCustomEvent(e);
    EXPECT_EQ(direct, 1);
}

} // namespace
} // namespace Corvid::Network
