// The intro text: character and line timing, markup typed in matching pairs, the zero wait of lines
// without characters or with pauses longer than the reading, and the taps that skip typing and wait.
#include "ui/tutorial/NewbieTextLine.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITesting.h"
#include "framework/localization/LocalizeManager.h"
#include "ui/toolkit/ToolkitTesting.h"
#include "ui/tutorial/TextScriptUIManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace Engine::UITesting;
using Wobbly::NewbieTextLine;
using Wobbly::TextScriptUIManager;

namespace
{
constexpr float kFrame = 1.0f / 120.0f;

class NewbieTextLineTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        shown.clear();
        times.clear();
        forced.clear();
        // No table: a key reads as itself, so the keys are the lines.
        FrameWork::Localization::LocalizeManager::Reset();
        canvas = MakeCanvas();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        SceneObject* presenterObject = MakeRect(canvas, "Presenter", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
        presenter = presenterObject->AddComponent<TextScriptUIManager>();
        SceneObject* panel = MakeRect(presenterObject, "TextPanel", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
        label = MakeWidget<Text>(panel, "Text", {0.5f, 0.5f}, {0, 0}, {1200, 500});
        panel->AddComponent<Image>()->color = Color(0, 0, 0, 1);
        line = panel->AddComponent<NewbieTextLine>();
        zone = MakeWidget<Image>(presenterObject, "Zone", {0.5f, 0.5f}, {0, 0}, {1920, 1080})
                   ->GetSceneObject()
                   ->AddComponent<Button>();
        zone->GetSceneObject()->SetActive(false);
        presenter->clickZone = zone;
        presenter->textLine = line;
        NewbieTextLine::forceTutorialStep = [this](int32_t step) { forced.push_back(step); };
    }
    void TearDown() override
    {
        NewbieTextLine::forceTutorialStep = nullptr;
        FrameWork::Localization::LocalizeManager::Reset();
        ToolkitTest::TearDown();
    }
    // Starts the text and records each new displayed text with its time, for `seconds`.
    void Run(float seconds)
    {
        line->StartRead();
        float now = 0.0f;
        Record(now);
        while (now < seconds)
        {
            Frames(1, kFrame);
            now += kFrame;
            Record(now);
        }
    }
    void Record(float now)
    {
        if (shown.empty() || shown.back() != label->GetText())
        {
            shown.push_back(label->GetText());
            times.push_back(now);
        }
    }
    // A fresh engine and panel for the next case of a table.
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    bool ZoneShown() const { return zone->GetSceneObject()->ActiveSelf(); }

    SceneObject* canvas = nullptr;
    TextScriptUIManager* presenter = nullptr;
    Text* label = nullptr;
    NewbieTextLine* line = nullptr;
    Button* zone = nullptr;
    std::vector<std::string> shown;
    std::vector<float> times;
    std::vector<int32_t> forced;
};
} // namespace

TEST_F(NewbieTextLineTest, CharactersAndLineEndsWaitTheirTimes)
{
    struct Case
    {
        std::vector<std::string> lines;
        float readTime;
        std::vector<float> gaps; // between consecutive typing steps
    };
    const float p = (10.0f - 2.0f) / 30.0f;
    std::vector<float> three;
    for (int l = 0; l < 3; ++l)
    {
        for (int c = 0; c < 9; ++c)
            three.push_back(p);
        if (l < 2)
            three.push_back(1.0f);
    }
    const Case cases[] = {
        {{"abcdefghij", "klmnopqrst", "uvwxyz0123"}, 10.0f, three},
        // An empty line costs nothing but the pause after the line before it: (10 - 2) / 4 a character.
        {{"ab", "", "cd"}, 10.0f, {2.0f, 1.0f, 2.0f}},
        // The pauses alone take longer than the reading: characters follow each other at once.
        {{"ab", "cd", "ef", "gh"}, 2.0f, {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Fresh();
        line->textLines = c.lines;
        line->readTime = c.readTime;
        Run(14.0f);
        // The first character appears with the start.
        ASSERT_EQ(times.size(), c.gaps.size() + 1) << c.lines[0];
        EXPECT_EQ(times[0], 0.0f);
        for (std::size_t i = 0; i < c.gaps.size(); ++i)
            EXPECT_NEAR(times[i + 1] - times[i], c.gaps[i], kFrame + 1e-3f) << c.lines[0] << " step " << i;
    }
}

TEST_F(NewbieTextLineTest, MarkupIsTypedInMatchingPairs)
{
    struct Case
    {
        std::string line;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"ab<b>cd</b>ef", {"a", "ab", "ab<b>c</b>", "ab<b>cd</b>", "ab<b>cd</b>e", "ab<b>cd</b>ef"}},
        // A '<' that opens no tag is typed as text.
        {"a<b", {"a", "a<", "a<b"}},
        // The closing tag ends the line: nothing is read past it.
        {"x<b>yz</b>", {"x", "x<b>y</b>", "x<b>yz</b>"}},
        {"<b>q</b>", {"<b>q</b>"}},
        {"<i>ab", {"<i>a", "<i>ab"}},
    };
    for (const Case& c : cases)
    {
        Fresh();
        line->textLines = {c.line};
        Run(11.0f);
        std::vector<std::string> expected;
        for (const std::string& s : c.steps)
            expected.push_back(s + "\n");
        EXPECT_EQ(shown, expected) << c.line;
    }
}

TEST_F(NewbieTextLineTest, WaitsAreZeroWithoutCharactersOrWhenPausesExceedTheReading)
{
    struct Case
    {
        std::size_t lines, characters;
        float readTime, lineTime, expected;
    };
    for (const Case& c : {Case{3, 30, 10, 1, 8.0f / 30.0f}, Case{1, 4, 2, 1, 0.5f}, Case{2, 0, 10, 1, 0.0f},
                          Case{0, 0, 10, 1, 0.0f}, Case{5, 10, 2, 1, 0.0f}, Case{3, 6, 2, 1, 0.0f}})
    {
        line->readTime = c.readTime;
        line->lineTime = c.lineTime;
        const float wait = line->CharacterTime(c.lines, c.characters);
        EXPECT_TRUE(std::isfinite(wait));
        EXPECT_FLOAT_EQ(wait, c.expected) << c.lines << " lines, " << c.characters << " characters";
    }
}

TEST_F(NewbieTextLineTest, TapsSkipTheTypingThenTheWaitButNeverTheFade)
{
    line->textLines = {"abcdefghij", "klmnopqrst"};
    line->StartRead();
    Frames(10, kFrame);
    ASSERT_TRUE(ZoneShown());
    zone->Press();
    EXPECT_EQ(label->GetText(), "abcdefghij\nklmnopqrst\n");
    // The wait has its own tap.
    EXPECT_TRUE(ZoneShown());
    Frames(12, kFrame);
    EXPECT_EQ(label->color.a, 1.0f);
    zone->Press();
    EXPECT_FALSE(ZoneShown());
    Frames(12, kFrame);
    EXPECT_LT(label->color.a, 1.0f);
    zone->Press();
    EXPECT_FALSE(ZoneShown());
    // The fade runs its full length, then starts the first room step once.
    Frames(static_cast<int>(0.8f / kFrame), kFrame);
    EXPECT_TRUE(forced.empty());
    Frames(static_cast<int>(0.8f / kFrame), kFrame);
    EXPECT_EQ(forced, std::vector<int32_t>{NewbieTextLine::kFirstRoomStep});
    EXPECT_FALSE(line->GetSceneObject()->ActiveSelf());
    Frames(60, kFrame);
    EXPECT_EQ(forced.size(), 1u);
}

TEST_F(NewbieTextLineTest, WithoutTapsTheTextStaysItsWaitThenFades)
{
    line->textLines = {"ab"};
    line->readTime = 1.0f;
    line->StartRead();
    Frames(static_cast<int>((0.5f + 3.0f - 0.1f) / kFrame), kFrame);
    EXPECT_EQ(label->GetText(), "ab\n");
    EXPECT_EQ(label->color.a, 1.0f);
    Frames(static_cast<int>(0.3f / kFrame), kFrame);
    EXPECT_LT(label->color.a, 1.0f);
    Frames(static_cast<int>(1.5f / kFrame), kFrame);
    EXPECT_EQ(label->color.a, 0.0f);
    EXPECT_EQ(line->GetComponent<Image>()->color.a, 0.0f);
    EXPECT_EQ(forced, std::vector<int32_t>{NewbieTextLine::kFirstRoomStep});
}
