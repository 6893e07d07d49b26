#pragma once
// The battle server's process entry. It fixes the process role, reads the default configuration file
// and the command line into the battle-server configuration, opens the process log and arms the
// watchdog; it runs once, before the network start and the battle controller, which read what it set.
//
// Command line (keys compared exactly; every argument is tried as a key, the one after it is its value,
// the last argument is never a key; options take effect in order, and "-serverjson" replaces the whole
// record, so options before it are lost):
//   "-serverjson" path   the configuration file
//   "-PORT" / "-Port" n  game port
//   "-log" / "-LogPath"  process-log folder
//   "-QueryPort" n       server-query port
// A port that is not a decimal number from 0 to 65535 is reported and the value kept; the scan goes on.
// The embedded game server's object-cache options ("-CNCacheType", "-CNCacheSize") are not read here:
// its settings take them from Engine::Application::CommandLineArgs(), which holds the whole command line.
#include "framework/config/AppConfig.h"
#include "match/Watchdog.h"

#include <string>
#include <vector>

namespace Wobbly
{

class Main
{
public:
    explicit Main(Watchdog::Actions watchdogActions = {});

    // The argument scan alone; `args` as the operating system gives them (program path first).
    static void ScanArguments(const std::vector<std::string>& args, AppConfig& config);
    // "config/server.json" under the streaming assets.
    static std::string DefaultServerJson();
    // Reads a configuration file into `config`: a missing file leaves it as it is (with a warning), a
    // file that does not decode leaves it too and logs the reason.
    static void ReadServerJson(const std::string& path, AppConfig& config);

    // The start-up: tweening set-up, role server, the default configuration file, the argument scan,
    // the process log, the watchdog (always armed, its setting read here once on the main thread).
    void Start(AppConfig& config, const std::vector<std::string>& args);

    Watchdog& GetWatchdog() { return _watchdog; }

private:
    Watchdog _watchdog;
};

} // namespace Wobbly
