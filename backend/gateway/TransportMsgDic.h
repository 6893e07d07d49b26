#pragma once
// The process-wide route registry: the handler of each route's replies and pushes, and the user data
// given with a route's send. The first registration of a route stays; nothing replaces or removes it.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace HalberdTransport
{

// The payload of a reply or push (empty for an empty payload), or none when the request timed out.
using RouteHandler = std::function<void(std::optional<std::span<const uint8_t>> payload)>;

class TransportMsgDic
{
public:
    static void Register(const std::string& route, RouteHandler handler);
    static void RegisterUserData(const std::string& route, std::vector<uint8_t> data);
    // Null when the route has none.
    static const RouteHandler* TryGetType(const std::string& route);
    static const std::vector<uint8_t>* GetUserData(const std::string& route);

    // Empties both maps; only tests, which build several managers in one process, may call it.
    static void ResetForTests();
};

} // namespace HalberdTransport
