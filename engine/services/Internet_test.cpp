#include "engine/services/Internet.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine
{
namespace
{

TEST(Internet, DesktopReportsTheLocalNetworkWhileAnInterfaceIsUpAndTestsSetIt)
{
    Internet::Reset();
    // Loopback is up on every machine that runs the tests.
    EXPECT_EQ(Internet::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Internet::SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Internet::Reachability(), NetworkReachability::NotReachable);
    Internet::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Internet::Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Internet::Reset();
    EXPECT_EQ(Internet::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(Internet, OpenUrlGoesToTheInstalledHandler)
{
    std::vector<std::string> opened;
    Internet::SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    Internet::OpenURL("https://example.invalid/update");
    Internet::Reset();
    Internet::OpenURL("https://example.invalid/not-recorded");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/update"});
}

} // namespace
} // namespace Engine
