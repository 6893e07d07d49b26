#pragma once
// The phone's single gateway client: one WebSocket connection to the gate, the anonymous channel until
// the login and the real-name channel after it, the once-a-second tick of the current channel,
// reconnection after every lost connection (waits in scaled game time), and the session events.
// Created on first use on a scene object "TransportManager" kept across scene loads. Main thread only.
//
// After a kick it does not reconnect by itself: a kicked phone that logged in again would kick the
// other device back. StartUp opens the connection again.
#include "backend/gateway/AnonymousEntity.h"
#include "backend/gateway/NetworkReachability.h"
#include "backend/gateway/RealNameEntity.h"
#include "backend/gateway/WebSocketClient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace HalberdTransport
{

class TransportManager final : public Engine::Component, public IChannelHost
{
public:
    static constexpr const char* ObjectName = "TransportManager";
    static constexpr float RECONNECT_MIN_WAIT = 5.0f;
    static constexpr float RECONNECT_MAX_WAIT = 10.0f;

    class NetErrorEvent
    {
    public:
        using Listener = std::function<void(int32_t code, const std::string& description)>;
        int Add(Listener listener)
        {
            _listeners.emplace_back(_nextId, std::move(listener));
            return _nextId++;
        }
        void Remove(int id)
        {
            std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
        }
        bool HasListeners() const { return !_listeners.empty(); }
        void Invoke(int32_t code, const std::string& description) const
        {
            const auto listeners = _listeners;
            for (const auto& [id, listener] : listeners)
                if (listener)
                    listener(code, description);
        }

    private:
        std::vector<std::pair<int, Listener>> _listeners;
        int _nextId = 1;
    };

    NetErrorEvent OnNetworkError;
    Engine::Event Kicked;
    Engine::Event Expired;
    Engine::Event Disconnect;
    Engine::Event ReConnected;

    // None once the manager's object was destroyed (the application's end).
    static TransportManager* Instance();
    // The manager if one exists; never makes one.
    static TransportManager* Existing();
    // The platform's reachability check of the reconnection; none: always reachable.
    static void SetReachabilityQuery(ReachabilityQuery query);
    // Tests only: a destroyed manager may be made again.
    static void ResetQuittingForTests();

    void StartUp(const std::string& host, WebSocketClient::LogLevel logLevel);
    void Shutdown();
    void Dispose();
    void ClientDisconnect();
    void ResetConnect() override;
    void AnonymousInit();
    void RealNameInit(uint64_t userId, std::string securityKey, std::string securityToken);
    void SendAnonymous(const std::string& route, const IMessage* message, bool oneWay);
    void SendPackage(const std::string& route, const IMessage* message, const std::vector<uint8_t>* userData,
                     bool oneWay);
    void InvokeNetError(const NetErrorCode& error) override;

    // The WebSocket client's events.
    void OnConnected();
    void OnDisconnected();
    void OnClientError(const std::string& error);
    void OnDataReceived(std::span<uint8_t> data, int32_t channel);

    uint64_t UserId() const override { return _userId; }
    const std::string& SecurityKey() const override { return _securityKey; }
    const std::string& SecurityToken() const override { return _securityToken; }
    bool IsRunning() const { return _isRunning; }
    bool IsKicked() const { return _kicked; }
    const std::string& Host() const { return _host; }
    ChannelEntity* CurrentChannel() const { return _curEntity; }
    AnonymousEntity& Anonymous() { return *_anonymousEntity; }
    RealNameEntity& RealName() { return *_realNameEntity; }
    WebSocketClient& Client() { return *_client; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void RaiseKicked() override;
    void RaiseExpired() override { Expired.Invoke(); }
    bool HasExpiredSubscribers() const override { return Expired.HasListeners(); }
    void RaiseDisconnect() override { Disconnect.Invoke(); }
    void RaiseReConnected() override { ReConnected.Invoke(); }

    Engine::Routine TickRoutine();
    Engine::Routine ReConnectToServer();
    static NetworkReachability Reachability();

    WebSocketClient* _client = nullptr;
    std::unique_ptr<AnonymousEntity> _anonymousEntity;
    std::unique_ptr<RealNameEntity> _realNameEntity;
    ChannelEntity* _curEntity = nullptr;
    Engine::RoutineHandle _tickRoutine;
    std::string _host;
    uint64_t _userId = 0;
    std::string _securityKey;
    std::string _securityToken;
    bool _isRunning = false;
    bool _kicked = false;
    std::vector<uint8_t> _inflated;
};

} // namespace HalberdTransport
