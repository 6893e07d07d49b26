#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/room/server/host/ServerConnection.h"
#include "net/room/server/host/ServerLogger.h"

namespace Corvid::Network::Server
{

// A source of server connections. The server hands every new connection to the client manager
// through the registrar.
class Listener
{
public:
    using ConnectionRegistrar = std::function<bool(const std::shared_ptr<ServerConnection>& connection)>;

    Listener(std::string name, std::shared_ptr<const ServerLogger> log)
        : _name(std::move(name)), _log(std::move(log))
    {
    }
    virtual ~Listener() = default;

    const std::string& Name() const { return _name; }
    // Local listeners start with the server's local side, the others with its network side.
    virtual bool IsLocal() const { return false; }
    // Throws when the listener cannot start.
    virtual void StartListening() = 0;
    // Asks the listener to stop; its poll sequences end at their next step.
    virtual void Dispose() = 0;
    // True while the poll thread still runs something of this listener.
    virtual bool IsRunning() const = 0;

    void SetRegistrar(ConnectionRegistrar registrar)
    {
        std::lock_guard guard(_registrarLock);
        _registrar = registrar ? std::make_shared<ConnectionRegistrar>(std::move(registrar)) : nullptr;
    }

protected:
    // False (after the error line) when nothing takes new connections; the caller drops it.
    bool RegisterConnection(const std::shared_ptr<ServerConnection>& connection)
    {
        std::shared_ptr<ConnectionRegistrar> registrar;
        {
            std::lock_guard guard(_registrarLock);
            registrar = _registrar;
        }
        if (!registrar)
        {
            _log->Log(
                ServerLogLevel::Error, _name,
                "A listener registered a connection but nothing handles new connections; the connection was "
                "dropped.");
            return false;
        }
        return (*registrar)(connection);
    }

    const ServerLogger& Log() const { return *_log; }
    const std::shared_ptr<const ServerLogger>& SharedLog() const { return _log; }

private:
    std::string _name;
    std::shared_ptr<const ServerLogger> _log;
    std::mutex _registrarLock;
    std::shared_ptr<ConnectionRegistrar> _registrar;
};

} // namespace Corvid::Network::Server
