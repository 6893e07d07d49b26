#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/StringFormat.h"

namespace Corvid::Network::Server
{

enum class ServerLogLevel : std::uint8_t
{
    Trace = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
    Fatal = 4,
};

// Where the embedded server's log lines go.
class IServerLogWriter
{
public:
    virtual ~IServerLogWriter() = default;
    virtual void WriteLine(ServerLogLevel level, std::string_view source, std::string_view message) = 0;
};

// The server's logger: hands each line to the writers registered for its level. Writers are
// added before the server starts; writing is safe from any thread.
class ServerLogger
{
public:
    void AddWriter(std::shared_ptr<IServerLogWriter> writer, std::span<const ServerLogLevel> levels);
    // Formatting costs nothing for a level that no writer takes (trace, by default).
    bool IsEnabled(ServerLogLevel level) const { return !_writers[static_cast<std::size_t>(level)].empty(); }

    void Write(ServerLogLevel level, std::string_view source, std::string_view message) const;

    template <typename... A>
    void Log(ServerLogLevel level, std::string_view source, std::string_view format, const A&... args) const
    {
        if (!IsEnabled(level))
        {
            return;
        }
        if constexpr (sizeof...(A) == 0)
        {
            Write(level, source, format);
        }
        else
        {
            Write(level, source, FrameWork::Format(format, args...));
        }
    }

private:
    std::array<std::vector<std::shared_ptr<IServerLogWriter>>, 5> _writers;
};

} // namespace Corvid::Network::Server
