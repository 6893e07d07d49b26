/*
 * Checks how the web view opens and closes, and which addresses it accepts. Each test gets a
 * manager on an 800 by 600 widget from SetUp. The first test follows one view through both ways of
 * closing; the second runs a table of addresses against an allow-list and counts the warnings.
 */
#include "ui/toolkit/WebViewManager.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UITesting.h"
#include "engine/ui/WebView.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using FrameWork::WebViewManager;

namespace
{
class WebViewManagerTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Engine::SceneObject* canvas = Engine::UITesting::MakeCanvas();
        manager =
            Engine::UITesting::MakeWidget<WebViewManager>(canvas, "web", {0.5f, 0.5f}, {0, 0}, {800, 600});
    }
    WebViewManager* manager = nullptr;
};
} // namespace

TEST_F(WebViewManagerTest, APageMessageWithThePathCloseClosesTheView)
{
    EXPECT_EQ(WebViewManager::Instance(), manager);
    // With an empty list a packaged page must still open.
    EXPECT_TRUE(manager->AllowedUrls.empty());
    ASSERT_TRUE(manager->LoadFromFile("pages/help.html"));
    Engine::WebView* view = manager->View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Shown());
    EXPECT_FLOAT_EQ(view->LastTransitionDuration(), 0.4f);
    EXPECT_NE(view->Url().find("pages/help.html"), std::string::npos);
    EXPECT_EQ(view->Frame().width, 800.0f);
    // Watches the object, so the test can tell a forgotten view from a destroyed one.
    Engine::Ref<Engine::WebView> ref(view);

    // Another path is received but leaves the view open.
    EXPECT_TRUE(view->ReceiveMessage("corvid://other?x=1"));
    EXPECT_EQ(manager->View(), view);
    EXPECT_TRUE(view->ReceiveMessage("corvid://close"));
    EXPECT_EQ(manager->View(), nullptr);
    // View() is empty at once, while the object is checked after a frame has passed.
    Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);

    // The user's close button does the same.
    ASSERT_TRUE(manager->LoadFromFile("pages/help.html"));
    Engine::Ref<Engine::WebView> second(manager->View());
    EXPECT_TRUE(second->RequestClose());
    EXPECT_EQ(manager->View(), nullptr);
    Frames(1);
    EXPECT_EQ(second.Get(), nullptr);
}

TEST_F(WebViewManagerTest, OnlyPackagedPagesAndAllowedHttpsAddressesOpen)
{
    // One entry ends without a slash and one with it, to reach both ways a match can be accepted.
    manager->AllowedUrls = {"https://help.example", "https://docs.example/guide/"};
    struct Case
    {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"pages/help.html", true},
        {"https://help.example", true},
        {"https://help.example/faq?x=1", true},
        {"https://docs.example/guide/intro", true},
        {"https://help.example.evil/x", false},
        {"https://docs.example/other", false},
        {"http://help.example/faq", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"../../secret.html", false},
        {"pages/../../secret.html", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        // Emptied for each case, so the count is for this address alone: one warning when refused,
        // none when opened.
        lines.clear();
        EXPECT_EQ(manager->LoadFromFile(c.address), c.opens) << c.address;
        EXPECT_EQ(CountLines("WebViewManager refuses to open"), c.opens ? 0 : 1) << c.address;
    }
}
