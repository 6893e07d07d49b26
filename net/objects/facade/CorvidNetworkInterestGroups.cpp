// Interest groups: which groups this client receives, and the change sent to the server.
#include "net/objects/facade/CorvidNetwork.h"

#include <bitset>

#include "framework/log/LogUtils.h"
#include "net/room/client/NetworkingClient.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

// --- interest groups ---

namespace
{
void LogIllegalGroup(std::uint8_t group)
{
    LogUtils::Error("Error: CorvidNetwork.SetInterestGroups was called with an illegal group number: " +
                    std::to_string(group) + ". The Group number should be at least 1.");
}
} // namespace

void CorvidNetwork::SetInterestGroups(const std::optional<std::vector<std::uint8_t>>& disableGroups,
                                      const std::optional<std::vector<std::uint8_t>>& enableGroups)
{
    std::bitset<256>& allowed = State().allowedReceivingGroups;
    // An empty list means every group; group 0 cannot be switched.
    const auto apply = [&allowed](const std::optional<std::vector<std::uint8_t>>& groups, bool on)
    {
        if (!groups)
        {
            return;
        }
        if (groups->empty())
        {
            on ? allowed.set() : allowed.reset();
        }
        for (const std::uint8_t group : *groups)
        {
            if (group == 0)
            {
                LogIllegalGroup(group);
                continue;
            }
            allowed.set(group, on);
        }
    };
    apply(disableGroups, false);
    apply(enableGroups, true);
    if (OfflineMode())
    {
        return;
    }
    // The server gets the lists as given; it treats group 0 and empty lists itself.
    if (Corvid::Network::NetworkingClient* client = NetworkingClient())
    {
        client->OpChangeGroups(disableGroups, enableGroups);
    }
}

void CorvidNetwork::SetInterestGroups(std::uint8_t group, bool enabled)
{
    const std::optional<std::vector<std::uint8_t>> one = std::vector<std::uint8_t>{group};
    if (enabled)
    {
        SetInterestGroups(std::nullopt, one);
    }
    else
    {
        SetInterestGroups(one, std::nullopt);
    }
}

} // namespace Corvid::Network
