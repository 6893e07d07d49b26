#include "framework/config/ServerCommandLine.h"

#include <charconv>

namespace Wobbly
{
namespace
{
bool ParsePort(const std::string& option, const std::string& text, uint16_t& port, std::string& error)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 65535)
    {
        error = option + " " + text + ": not a port number (0 to 65535)";
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}
} // namespace

bool ServerCommandLine::Apply(const std::vector<std::string>& args, AppConfig& config, std::string& error)
{
    // Each option takes the argument after it, so the last argument is never an option.
    for (size_t i = 0; i + 1 < args.size(); ++i)
    {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "-serverjson")
        {
            if (!config.ReadConfig(value, error))
                return false;
        }
        else if (option == "-PORT" || option == "-Port")
        {
            if (!ParsePort(option, value, config.Config().port, error))
                return false;
        }
        else if (option == "-log" || option == "-LogPath")
        {
            config.Config().battleLogConfig.logPath = value;
        }
        else if (option == "-QueryPort")
        {
            if (!ParsePort(option, value, config.Config().query_port, error))
                return false;
        }
    }
    return true;
}

} // namespace Wobbly
