#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "net/room/wire/NetSupport.h"
#include "net/room/wire/NrbfTestGraphs.h"
#include "net/room/wire/NrbfWriter.h"

using namespace Corvid::Network;

namespace
{
bool OnPath(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Builds the interop peer with Mono into a fresh folder; skipped when Mono is not installed.
class NrbfInteropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OnPath("mcs") || !OnPath("mono"))
        {
            GTEST_SKIP()
                << "Mono (mono-mcs, mono-runtime) is not installed; interop with the standard formatter "
                   "is not checked";
        }
        const char* root = std::getenv("CORVID_SOURCE_DIR");
        _dir = std::filesystem::temp_directory_path() / ("corvid-nrbf-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
        const auto source = std::filesystem::path(root ? root : ".") / "net/room/wire/interop/NrbfInterop.cs";
        ASSERT_EQ(Run("mcs -nologo -out:" + Quote(_dir / "NrbfInterop.exe") + " " + Quote(source)), 0);
    }

    void TearDown() override
    {
        if (!_dir.empty())
        {
            std::filesystem::remove_all(_dir);
        }
    }

    static std::string Quote(const std::filesystem::path& p)
    {
        std::string quoted(1, '\'');
        quoted.append(p.string());
        quoted.push_back('\'');
        return quoted;
    }
    static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
    int Peer(const std::string& args) { return Run("mono " + Quote(_dir / "NrbfInterop.exe") + " " + args); }

    std::filesystem::path _dir;
};
} // namespace

TEST_F(NrbfInteropTest, OurReaderDecodesWhatTheStandardFormatterWrites)
{
    ASSERT_EQ(Peer("write " + Quote(_dir / "all.bin") + " " + Quote(_dir / "empty.bin") + " " +
                   Quote(_dir / "single.bin")),
              0);
    std::ifstream in(_dir / "all.bin", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    Value read;
    std::string error;
    ASSERT_TRUE(NetSupport::FromByteArrayToDictionary(bytes, read, &error)) << error;
    EXPECT_EQ(read, Testing::AllKinds());
}

TEST_F(NrbfInteropTest, TheStandardFormatterDecodesWhatOurWriterWrites)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(NetSupport::FromDictionaryToByteArray(Testing::AllKinds(), bytes, &error)) << error;
    {
        std::ofstream out(_dir / "ours.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(Peer("check " + Quote(_dir / "ours.bin")), 0);
}
