#include "framework/debug/PasteBoard.h"

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "framework/sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

namespace Toolbox
{
namespace
{

// A bridge whose Java side has (or lacks) the clipboard class; it records handles and calls in order.
class ClipboardBridge : public FrameWork::Testing::RecordingAndroidBridge
{
public:
    bool hasClass = true;
    bool callFails = false;
    std::vector<std::string> lastArgs;

    int64_t FindClass(std::string_view className) override
    {
        calls.push_back("FindClass " + std::string(className));
        return hasClass ? 7 : 0;
    }
    void ReleaseClass(int64_t handle) override { calls.push_back("ReleaseClass " + std::to_string(handle)); }
    std::string CallStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>& args) override
    {
        RecordingAndroidBridge::CallStatic(className, method, args);
        lastArgs = args;
        if (callFails)
            throw std::runtime_error("java.lang.IllegalStateException");
        return method == "Paste" ? "pasted" : "";
    }
};

class PasteBoardTest : public Engine::EngineTest
{
protected:
    void TearDown() override
    {
        PasteBoard::Reset();
        FrameWork::AndroidBridge::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(PasteBoardTest, CallsGoToTheJavaClassAndReleaseItsHandleHoweverTheyEnd)
{
    ClipboardBridge bridge;
    PasteBoard::Copy(std::nullopt);
    EXPECT_TRUE(bridge.calls.empty()) << "Copy with none sends nothing";

    PasteBoard::Copy(std::string("room 42"));
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"FindClass com.toolbox.pasteboard.PasteBoard",
                                                      "CallStatic com.toolbox.pasteboard.PasteBoard.Copy",
                                                      "ReleaseClass 7"}));
    EXPECT_EQ(bridge.lastArgs, std::vector<std::string>{"room 42"});
    EXPECT_EQ(PasteBoard::Paste(), "pasted");

    bridge.calls.clear();
    bridge.callFails = true;
    try
    {
        PasteBoard::Copy(std::string("x"));
        FAIL() << "no error";
    }
    catch (const std::runtime_error&)
    {
        ASSERT_FALSE(bridge.calls.empty());
        EXPECT_EQ(bridge.calls.back(), "ReleaseClass 7") << "released before the error reaches the caller";
    }
}

TEST_F(PasteBoardTest, WithoutTheJavaClassEveryCallFailsWithTheBridgesError)
{
    {
        ClipboardBridge bridge;
        bridge.hasClass = false;
        EXPECT_THROW(PasteBoard::Copy(std::string("x")), PasteBoardError);
        EXPECT_THROW(PasteBoard::Paste(), PasteBoardError);
        EXPECT_EQ(bridge.calls, (std::vector<std::string>{"FindClass com.toolbox.pasteboard.PasteBoard",
                                                          "FindClass com.toolbox.pasteboard.PasteBoard"}))
            << "nothing is called and no handle is released";
    }
    // A desktop: the absent bridge has no class either.
    EXPECT_THROW(PasteBoard::Copy(std::string("x")), PasteBoardError);
}

TEST_F(PasteBoardTest, CallBackModeNamesTheListenerOnceAndResultsAreLogged)
{
    ClipboardBridge bridge;
    PasteBoard::IsCallBackMode(true);
    PasteBoard::IsCallBackMode(false);
    int named = 0;
    for (const auto& call : bridge.calls)
        named += call == "CallStatic com.toolbox.pasteboard.PasteBoard.SetListener" ? 1 : 0;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(bridge.lastArgs, std::vector<std::string>{"false"});
    Engine::SceneObject* listener = NativeListener::Instance();
    EXPECT_EQ(listener->GetName(), "NativeListener");
    EXPECT_NE(listener->GetComponent<PasteBoardListener>(), nullptr);

    Engine::LogCapture log;
    EXPECT_TRUE(FrameWork::AndroidBridge::Deliver("NativeListener", "onCopySuccess", "room 42"));
    EXPECT_TRUE(FrameWork::AndroidBridge::Deliver("NativeListener", "onPasteFail", "denied"));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Log, "PasteBoard onCopySuccess: room 42"));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "PasteBoard onPasteFail: denied"));
}

} // namespace
} // namespace Toolbox
