#pragma once
// The battle server's command-line options that change its configuration, taken in order, each with the
// argument after it: "-serverjson" path (the whole record is replaced, so options before it are lost),
// "-PORT"/"-Port" number, "-log"/"-LogPath" folder, "-QueryPort" number.
#include "framework/config/AppConfig.h"

#include <string>
#include <vector>

namespace Wobbly
{

class ServerCommandLine
{
public:
    // `args` without the program name. False, with the reason in `error`, for a configuration file that
    // cannot be read and for a port that is not a number from 0 to 65535; start-up stops then.
    static bool Apply(const std::vector<std::string>& args, AppConfig& config, std::string& error);
};

} // namespace Wobbly
