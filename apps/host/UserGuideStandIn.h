#pragma once
// The host's stand-in for the lobby's user-guide script type ("Game.View.UI.UserGuideMediator"): the
// tutorial reads its progress from it and saves each finished room to it. It starts at the progress the
// command line gives and writes one line per save. It lives in the hot-fix bridge's built-in domain,
// which the host makes on an object of its own (a host has no start-up shell). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class UserGuideStandIn
{
public:
    using Output = std::function<void(const std::string& line)>;

    // Registers the script type, makes the bridge's object (kept across scene loads) and its domain
    // with the one type; false (logged) when the domain is refused.
    static bool Install(int32_t progress, Output output);
    // Removes the bridge's object and forgets the state.
    static void Uninstall();

    static int32_t Progress();
    // Every saved progress, in order.
    static const std::vector<uint32_t>& Saves();
};

} // namespace Wobbly
