// The client as a process on its default road: it starts like a phone from the content folder. Without
// backend links its version check fails and it waits behind the failure dialog until its time is up; a
// build without its version file ends the start at once, naming the file, with status 1.
#include <gtest/gtest.h>

#include "tests/e2e/E2eProcess.h"

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

TEST(ClientStartE2e, WithoutLinksTheClientWaitsBehindTheFailureDialog)
{
    const std::string client = E2e::Env("CORVID_CLIENT");
    ASSERT_TRUE(fs::exists(client)) << "CORVID_CLIENT must name the built client";
    const fs::path scratch = E2e::Scratch("client_start_wait");
    const fs::path out = scratch / "client.out";
    E2e::Child phone({client, "--port", "4999", "--seconds", "4"}, {}, out.string());
    ASSERT_TRUE(phone.Started());
    EXPECT_EQ(phone.Wait(400), 1) << E2e::Read(out);
    const std::string text = E2e::Read(out);
    EXPECT_NE(text.find("version check failed: no reply"), std::string::npos) << text;
    EXPECT_NE(text.find("ROOM time limit"), std::string::npos) << text;
    EXPECT_EQ(text.find("front end: entered"), std::string::npos) << "no hand-over without a passed check";
    fs::remove_all(scratch);
}

TEST(ClientStartE2e, AMissingStartUpFileEndsTheStartNamingIt)
{
    const std::string client = E2e::Env("CORVID_CLIENT");
    const std::string source = E2e::Env("CORVID_SOURCE_DIR");
    ASSERT_TRUE(fs::exists(client));
    const fs::path scratch = E2e::Scratch("client_start_missing");
    fs::copy(fs::path(source) / "content", scratch / "content", fs::copy_options::recursive);
    fs::remove(scratch / "content" / "version.bytes");
    const fs::path out = scratch / "client.out";
    E2e::Child phone({client, "--port", "4999", "--seconds", "20"}, {"CORVID_CONTENT_DIR=" + (scratch / "content").string()},
                     out.string());
    ASSERT_TRUE(phone.Started());
    EXPECT_EQ(phone.Wait(200), 1) << E2e::Read(out);
    const std::string text = E2e::Read(out);
    EXPECT_NE(text.find("start failed: version.bytes: missing"), std::string::npos) << text;
    fs::remove_all(scratch);
}

} // namespace
