#include "net/room/transport/TestPorts.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace Corvid::Network::Testing
{
namespace
{

// Test processes side by side pick from one range: a port one of them holds is not handed to another,
// here a child process, nor taken twice in one.
TEST(TestPorts, APortOneProcessPickedIsNotTakenByAnother)
{
    const std::uint16_t port = FreeTestPort(SOCK_DGRAM);
    ASSERT_NE(port, 0);
    EXPECT_FALSE(TakePortAcrossProcesses(port));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(TakePortAcrossProcesses(port) ? 1 : 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process was refused the port";
}

} // namespace
} // namespace Corvid::Network::Testing
