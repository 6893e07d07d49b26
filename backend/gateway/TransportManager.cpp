/*
 * Runs the gateway session over one WebSocket client and two channels, of which _curEntity is the
 * one in use. Client events go to the current channel; incoming frames are decoded and parsed
 * first. StartUp begins on the anonymous channel and RealNameInit switches to the other after the
 * login. Two routines work beside this, one ticking the channel and one reconnecting after a loss;
 * neither is stopped by Shutdown, they end when they next wake and find _isRunning false.
 */
#include "backend/gateway/TransportManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/packet.msg.h"

#include <exception>

namespace HalberdTransport
{
using FrameworkHotfix::MsgHelper;

namespace
{
Engine::Ref<TransportManager>& InstanceRef()
{
    static Engine::Ref<TransportManager> instance;
    return instance;
}
bool& Quitting()
{
    static bool quitting = false;
    return quitting;
}
ReachabilityQuery& Query()
{
    static ReachabilityQuery query;
    return query;
}
} // namespace

TransportManager* TransportManager::Instance()
{
    // Once the manager's object is destroyed this gives null, so a late caller does not create a
    // new one.
    if (Quitting())
        return nullptr;
    Engine::Ref<TransportManager>& instance = InstanceRef();
    if (!instance)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName);
        instance = object->AddComponent<TransportManager>();
        Engine::Object::KeepAcrossLoads(object);
    }
    return instance.Get();
}

TransportManager* TransportManager::Existing()
{
    return Quitting() ? nullptr : InstanceRef().Get();
}

void TransportManager::SetReachabilityQuery(ReachabilityQuery query)
{
    Query() = std::move(query);
}

void TransportManager::ResetQuittingForTests()
{
    Quitting() = false;
}

NetworkReachability TransportManager::Reachability()
{
    // Without a query the network counts as reachable, so a reconnection goes ahead after its
    // first wait.
    return Query() ? Query()() : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void TransportManager::OnCreated()
{
    // The client comes first because both channels are constructed with a reference to it.
    _client = GetSceneObject()->AddComponent<WebSocketClient>();
    _anonymousEntity = std::make_unique<AnonymousEntity>(*_client, *this);
    _realNameEntity = std::make_unique<RealNameEntity>(*_client, *this);
    _client->onConnected = [this] { OnConnected(); };
    _client->onDisconnected = [this] { OnDisconnected(); };
    _client->onError = [this](const std::string& error) { OnClientError(error); };
    _client->onData = [this](std::span<uint8_t> data, int32_t channel) { OnDataReceived(data, channel); };
}

void TransportManager::OnDestroyed()
{
    Shutdown();
    Quitting() = true;
    if (InstanceRef().Get() == this)
        InstanceRef() = Engine::Ref<TransportManager>();
}

void TransportManager::StartUp(const std::string& host, WebSocketClient::LogLevel logLevel)
{
    // Shutdown also sets _curEntity to null; otherwise AnonymousInit below could return early and
    // keep the old state.
    if (_isRunning)
        Shutdown();
    if (ChannelEntity::EncrptKey().empty())
    {
        Engine::Log::Error("TransportManager: no gateway key is set (CORVID_GATEWAY_KEY); not started");
        return;
    }
    _host = host;
    _kicked = false;
    _client->SetLogLevel(logLevel);
    _client->Connect(_host);
    // Shutdown leaves the old tick routine waiting. If it woke after this restart it would see
    // _isRunning true and carry on, and the channel would be ticked twice per interval.
    if (_tickRoutine.IsRunning())
        StopRoutine(_tickRoutine);
    // The routine waits before it first reads _isRunning, so it can start before the flag is set
    // below.
    _tickRoutine = StartRoutine(TickRoutine());
    AnonymousInit();
    _isRunning = true;
    Quitting() = false;
}

void TransportManager::Shutdown()
{
    if (!_isRunning)
        return;
    _client->Shutdown();
    // The credentials stay until AnonymousInit wipes them, which it does on the next start because
    // no channel is current.
    _curEntity = nullptr;
    _anonymousEntity->Clear();
    _realNameEntity->Clear();
    _isRunning = false;
}

void TransportManager::Dispose()
{
    // The session listeners go first, so nothing raised by the shutdown reaches them. The
    // OnNetworkError listeners are kept.
    Kicked.Clear();
    Expired.Clear();
    Disconnect.Clear();
    ReConnected.Clear();
    Shutdown();
}

void TransportManager::ClientDisconnect()
{
    // Closes the connection but leaves the manager running, so the loss is handled like any other
    // and a reconnection follows.
    _client->Disconnect();
}

void TransportManager::ResetConnect()
{
    // _isRunning is false only within this call, so a waiting tick routine does not notice and
    // goes on with the new connection.
    Shutdown();
    AnonymousInit();
    _kicked = false;
    _client->Connect(_host);
    _isRunning = true;
}

void TransportManager::AnonymousInit()
{
    if (_curEntity == _anonymousEntity.get())
        return;
    _userId = 0;
    _securityKey.clear();
    _securityToken.clear();
    if (_curEntity != nullptr)
        _curEntity->Clear();
    _curEntity = _anonymousEntity.get();
    _curEntity->Initialize();
}

void TransportManager::RealNameInit(uint64_t userId, std::string securityKey, std::string securityToken)
{
    // When this channel is already current the new credentials are ignored: after a call with user
    // 42, one with user 7 changes nothing. No relogin is sent here, since the login was made on
    // this connection; the next OnConnected sends it.
    if (_curEntity == _realNameEntity.get())
        return;
    _userId = userId;
    _securityKey = std::move(securityKey);
    _securityToken = std::move(securityToken);
    if (_curEntity != nullptr)
        _curEntity->Clear();
    _curEntity = _realNameEntity.get();
    _curEntity->Initialize();
}

void TransportManager::SendAnonymous(const std::string& route, const IMessage* message, bool oneWay)
{
    // Without a connection, or with the other channel current, the message is dropped without an
    // error or a pending entry.
    if (_client->IsConnected() && _curEntity == _anonymousEntity.get())
        _curEntity->SendPackage(route, message, nullptr, oneWay);
}

void TransportManager::SendPackage(const std::string& route, const IMessage* message,
                                   const std::vector<uint8_t>* userData, bool oneWay)
{
    if (_client->IsConnected() && _curEntity == _realNameEntity.get())
        _curEntity->SendPackage(route, message, userData, oneWay);
}

void TransportManager::InvokeNetError(const NetErrorCode& error)
{
    if (OnNetworkError.HasListeners())
        OnNetworkError.Invoke(error.Code, error.Description);
}

void TransportManager::RaiseKicked()
{
    // Set before the event: a listener may call StartUp, which clears the flag, and setting it
    // afterwards would block later reconnections.
    _kicked = true;
    Kicked.Invoke();
}

void TransportManager::OnConnected()
{
    if (_curEntity != nullptr)
        _curEntity->OnConnected();
}

void TransportManager::OnDisconnected()
{
    if (_curEntity != nullptr)
        _curEntity->OnDisconnected();
    // Checked after the channel has raised its event. Whether the manager still runs is checked by
    // the routine itself after its wait.
    if (!_kicked)
        StartRoutine(ReConnectToServer());
}

void TransportManager::OnClientError(const std::string& error)
{
    if (_curEntity != nullptr)
        _curEntity->OnClientError(error);
}

void TransportManager::OnDataReceived(std::span<uint8_t> data, int32_t channel)
{
    (void)channel;
    // A view, not a copy: it is valid only while the buffers it was decoded from stay unchanged.
    std::span<const uint8_t> body;
    switch (ChannelEntity::DecryptDeCompress(data, _inflated, body))
    {
    case ChannelEntity::DecodeResult::Ok:
        break;
    case ChannelEntity::DecodeResult::Damaged:
        Engine::Log::Error("TransportManager: a compressed frame did not inflate; dropped");
        return;
    case ChannelEntity::DecodeResult::TooLarge:
        InvokeNetError(ErrDefine::Err_ParseFail);
        return;
    }
    auto envelope = MsgHelper::Acquire<Halberd::Packet::LGCMessage>();
    if (envelope->MergeFrom(body) != Quillo::Google::Protobuf::ParseError::None)
    {
        MsgHelper::Release(std::move(envelope));
        InvokeNetError(ErrDefine::Err_ParseFail);
        return;
    }
    if (_curEntity != nullptr)
    {
        try
        {
            _curEntity->OnDataReceived(*envelope);
        }
        catch (const std::exception& e)
        {
            // A route handler's failure costs its own frame only.
            Engine::Log::Exception(std::string("TransportManager: the handler of a frame failed: ") +
                                   e.what());
        }
        catch (...)
        {
            Engine::Log::Exception("TransportManager: the handler of a frame failed");
        }
    }
    // Reached after a handler's exception too, so the envelope goes back in either case. The
    // handler may have switched channels, so _curEntity is not used again here.
    MsgHelper::Release(std::move(envelope));
}

Engine::Routine TransportManager::TickRoutine()
{
    for (;;)
    {
        // The wait stands at the head of the loop, so the continue below cannot spin without
        // suspending.
        co_await Engine::WaitForSeconds(static_cast<float>(ChannelEntity::PENDING_INTERVAL));
        if (!_isRunning)
            co_return;
        if (_curEntity == nullptr)
            continue;
        // An exception must not end the routine: no heartbeat or time-out would follow.
        try
        {
            _curEntity->TickPerSecond();
        }
        catch (const std::exception& e)
        {
            Engine::Log::Exception(std::string("TransportManager: the tick failed: ") + e.what());
        }
        catch (...)
        {
            Engine::Log::Exception("TransportManager: the tick failed");
        }
    }
}

Engine::Routine TransportManager::ReConnectToServer()
{
    float wait = RECONNECT_MIN_WAIT;
    co_await Engine::WaitForSeconds(wait);
    for (;;)
    {
        if (!_isRunning || _kicked)
            co_return;
        if (Reachability() != NetworkReachability::NotReachable)
        {
            // One attempt per routine; the loss of a later connection starts a new routine, with
            // the wait back at its minimum.
            _client->Connect(_host);
            co_return;
        }
        // The waits run 5, 6, 7, 8, 9, 10, 10, so offline checks fall 5, 11, 18, 26, 35, 45 and 55
        // seconds after the loss.
        if (wait < RECONNECT_MAX_WAIT)
            wait += 1.0f;
        co_await Engine::WaitForSeconds(wait);
    }
}

} // namespace HalberdTransport
